#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace drev {

// How hard a commit pushes to storage. Normal (WAL, synchronous=NORMAL) survives the death of the process
// at any instant; Full also syncs every commit, surviving power loss at the price of a sync per commit.
enum class StoreSync { Normal, Full };

struct StoreOptions {
    StoreSync sync = StoreSync::Normal;
    // A file that cannot be opened at start (locked, read-only, unreachable) is tried again for this long
    // before the run gives up on it. The first scene reads the store, so this is time before it shows.
    std::chrono::milliseconds openPatience{3000};
};

// The lock that keeps a second game process off a store: an flock on the file's path plus ".lock", shared
// by every store of one process on that file.
class StoreLock;

// The durable key-value store: text keys, 32-bit integer or text values. Reads and writes go to an
// in-memory map; Flush commits every pending change in one SQLite transaction (all or none). A damaged file
// is moved aside and the store starts empty; a failed flush keeps the changes pending for the next one. A
// file that cannot be opened at start is never written by that run: it plays from memory, so values made
// from defaults cannot replace saved progress. Never throws.
class Store {
public:
    using Value = std::variant<std::int32_t, std::string>;

    // An empty path keeps the store in memory only (nothing is ever written to disk).
    explicit Store(std::filesystem::path path, StoreSync sync = StoreSync::Normal);
    Store(std::filesystem::path path, const StoreOptions& options);
    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = "") const;
    bool HasKey(std::string_view key) const;

    void SetInt(std::string_view key, std::int32_t value);
    void SetString(std::string_view key, std::string_view value);
    void DeleteAll();

    // Commits every pending change in one transaction. False when it failed: one log line per run of
    // failures, the values stay readable and pending (a full disk first folds the log back and tries again).
    // False at once, with nothing kept pending, in a run whose file could not be opened.
    bool Flush();

    // True when something was written since the last flush attempt.
    bool WrittenSinceFlushAttempt() const { return writtenSinceAttempt_; }
    // True while changes wait to reach storage (the end-of-frame flush looks at it).
    bool HasPending() const { return eraseAllPending_ || !pending_.empty(); }

    const std::filesystem::path& Path() const { return path_; }
    // The file could not be opened at start: this run plays from memory and never writes to it.
    bool OpenFailed() const { return openFailed_; }
    // Another game process holds this store (then OpenFailed too): a front end refuses to play on it.
    bool LockedByAnother() const { return lockedByAnother_; }

private:
    // ... implementation detail, see Store.cpp
    struct StringHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    using Map = std::unordered_map<std::string, Value, StringHash, std::equal_to<>>;

    enum class OpenResult { Opened, Damaged, Failed };

    void openAtStart(std::chrono::milliseconds patience);
    OpenResult open(std::string& why);
    OpenResult openOnce(std::string& why, Map& loaded);
    void close();
    int checkSchema(std::string& why);
    int loadAll(Map& loaded, std::string& why);
    bool moveAside(std::string_view reason, std::string& why, std::string_view then);
    int commitPending(std::string& why);
    int commitMakingRoom(std::string& why);
    bool replaceRefusingFile(std::string& why);
    void markWritten(std::string_view key);
    void noteOtherType(std::string_view key, const char* expected) const;

    std::filesystem::path path_;
    StoreSync sync_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* erase_ = nullptr;  // erases every row: DeleteAll is the only way keys leave the store
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* rollback_ = nullptr;
    Map values_;
    std::unordered_set<std::string, StringHash, std::equal_to<>> pending_;
    bool eraseAllPending_ = false;
    bool writtenSinceAttempt_ = false;
    bool failing_ = false;
    bool openFailed_ = false;
    bool lockedByAnother_ = false;
    bool replacedRefusingFile_ = false;
    std::shared_ptr<StoreLock> lock_;
    // Keys read as the type they do not hold, each logged once a run.
    mutable std::unordered_set<std::string, StringHash, std::equal_to<>> otherTypeNoted_;
};

// The running engine's store.
Store& CurrentStore();

}  // namespace drev
