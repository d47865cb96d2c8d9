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
#include <vector>

struct sqlite3;
struct sqlite3_stmt;
struct sqlite3_value;

namespace drev {

namespace storeformat {
class CommitRecord;
}

// How hard a commit pushes to storage. Normal (WAL, synchronous=NORMAL) survives the death of the process
// at any instant; Full also syncs every commit, surviving power loss at the price of a sync per commit.
enum class StoreSync { Normal, Full };

struct StoreOptions {
    StoreSync sync = StoreSync::Normal;
    // A file that cannot be opened at start (locked, read-only, unreachable) is tried again for this long
    // before the run gives up on it. The first scene reads the store, so this is time before it shows.
    std::chrono::milliseconds openPatience{3000};
    // The save at quit, or on the way to the background, waits this long at most for a lock that another
    // program holds on the file. The saves of the frames never wait.
    std::chrono::milliseconds closingPatience{1000};
};

class StoreLock;

// The durable key-value store: text keys, 32-bit integer or text values. Reads and writes go to an
// in-memory map; Flush commits every pending change in one SQLite transaction (all or none). Every row is
// kept twice, each copy with a checksum over its key and value: a damaged copy gives way to the other, a key
// with no good copy left reads as its default. A file damaged beyond its rows is moved aside and the store
// starts empty; a failed flush keeps the changes pending for the next one. A file that cannot be opened at
// start is never written by that run: it plays from memory, so values made from defaults cannot replace
// saved progress. Never throws.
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

    // Commits every pending change in one transaction, never waiting for a lock that another program holds
    // on the file. False when it failed: one log line per run of failures, the values stay readable and
    // pending (a full disk first folds the log back and tries again). False at once, with nothing kept
    // pending, in a run whose file could not be opened.
    bool Flush();
    // The same, waiting up to `patience` for another program's lock.
    bool Flush(std::chrono::milliseconds patience);
    // The save at quit: Flush(closing patience). When changes are left unsaved, one log line says how many;
    // tried again only if something was written since.
    bool FlushBeforeClosing();
    std::chrono::milliseconds ClosingPatience() const { return closingPatience_; }

    // True when something was written since the last flush attempt.
    bool WrittenSinceFlushAttempt() const { return writtenSinceAttempt_; }
    // True while changes (or repairs of damaged rows) wait to reach storage (the end-of-frame flush looks at it).
    bool HasPending() const { return eraseAllPending_ || repairPending_ || !pending_.empty(); }

    // Commits that reached the file so far: a front end that keeps a copy of the file elsewhere (the browser's
    // IndexedDB) copies it again after each.
    std::uint64_t Saves() const { return saves_; }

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
    using KeySet = std::unordered_set<std::string, StringHash, std::equal_to<>>;
    // A row to delete at the next commit: its table (0 the first copy, 1 the second) and its key as stored.
    using StaleRow = std::pair<int, std::shared_ptr<sqlite3_value>>;
    struct Loaded;

    // Replace: a file whose values were loaded but that is not to be written again (a table of the first
    // layout that refuses the upgrade's rows; damage beyond the rows, with every key confirmed by a copy):
    // it is moved aside and a fresh file gets its values.
    enum class OpenResult { Opened, Damaged, Replace, Failed };

    void openAtStart(std::chrono::milliseconds patience);
    OpenResult open(std::string& why);
    OpenResult openOnce(std::string& why, Loaded& loaded);
    bool lockFile(std::string& why);
    void close();
    int checkSchema(std::string& why);
    int prepareStatements();
    int loadLegacy(Loaded& loaded, std::string& why);
    int loadChecked(Loaded& loaded, std::string& why);
    // What the two copies say of each key, as loadChecked reads them.
    struct SeenKey;
    using SeenKeys = std::unordered_map<std::string, SeenKey, StringHash, std::equal_to<>>;
    void settleKeys(SeenKeys& keys, Loaded& loaded, bool commitsDamaged, const std::size_t (&damagedRows)[2]);
    // The connection's journal, sync and log settings; `step` names the one that failed.
    int configureConnection(const char*& step);
    // The definitions of kv and kv_copy ("" for none) and whether kv has its checksum column.
    int readLayout(std::string& kvSql, std::string& copySql, bool& sumColumn);
    // Both tables of a new file, in one transaction.
    int createTables();
    int upgrade(Loaded& loaded, std::string& why);
    void checkCommits(Loaded& loaded);
    bool moveAside(std::string_view reason, std::string& why, std::string_view then);
    bool flush(int waitMs);
    int commitPending(std::string& why);
    int commitMakingRoom(std::string& why);
    int writeRows(const Map& values, const KeySet& keys, bool eraseAll, std::string& why);
    bool replaceFile(const std::string& reason, std::string_view then, std::string& why);
    void markWritten(std::string_view key);
    void noteOtherType(std::string_view key, const char* expected) const;

    std::filesystem::path path_;
    StoreSync sync_;
    std::chrono::milliseconds closingPatience_;
    int waitMs_ = 0;  // how long SQLite waits for another's lock now
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_[2] = {};
    sqlite3_stmt* erase_[2] = {};    // erases every row: DeleteAll is the only way keys leave the store
    sqlite3_stmt* dropRow_[2] = {};  // a damaged row with no good copy
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* rollback_ = nullptr;
    Map values_;
    KeySet pending_;
    std::vector<StaleRow> staleRows_;
    bool eraseAllPending_ = false;
    bool repairPending_ = false;
    bool writtenSinceAttempt_ = false;
    bool failing_ = false;
    std::uint64_t saves_ = 0;
    bool closingFailed_ = false;
    bool openFailed_ = false;
    bool lockedByAnother_ = false;
    bool replacedRefusingFile_ = false;
    std::shared_ptr<StoreLock> lock_;
    // Commits made to the file, as its copy table counts them; the commit record beside it keeps the same
    // count, out of reach of a log rolled back.
    std::int64_t commits_ = 0;
    std::unique_ptr<storeformat::CommitRecord> record_;
    // Keys read as the type they do not hold, each logged once a run.
    mutable KeySet otherTypeNoted_;
};

// The running engine's store.
Store& CurrentStore();

}  // namespace drev
