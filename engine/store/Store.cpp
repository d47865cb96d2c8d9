#include "engine/store/Store.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <limits>
#include <map>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

#include "engine/core/Current.h"
#include "engine/core/Log.h"

namespace drev {

namespace {

namespace fs = std::filesystem;

// Side files SQLite may keep next to the database; they belong to it and move with it.
constexpr std::array<const char*, 3> kSideFiles{"-wal", "-shm", "-journal"};

// A busy file (another process mid-commit) is waited on briefly rather than failed at once.
constexpr int kBusyTimeoutMs = 250;

// Between tries at opening a file that cannot be opened yet.
constexpr std::chrono::milliseconds kOpenRetryStep{50};

// The log is folded back into the file once it holds this many pages, and cut back to kLogBytes after, so a
// nearly full disk is not held by an old log (the default lets it grow to 1000 pages, kept at that size).
constexpr int kCheckpointPages = 128;
constexpr int kLogBytes = 512 * 1024;

bool isDamage(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// Our own rows never break a constraint of our own table: a refusal comes from a constraint or trigger
// that something else put on kv, and it will refuse later saves too.
bool isRefusal(int rc) { return (rc & 0xff) == SQLITE_CONSTRAINT; }

// What a full disk (or a file size limit) looks like from a commit.
bool isOutOfRoom(int rc) { return (rc & 0xff) == SQLITE_FULL || rc == SQLITE_IOERR_WRITE; }

// Errors that say something about this moment, not about the file's contents.
bool isTransient(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED || primary == SQLITE_NOMEM || primary == SQLITE_INTERRUPT;
}

std::string describe(sqlite3* db, int rc) {
    std::string text = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    return text + " (code " + std::to_string(rc) + ")";
}

std::string utcStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    gmtime_r(&now, &parts);
    char text[32] = {};
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &parts);
    return text;
}

bool fileExists(const std::string& path) {
    std::error_code ec;
    return fs::symlink_status(path, ec).type() != fs::file_type::not_found && !ec;
}

// Binds with explicit lengths so keys and values keep quotes, NULs and any other byte.
int bindText(sqlite3_stmt* stmt, int index, std::string_view text) {
    // A null pointer would bind SQL NULL, so an empty text gets a real (empty) buffer.
    const char* data = text.empty() ? "" : text.data();
    return sqlite3_bind_text64(stmt, index, data, text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

int stepOnce(sqlite3_stmt* stmt) {
    const int rc = sqlite3_step(stmt);
    sqlite3_reset(stmt);
    return rc == SQLITE_ROW ? SQLITE_DONE : rc;
}

// Runs a statement whose single row is one text (the pragmas we ask about).
int queryText(sqlite3* db, const char* sql, std::string& out) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        out.assign(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(stmt, 0)));
        rc = SQLITE_OK;
    } else if (rc == SQLITE_DONE) {
        out.clear();
        rc = SQLITE_OK;
    }
    sqlite3_finalize(stmt);
    return rc;
}

const char* typeName(int type) {
    switch (type) {
        case SQLITE_INTEGER: return "integer";
        case SQLITE_FLOAT: return "real";
        case SQLITE_TEXT: return "text";
        case SQLITE_BLOB: return "blob";
        default: return "null";
    }
}

}  // namespace

class StoreLock {
public:
    enum class Result { Taken, HeldByAnother, Failed };

    // Takes the lock of `lockPath` for this process, or shares the one a store of this process holds.
    static Result Take(const std::string& lockPath, std::shared_ptr<StoreLock>& out, std::string& why) {
        int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        // A lock file left in a folder that has become read-only still locks.
        if (fd < 0 && (errno == EACCES || errno == EROFS)) fd = ::open(lockPath.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            why = "lock file " + lockPath + ": " + std::strerror(errno);
            return Result::Failed;
        }
        struct stat info {};
        if (fstat(fd, &info) != 0) {
            why = "lock file " + lockPath + ": " + std::strerror(errno);
            ::close(fd);
            return Result::Failed;
        }
        const Id id{info.st_dev, info.st_ino};
        const std::lock_guard guard(mutex());
        auto& held = Held();
        if (auto it = held.find(id); it != held.end()) {
            if (std::shared_ptr<StoreLock> shared = it->second.lock()) {
                ::close(fd);
                out = std::move(shared);
                return Result::Taken;
            }
        }
        // flock, not fcntl: an fcntl lock would go as soon as any descriptor of the file in the process closed.
        int rc;
        while ((rc = flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
        }
        if (rc != 0) {
            const int error = errno;
            ::close(fd);
            if (error == EWOULDBLOCK) {
                why = "another Drevmark holds it";
                return Result::HeldByAnother;
            }
            why = "lock file " + lockPath + ": " + std::strerror(error);
            return Result::Failed;
        }
        out = std::shared_ptr<StoreLock>(new StoreLock(fd, id));
        held[id] = out;
        return Result::Taken;
    }

    ~StoreLock() {
        const std::lock_guard guard(mutex());
        auto& held = Held();
        if (auto it = held.find(id_); it != held.end() && it->second.expired()) held.erase(it);
        ::close(fd_);  // lets the lock go
    }
    StoreLock(const StoreLock&) = delete;
    StoreLock& operator=(const StoreLock&) = delete;

private:
    using Id = std::pair<dev_t, ino_t>;
    StoreLock(int fd, Id id) : fd_(fd), id_(id) {}

    static std::mutex& mutex() {
        static std::mutex m;
        return m;
    }
    static std::map<Id, std::weak_ptr<StoreLock>>& Held() {
        static std::map<Id, std::weak_ptr<StoreLock>> held;
        return held;
    }

    int fd_;
    Id id_;
};

Store::Store(std::filesystem::path path, StoreSync sync) : Store(std::move(path), StoreOptions{sync}) {}

Store::Store(std::filesystem::path path, const StoreOptions& options) : path_(std::move(path)), sync_(options.sync) {
    if (path_.empty()) return;
    try {
        openAtStart(options.openPatience);
    } catch (...) {
        close();
        lock_.reset();
        openFailed_ = true;
        Log::Write("store: cannot open " + path_.string() + " (out of memory); this run's progress is not being saved");
    }
}

Store::~Store() {
    try {
        // A run that could not open its file said so once at start.
        if (db_ && HasPending() && !Flush())
            Log::Write("store: closing " + path_.string() + " with " + std::to_string(pending_.size()) +
                       " unsaved changes");
    } catch (...) {
    }
    close();
}

void Store::noteOtherType(std::string_view key, const char* expected) const {
    if (otherTypeNoted_.find(key) != otherTypeNoted_.end()) return;
    otherTypeNoted_.emplace(key);
    const auto it = values_.find(key);
    const char* held = std::holds_alternative<std::int32_t>(it->second) ? "a number" : "text";
    Log::Write("store: key '" + std::string(key) + "' holds " + held + ", read as " + expected +
               "; the default is used");
}

std::int32_t Store::GetInt(std::string_view key, std::int32_t defaultValue) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    if (const auto* value = std::get_if<std::int32_t>(&it->second)) return *value;
    noteOtherType(key, "a number");
    return defaultValue;
}

std::string Store::GetString(std::string_view key, std::string_view defaultValue) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return std::string(defaultValue);
    if (const auto* value = std::get_if<std::string>(&it->second)) return *value;
    noteOtherType(key, "text");
    return std::string(defaultValue);
}

bool Store::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void Store::SetInt(std::string_view key, std::int32_t value) {
    auto it = values_.find(key);
    if (it != values_.end()) {
        // Saves that rewrite the same value every frame should not cost a commit.
        if (const auto* old = std::get_if<std::int32_t>(&it->second); old && *old == value) return;
        it->second = value;
    } else {
        values_.emplace(std::string(key), value);
    }
    markWritten(key);
}

void Store::SetString(std::string_view key, std::string_view value) {
    auto it = values_.find(key);
    if (it != values_.end()) {
        if (const auto* old = std::get_if<std::string>(&it->second); old && *old == value) return;
        it->second = std::string(value);
    } else {
        values_.emplace(std::string(key), std::string(value));
    }
    markWritten(key);
}

void Store::DeleteAll() {
    values_.clear();
    // The erase covers every earlier change; only sets made after it still need writing.
    pending_.clear();
    eraseAllPending_ = true;
    writtenSinceAttempt_ = true;
}

void Store::markWritten(std::string_view key) {
    if (pending_.find(key) == pending_.end()) pending_.emplace(key);
    writtenSinceAttempt_ = true;
}

bool Store::Flush() {
    writtenSinceAttempt_ = false;
    if (openFailed_) {
        // A file that could not be opened at start is never written by this run: what the run holds may
        // be defaults, and they would replace saved progress.
        pending_.clear();
        eraseAllPending_ = false;
        return false;
    }
    if (!HasPending()) return true;
    if (path_.empty()) {
        pending_.clear();
        eraseAllPending_ = false;
        return true;
    }

    std::string why;
    int rc = SQLITE_ERROR;
    try {
        rc = commitMakingRoom(why);
        // Once a run: a fresh file of our own does not refuse, and a loop must not fill the folder.
        if (isRefusal(rc) && !replacedRefusingFile_) {
            replacedRefusingFile_ = true;
            if (replaceRefusingFile(why)) rc = commitMakingRoom(why);
        }
    } catch (...) {
        why = "out of memory";
        if (db_) {
            sqlite3_reset(upsert_);
            if (!sqlite3_get_autocommit(db_)) stepOnce(rollback_);
        }
    }
    if (rc == SQLITE_OK) {
        pending_.clear();
        eraseAllPending_ = false;
        if (failing_) Log::Write("store: saving to " + path_.string() + " works again");
        failing_ = false;
        return true;
    }
    if (!db_) {
        // The refusing file could not be replaced: nothing more of this run reaches storage.
        pending_.clear();
        eraseAllPending_ = false;
        openFailed_ = true;
        Log::Write("store: cannot save to " + path_.string() + ": " + why + "; this run's progress is not being saved");
        return false;
    }
    // One line per run of failures: a full disk would otherwise repeat itself every frame.
    if (!failing_) Log::Write("store: cannot save to " + path_.string() + ": " + why + "; changes stay pending");
    failing_ = true;
    return false;
}

int Store::commitMakingRoom(std::string& why) {
    const int rc = commitPending(why);
    if (!isOutOfRoom(rc)) return rc;
    // The log may be what fills the disk: fold it back into the file, cut it to nothing and try once more.
    // No waiting on readers here; this runs every frame while the disk stays full.
    sqlite3_busy_timeout(db_, 0);
    sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    return commitPending(why);
}

int Store::commitPending(std::string& why) {
    const auto fail = [&](const char* step, int rc) {
        why = std::string(step) + ": " + describe(db_, rc);
        sqlite3_reset(upsert_);
        // Some errors (a full disk, I/O) already rolled back; others leave the transaction open.
        if (!sqlite3_get_autocommit(db_)) stepOnce(rollback_);
        return rc;
    };

    int rc = stepOnce(begin_);
    if (rc != SQLITE_DONE) return fail("begin", rc);
    if (eraseAllPending_) {
        rc = stepOnce(erase_);
        if (rc != SQLITE_DONE) return fail("erase", rc);
    }
    for (const std::string& key : pending_) {
        const auto it = values_.find(key);
        if (it == values_.end()) continue;  // cannot happen: DeleteAll clears pending with the values
        rc = bindText(upsert_, 1, key);
        if (rc == SQLITE_OK) {
            if (const auto* number = std::get_if<std::int32_t>(&it->second)) rc = sqlite3_bind_int(upsert_, 2, *number);
            else rc = bindText(upsert_, 2, std::get<std::string>(it->second));
        }
        if (rc == SQLITE_OK) rc = stepOnce(upsert_);
        sqlite3_clear_bindings(upsert_);
        if (rc != SQLITE_OK && rc != SQLITE_DONE) return fail("write", rc);
    }
    rc = stepOnce(commit_);
    if (rc != SQLITE_DONE) return fail("commit", rc);
    return SQLITE_OK;
}

// A file whose kv refuses our rows is damage found late: it is moved aside like any other, and a fresh file
// gets everything the game holds (loaded from the old file or set since), not only what changed.
bool Store::replaceRefusingFile(std::string& why) {
    const std::string reason = "it refuses saves: " + why;
    close();
    std::string moveWhy;
    if (!moveAside(reason, moveWhy, "saving what the game holds to a fresh file")) {
        why = reason + "; it " + moveWhy;
        return false;
    }
    Map ignored;
    if (openOnce(why, ignored) != OpenResult::Opened) {
        close();
        return false;
    }
    pending_.clear();
    for (const auto& entry : values_) pending_.insert(entry.first);
    eraseAllPending_ = true;
    return true;
}

void Store::openAtStart(std::chrono::milliseconds patience) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + patience;
    std::string why;
    for (int tries = 1;; ++tries) {
        why.clear();
        OpenResult result = OpenResult::Failed;
        std::error_code ec;
        if (path_.has_parent_path()) fs::create_directories(path_.parent_path(), ec);  // failure shows below
        if (!lock_)
            lockedByAnother_ = StoreLock::Take(path_.string() + ".lock", lock_, why) ==
                               StoreLock::Result::HeldByAnother;
        if (lock_) result = open(why);
        if (result == OpenResult::Opened) {
            if (tries > 1) Log::Write("store: opened " + path_.string() + " after waiting for it");
            return;
        }
        // Damage that starting fresh did not cure will not pass with time.
        const Clock::time_point now = Clock::now();
        if (result == OpenResult::Damaged || now >= deadline) break;
        std::this_thread::sleep_for(std::min<Clock::duration>(kOpenRetryStep, deadline - now));
    }
    lock_.reset();  // a run that never writes the file leaves it to whoever can
    openFailed_ = true;
    Log::Write("store: cannot open " + path_.string() + ": " + why + "; this run's progress is not being saved");
}

Store::OpenResult Store::open(std::string& why) {
    // A damaged file is moved aside and opening starts again once, on a fresh file.
    for (int attempt = 0; attempt < 2; ++attempt) {
        Map loaded;
        const OpenResult result = openOnce(why, loaded);
        if (result == OpenResult::Opened) {
            // Only at start, before anything is set: the file's values are the run's values.
            values_ = std::move(loaded);
            return result;
        }
        // Closing would checkpoint the log into the damaged file; it is moved aside as it was instead.
        if (result == OpenResult::Damaged && db_) sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        close();
        if (result == OpenResult::Failed) return result;
        std::string moveWhy;
        // A file that cannot be moved aside may be in a folder that becomes writable: worth trying again.
        if (!moveAside(why, moveWhy, "starting empty")) {
            why = "damaged (" + why + ") and " + moveWhy;
            return OpenResult::Failed;
        }
    }
    why = "damaged again right after starting fresh (" + why + ")";
    return OpenResult::Damaged;
}

Store::OpenResult Store::openOnce(std::string& why, Map& loaded) {
    std::error_code ec;
    if (path_.has_parent_path()) fs::create_directories(path_.parent_path(), ec);  // failure shows below

    const auto failed = [&](const char* step, int rc) {
        why = std::string(step) + ": " + describe(db_, rc);
        return isDamage(rc) ? OpenResult::Damaged : OpenResult::Failed;
    };

    int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) return failed("open", rc);
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);

    std::string mode;
    rc = queryText(db_, "PRAGMA journal_mode=WAL", mode);
    if (rc != SQLITE_OK) return failed("journal mode", rc);
    if (mode != "wal") Log::Write("store: " + path_.string() + " runs in journal mode " + mode + ", not wal");

    const char* syncPragma = sync_ == StoreSync::Full ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=NORMAL";
    rc = sqlite3_exec(db_, syncPragma, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return failed("synchronous", rc);
    const std::string logPragmas = "PRAGMA wal_autocheckpoint=" + std::to_string(kCheckpointPages) +
                                   "; PRAGMA journal_size_limit=" + std::to_string(kLogBytes);
    rc = sqlite3_exec(db_, logPragmas.c_str(), nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return failed("log size", rc);

    // The full check, not quick_check: that one passes rows out of key order, and a save into such a table
    // adds a second row for its key that loses to the old one on the next load.
    std::string check;
    rc = queryText(db_, "PRAGMA integrity_check", check);
    if (rc != SQLITE_OK) return failed("integrity check", rc);
    if (check != "ok") {
        why = "integrity check: " + check;
        return OpenResult::Damaged;
    }

    rc = checkSchema(why);
    if (rc != SQLITE_OK) return isTransient(rc) ? OpenResult::Failed : OpenResult::Damaged;

    rc = sqlite3_exec(db_, "CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID",
                      nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return failed("schema", rc);

    const auto prepare = [&](const char* sql, sqlite3_stmt** stmt) {
        return sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr);
    };
    rc = prepare("INSERT INTO kv(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                 &upsert_);
    if (rc == SQLITE_OK) rc = prepare("DELETE FROM kv", &erase_);
    if (rc == SQLITE_OK) rc = prepare("BEGIN IMMEDIATE", &begin_);
    if (rc == SQLITE_OK) rc = prepare("COMMIT", &commit_);
    if (rc == SQLITE_OK) rc = prepare("ROLLBACK", &rollback_);
    if (rc != SQLITE_OK) {
        // A kv that is not ours (no unique key, a view, ...) cannot be written: treat it as damage.
        why = "statements: " + describe(db_, rc);
        return (rc & 0xff) == SQLITE_ERROR || isDamage(rc) ? OpenResult::Damaged : OpenResult::Failed;
    }

    rc = loadAll(loaded, why);
    if (rc == SQLITE_OK) return OpenResult::Opened;
    return isTransient(rc) ? OpenResult::Failed : OpenResult::Damaged;
}

// Triggers and indexes are never ours (kv's key is its table's own order): one of them can make every save
// fail, or drop it without a word (a trigger's RAISE(IGNORE)), so a file that has one is damage.
int Store::checkSchema(std::string& why) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db_,
                                "SELECT type, name FROM sqlite_master WHERE type IN ('trigger', 'view') OR "
                                "(type = 'index' AND sql IS NOT NULL) OR (name = 'kv' AND type != 'table')",
                                -1, &stmt, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW) {
            const auto* type = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
            const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1));
            why = std::string("schema: a ") + (type ? type : "") + " '" + (name ? name : "") +
                  "' the game did not make";
            rc = SQLITE_CORRUPT;
        } else if (rc == SQLITE_DONE) {
            rc = SQLITE_OK;
        } else {
            why = "schema: " + describe(db_, rc);
        }
    } else {
        why = "schema: " + describe(db_, rc);
    }
    sqlite3_finalize(stmt);
    return rc;
}

int Store::loadAll(Map& loaded, std::string& why) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db_, "SELECT key, value FROM kv", -1, &stmt, nullptr);
    if (rc != SQLITE_OK) {
        why = "load: " + describe(db_, rc);
        return rc;
    }
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        const int keyType = sqlite3_column_type(stmt, 0);
        const int valueType = sqlite3_column_type(stmt, 1);
        std::string key;
        if (keyType == SQLITE_TEXT) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
            key.assign(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(stmt, 0)));
        } else {
            Log::Write(std::string("store: skipping a row with a ") + typeName(keyType) + " key in " + path_.string());
            continue;
        }
        // The key is the table's own order, so a second row of it is a broken table: a save would update
        // one row and the next load could find the other.
        if (loaded.find(key) != loaded.end()) {
            why = "load: key '" + key + "' is stored twice";
            sqlite3_finalize(stmt);
            return SQLITE_CORRUPT;
        }
        if (valueType == SQLITE_INTEGER) {
            const sqlite3_int64 number = sqlite3_column_int64(stmt, 1);
            if (number < std::numeric_limits<std::int32_t>::min() ||
                number > std::numeric_limits<std::int32_t>::max()) {
                Log::Write("store: skipping key '" + key + "': " + std::to_string(number) + " does not fit 32 bits");
                continue;
            }
            loaded.emplace(std::move(key), static_cast<std::int32_t>(number));
        } else if (valueType == SQLITE_TEXT) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1));
            loaded.emplace(std::move(key),
                           std::string(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(stmt, 1))));
        } else {
            Log::Write("store: skipping key '" + key + "': " + typeName(valueType) + " value");
        }
    }
    if (rc != SQLITE_DONE) {
        why = "load: " + describe(db_, rc);
        sqlite3_finalize(stmt);
        return rc;
    }
    sqlite3_finalize(stmt);
    return SQLITE_OK;
}

bool Store::moveAside(std::string_view reason, std::string& why, std::string_view then) {
    const std::string original = path_.string();
    const std::string base = original + ".damaged-" + utcStamp();
    const auto taken = [](const std::string& name) {
        if (fileExists(name)) return true;
        for (const char* side : kSideFiles)
            if (fileExists(name + side)) return true;
        return false;
    };
    std::string target = base;
    for (int n = 2; taken(target) && n < 10000; ++n) target = base + "-" + std::to_string(n);

    std::error_code ec;
    fs::rename(original, target, ec);
    if (ec) {
        why = "cannot be moved aside: " + ec.message();
        return false;
    }
    for (const char* side : kSideFiles) {
        const std::string from = original + side;
        if (!fileExists(from)) continue;
        fs::rename(from, target + side, ec);
        // A stale log left beside the fresh file would be replayed into it.
        if (ec) fs::remove(from, ec);
    }
    Log::Write("store: moved damaged " + original + " aside to " + target + " (" + std::string(reason) + "); " +
               std::string(then));
    return true;
}

void Store::close() {
    for (sqlite3_stmt** stmt : {&upsert_, &erase_, &begin_, &commit_, &rollback_}) {
        sqlite3_finalize(*stmt);
        *stmt = nullptr;
    }
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
}

Store& CurrentStore() { return CurrentSlot<Store>::Get(); }

}  // namespace drev
