#include "engine/store/Store.h"

#include <unistd.h>

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <limits>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>

#include "engine/core/Current.h"
#include "engine/core/Log.h"
#include "engine/store/StoreFormat.h"
#include "engine/store/StoreLock.h"

namespace drev {

namespace {

namespace fs = std::filesystem;
using storeformat::RowSum;

// Side files SQLite may keep next to the database; they belong to it and move with it.
constexpr std::array<const char*, 3> kSideFiles{"-wal", "-shm", "-journal"};
// The commit record beside the database (storeformat::CommitRecord).
constexpr const char* kRecordSuffix = ".commits";

// Opening waits briefly on a busy file (another process mid-commit) rather than failing at once, and tries
// again every kOpenRetryStep within its patience. Once open, saves never wait unless asked to.
constexpr int kBusyTimeoutAtOpenMs = 250;
constexpr std::chrono::milliseconds kOpenRetryStep{50};

// The log is folded back into the file once it holds this many pages, and cut back to kLogBytes after, so a
// nearly full disk is not held by an old log (the default lets it grow to 1000 pages, kept at that size).
constexpr int kCheckpointPages = 128;
constexpr int kLogBytes = 512 * 1024;

// Every row is in both tables, each copy with its checksum: the second copy is a b-tree of its own, on pages
// of its own, so damage to a page of one leaves the other whole.
constexpr std::array<const char*, 2> kTables{"kv", "kv_copy"};
constexpr const char* kColumns = "(key TEXT PRIMARY KEY NOT NULL, value NOT NULL, sum INTEGER) WITHOUT ROWID";
// The count of commits: a row of the second table under a blob key, which no game key can be (they are
// text) and which sorts after them all.
constexpr std::string_view kCommitsKey = "commits";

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

// A failure to open that is the moment's or the system's: busy or locked, no permission (a read-only file or
// folder, one that cannot be reached), no room, no memory, an I/O error other than reading the file. Any
// other (not a database, a format SQLite does not know, a malformed schema, a file that cannot be read) is
// the file's own damage: waiting would only fail the same way at every start.
bool isTransientAtOpen(int rc) {
    if (rc == SQLITE_IOERR_READ || rc == SQLITE_IOERR_SHORT_READ || rc == SQLITE_IOERR_CORRUPTFS) return false;
    switch (rc & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_NOMEM:
        case SQLITE_INTERRUPT:
        case SQLITE_PERM:
        case SQLITE_AUTH:
        case SQLITE_READONLY:
        case SQLITE_CANTOPEN:
        case SQLITE_IOERR:
        case SQLITE_FULL:
        case SQLITE_NOLFS:
        case SQLITE_PROTOCOL: return true;
        default: return false;
    }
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

// The file's first bytes, where SQLite keeps its header; empty for a file with none yet (a new store).
std::string readHeader(int fd) {
    std::string bytes(storeformat::kHeaderBytes, '\0');
    ssize_t n;
    while ((n = pread(fd, bytes.data(), bytes.size(), 0)) < 0 && errno == EINTR) {
    }
    bytes.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    return bytes;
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

// Runs a statement whose rows are one text each (the integrity check's findings).
int queryLines(sqlite3* db, const char* sql, std::vector<std::string>& out) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc != SQLITE_OK) return rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        out.emplace_back(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(stmt, 0)));
    }
    sqlite3_finalize(stmt);
    if (rc == SQLITE_DONE && out.empty()) out.emplace_back("no answer");
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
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

std::string columnBytes(sqlite3_stmt* stmt, int column) {
    const auto* data = static_cast<const char*>(sqlite3_column_blob(stmt, column));
    return std::string(data ? data : "", static_cast<std::size_t>(sqlite3_column_bytes(stmt, column)));
}

std::int64_t sumOf(std::string_view key, const Store::Value& value) {
    RowSum sum;
    sum.Text(key);
    if (const auto* number = std::get_if<std::int32_t>(&value)) sum.Int(*number);
    else sum.Text(std::get<std::string>(value));
    return sum.Value();
}

std::int64_t commitsSum(std::int64_t commits) { return RowSum().Blob(kCommitsKey).Int(commits).Value(); }

// One row of a table, as stored.
struct Row {
    int keyType = SQLITE_NULL;
    std::string keyBytes;
    int valueType = SQLITE_NULL;
    std::int64_t number = 0;
    std::string text;
    int sumType = SQLITE_NULL;
    std::int64_t sum = 0;

    // Its checksum holds: the row is as the store wrote it.
    bool Verified() const {
        if (sumType != SQLITE_INTEGER) return false;
        RowSum check;
        if (keyType == SQLITE_TEXT) check.Text(keyBytes);
        else if (keyType == SQLITE_BLOB) check.Blob(keyBytes);
        else return false;
        if (valueType == SQLITE_INTEGER) check.Int(number);
        else if (valueType == SQLITE_TEXT) check.Text(text);
        else return false;
        return check.Value() == sum;
    }
    bool IsCommits() const { return keyType == SQLITE_BLOB && keyBytes == kCommitsKey; }
    // Why the store cannot hold it as a value of its key; empty when it can.
    std::string Misfit() const {
        if (valueType == SQLITE_INTEGER) {
            if (number < std::numeric_limits<std::int32_t>::min() || number > std::numeric_limits<std::int32_t>::max())
                return std::to_string(number) + " does not fit 32 bits";
            return {};
        }
        if (valueType == SQLITE_TEXT) return {};
        return std::string(typeName(valueType)) + " value";
    }
    Store::Value Held() const {
        if (valueType == SQLITE_INTEGER) return static_cast<std::int32_t>(number);
        return text;
    }
};

}  // namespace

// What opening found in the file: its values, and what needs saying and mending once it is open.
struct Store::Loaded {
    Map values;
    KeySet repairs;               // keys whose copies are rewritten from the good one
    std::vector<StaleRow> stale;  // damaged rows with no good copy, and rows under keys we never write
    std::vector<std::string> notes;
    bool repair = false;                  // something to mend at the first commit (the commit count, say)
    std::optional<std::int64_t> commits;  // none: not found, or damaged
    bool hasRows = false;
    bool upgraded = false;
    // Every key missing from a copy is matched by a damaged row of that copy: the damage is to rows only.
    bool complete = true;
    bool rewrite = false;  // both tables erased and written anew from the values
    bool refused = false;  // the upgrade's rows were refused
};

Store::Store(std::filesystem::path path, StoreSync sync) : Store(std::move(path), StoreOptions{sync}) {}

Store::Store(std::filesystem::path path, const StoreOptions& options)
    : path_(std::move(path)),
      sync_(options.sync),
      closingPatience_(options.closingPatience),
      record_(std::make_unique<storeformat::CommitRecord>()) {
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
        if (db_ && HasPending()) FlushBeforeClosing();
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
    staleRows_.clear();
    eraseAllPending_ = true;
    writtenSinceAttempt_ = true;
}

void Store::markWritten(std::string_view key) {
    if (pending_.find(key) == pending_.end()) pending_.emplace(key);
    writtenSinceAttempt_ = true;
}

bool Store::Flush() { return flush(0); }

bool Store::Flush(std::chrono::milliseconds patience) {
    return flush(static_cast<int>(std::clamp<std::chrono::milliseconds::rep>(patience.count(), 0, 3'600'000)));
}

bool Store::FlushBeforeClosing() {
    // A closing save that failed already said so; it waits again only for something new.
    if (closingFailed_ && !writtenSinceAttempt_ && HasPending()) return false;
    const bool hadFile = db_ != nullptr;
    if (Flush(closingPatience_)) {
        closingFailed_ = false;
        return true;
    }
    if (hadFile && db_ && HasPending()) {
        closingFailed_ = true;
        const std::size_t changes = pending_.size() + (eraseAllPending_ ? 1 : 0);
        Log::Write("store: closing " + path_.string() + " with " + std::to_string(changes) + " unsaved changes");
    }
    return false;
}

bool Store::flush(int waitMs) {
    writtenSinceAttempt_ = false;
    if (openFailed_) {
        // A file that could not be opened at start is never written by this run: what the run holds may
        // be defaults, and they would replace saved progress.
        pending_.clear();
        staleRows_.clear();
        eraseAllPending_ = false;
        repairPending_ = false;
        return false;
    }
    if (!HasPending()) return true;
    if (path_.empty()) {
        pending_.clear();
        eraseAllPending_ = false;
        repairPending_ = false;
        return true;
    }

    std::string why;
    int rc = SQLITE_ERROR;
    try {
        if (db_ && waitMs != waitMs_) {
            sqlite3_busy_timeout(db_, waitMs);
            waitMs_ = waitMs;
        }
        rc = db_ ? commitMakingRoom(why) : SQLITE_MISUSE;
        // Once a run: a fresh file of our own does not refuse, and a loop must not fill the folder. Damage
        // that only a write meets is treated the same way: what the game holds goes to a fresh file.
        if ((isRefusal(rc) || isDamage(rc)) && !replacedRefusingFile_) {
            replacedRefusingFile_ = true;
            const std::string reason = (isDamage(rc) ? "damage found when saving: " : "it refuses saves: ") + why;
            if (replaceFile(reason, "saving what the game holds to a fresh file", why)) rc = commitMakingRoom(why);
        }
    } catch (...) {
        why = "out of memory";
        if (db_) {
            for (sqlite3_stmt* stmt : {upsert_[0], upsert_[1]}) sqlite3_reset(stmt);
            if (!sqlite3_get_autocommit(db_)) stepOnce(rollback_);
        }
    }
    if (db_ && waitMs_ != 0) {
        sqlite3_busy_timeout(db_, 0);
        waitMs_ = 0;
    }
    if (rc == SQLITE_OK) {
        pending_.clear();
        staleRows_.clear();
        eraseAllPending_ = false;
        repairPending_ = false;
        ++saves_;
        if (failing_) Log::Write("store: saving to " + path_.string() + " works again");
        failing_ = false;
        return true;
    }
    if (!db_) {
        // The refusing file could not be replaced: nothing more of this run reaches storage.
        pending_.clear();
        staleRows_.clear();
        eraseAllPending_ = false;
        repairPending_ = false;
        openFailed_ = true;
        Log::Write("store: cannot save to " + path_.string() + ": " + why + "; this run's progress is not being saved");
        return false;
    }
    // One line per run of failures: a full disk, or another program writing the file, would otherwise repeat
    // itself every frame.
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
    sqlite3_busy_timeout(db_, waitMs_);
    return commitPending(why);
}

int Store::commitPending(std::string& why) {
    int rc = stepOnce(begin_);
    if (rc != SQLITE_DONE) {
        why = "begin: " + describe(db_, rc);
        return rc;
    }
    rc = writeRows(values_, pending_, eraseAllPending_, why);
    if (rc == SQLITE_OK) {
        rc = stepOnce(commit_);
        if (rc == SQLITE_DONE) {
            record_->Write(++commits_);
            return SQLITE_OK;
        }
        why = "commit: " + describe(db_, rc);
    }
    // Some errors (a full disk, I/O) already rolled back; others leave the transaction open.
    if (!sqlite3_get_autocommit(db_)) stepOnce(rollback_);
    return rc;
}

// Inside an open transaction: the erase or the stale rows, then both copies of every key in `keys`, then
// the commit count. On failure `why` says which step, and the transaction is the caller's to roll back.
int Store::writeRows(const Map& values, const KeySet& keys, bool eraseAll, std::string& why) {
    const auto fail = [&](const char* step, sqlite3_stmt* stmt, int rc) {
        why = std::string(step) + ": " + describe(db_, rc);
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        return rc;
    };
    int rc = SQLITE_OK;
    if (eraseAll) {
        for (sqlite3_stmt* erase : erase_)
            if ((rc = stepOnce(erase)) != SQLITE_DONE) return fail("erase", erase, rc);
    } else {
        for (const auto& [table, key] : staleRows_) {
            sqlite3_stmt* drop = dropRow_[table];
            rc = sqlite3_bind_value(drop, 1, key.get());
            if (rc == SQLITE_OK) rc = stepOnce(drop);
            sqlite3_clear_bindings(drop);
            if (rc != SQLITE_OK && rc != SQLITE_DONE) return fail("repair", drop, rc);
        }
    }
    for (const std::string& key : keys) {
        const auto it = values.find(key);
        if (it == values.end()) continue;  // cannot happen: DeleteAll clears pending with the values
        const std::int64_t sum = sumOf(key, it->second);
        for (sqlite3_stmt* upsert : upsert_) {
            rc = bindText(upsert, 1, key);
            if (rc == SQLITE_OK) {
                if (const auto* number = std::get_if<std::int32_t>(&it->second))
                    rc = sqlite3_bind_int(upsert, 2, *number);
                else rc = bindText(upsert, 2, std::get<std::string>(it->second));
            }
            if (rc == SQLITE_OK) rc = sqlite3_bind_int64(upsert, 3, sum);
            if (rc == SQLITE_OK) rc = stepOnce(upsert);
            sqlite3_clear_bindings(upsert);
            if (rc != SQLITE_OK && rc != SQLITE_DONE) return fail("write", upsert, rc);
        }
    }
    sqlite3_stmt* count = upsert_[1];
    const std::int64_t commits = commits_ + 1;
    rc = sqlite3_bind_blob64(count, 1, kCommitsKey.data(), kCommitsKey.size(), SQLITE_STATIC);
    if (rc == SQLITE_OK) rc = sqlite3_bind_int64(count, 2, commits);
    if (rc == SQLITE_OK) rc = sqlite3_bind_int64(count, 3, commitsSum(commits));
    if (rc == SQLITE_OK) rc = stepOnce(count);
    sqlite3_clear_bindings(count);
    if (rc != SQLITE_OK && rc != SQLITE_DONE) return fail("write the commit count", count, rc);
    return SQLITE_OK;
}

// The file is moved aside like a damaged one, and a fresh file gets everything the game holds (loaded from
// the old file or set since), not only what changed.
bool Store::replaceFile(const std::string& reason, std::string_view then, std::string& why) {
    if (db_) sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    close();
    std::string moveWhy;
    if (!moveAside(reason, moveWhy, then)) {
        why = reason + "; it " + moveWhy;
        return false;
    }
    Loaded ignored;
    if (openOnce(why, ignored) != OpenResult::Opened) {
        close();
        return false;
    }
    commits_ = 0;
    pending_.clear();
    staleRows_.clear();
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
        const OpenResult result = open(why);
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
    record_->Close();
    openFailed_ = true;
    Log::Write("store: cannot open " + path_.string() + ": " + why + "; this run's progress is not being saved");
}

Store::OpenResult Store::open(std::string& why) {
    // A damaged file is moved aside and opening starts again once, on a fresh file.
    for (int attempt = 0; attempt < 2; ++attempt) {
        Loaded loaded;
        const OpenResult result = openOnce(why, loaded);
        if (result == OpenResult::Opened) {
            // Only at start, before anything is set: the file's values are the run's values.
            values_ = std::move(loaded.values);
            pending_ = std::move(loaded.repairs);
            staleRows_ = std::move(loaded.stale);
            repairPending_ = loaded.repair;
            if (loaded.rewrite) {
                eraseAllPending_ = true;
                staleRows_.clear();
                for (const auto& entry : values_) pending_.insert(entry.first);
            }
            for (const std::string& note : loaded.notes) Log::Write(note);
            // Mended at once, so the next run does not meet (and tell of) the same damage.
            if (HasPending()) Flush();
            return result;
        }
        if (result == OpenResult::Replace) {
            // The values loaded from it are the run's; the fresh file gets them all.
            values_ = std::move(loaded.values);
            for (const std::string& note : loaded.notes) Log::Write(note);
            replacedRefusingFile_ = true;
            const std::string then = loaded.refused ? std::string("saving what the game holds to a fresh file")
                                                    : "keeping its " + std::to_string(values_.size()) +
                                                          " keys, every one confirmed by its checksum";
            const std::string reason = why;
            if (!replaceFile(reason, then, why)) return OpenResult::Failed;
            Flush();
            return OpenResult::Opened;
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

// The lock is on the file itself: after a damaged file was moved aside, the fresh one needs it anew.
bool Store::lockFile(std::string& why) {
    if (lock_ && lock_->Covers(path_.string())) return true;
    std::error_code ec;
    bool madeFolder = true;
    if (path_.has_parent_path()) {
        fs::create_directories(path_.parent_path(), ec);
        madeFolder = !ec;
    }
    std::shared_ptr<StoreLock> lock;
    std::string lockWhy;
    const StoreLock::Result result = StoreLock::Take(path_.string(), lock, lockWhy);
    lockedByAnother_ = result == StoreLock::Result::HeldByAnother;
    if (result == StoreLock::Result::Taken) {
        lock_ = std::move(lock);
        return true;
    }
    // A folder that could not be made says why there is no file (a read-only file system, say).
    why = madeFolder || lockedByAnother_
              ? lockWhy
              : "cannot make the folder " + path_.parent_path().string() + ": " + ec.message();
    return false;
}

namespace {

// A damaged byte of a key can put its row out of key order, one of a value's type can make it read as NULL:
// damage to rows, not to the file, when the copies account for every key (see loadChecked).
bool RowsOnly(const std::vector<std::string>& problems) {
    return std::all_of(problems.begin(), problems.end(), [](const std::string& problem) {
        for (const char* table : kTables) {
            const std::string name = table;
            if (problem == "row not in PRIMARY KEY order for " + name || problem == "NULL value in " + name + ".key" ||
                problem == "NULL value in " + name + ".value")
                return true;
        }
        return false;
    });
}

}  // namespace

int Store::configureConnection(const char*& step) {
    std::string mode;
    step = "journal mode";
    int rc = queryText(db_, "PRAGMA journal_mode=WAL", mode);
    if (rc != SQLITE_OK) return rc;
    if (mode != "wal") Log::Write("store: " + path_.string() + " runs in journal mode " + mode + ", not wal");
    step = "synchronous";
    const char* syncPragma = sync_ == StoreSync::Full ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=NORMAL";
    rc = sqlite3_exec(db_, syncPragma, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return rc;
    step = "log size";
    const std::string logPragmas = "PRAGMA wal_autocheckpoint=" + std::to_string(kCheckpointPages) +
                                   "; PRAGMA journal_size_limit=" + std::to_string(kLogBytes);
    return sqlite3_exec(db_, logPragmas.c_str(), nullptr, nullptr, nullptr);
}

int Store::createTables() {
    const std::string create = std::string("BEGIN IMMEDIATE; CREATE TABLE kv") + kColumns + "; CREATE TABLE kv_copy" +
                               kColumns + "; COMMIT";
    const int rc = sqlite3_exec(db_, create.c_str(), nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK && !sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    return rc;
}

int Store::readLayout(std::string& kvSql, std::string& copySql, bool& sumColumn) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db_,
                                "SELECT (SELECT sql FROM sqlite_master WHERE type = 'table' AND name = 'kv'), "
                                "(SELECT sql FROM sqlite_master WHERE type = 'table' AND name = 'kv_copy'), "
                                "EXISTS (SELECT 1 FROM pragma_table_info('kv') WHERE name = 'sum')",
                                -1, &stmt, nullptr);
    if (rc == SQLITE_OK && (rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        for (auto [column, out] : {std::pair{0, &kvSql}, {1, &copySql}})
            if (const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column))) *out = text;
        sumColumn = sqlite3_column_int(stmt, 2) != 0;
        rc = SQLITE_OK;
    }
    sqlite3_finalize(stmt);
    return rc;
}

Store::OpenResult Store::openOnce(std::string& why, Loaded& loaded) {
    if (!lockFile(why)) return OpenResult::Failed;

    // A flipped write version in the header makes SQLite open the file read-only without a word, and every
    // save after it fails.
    const std::string header = readHeader(lock_->fd());
    if (!header.empty()) {
        const std::string fault = storeformat::HeaderFault(header);
        if (!fault.empty()) {
            why = "file header: " + fault;
            return OpenResult::Damaged;
        }
    }

    const auto failed = [&](const char* step, int rc) {
        why = std::string(step) + ": " + describe(db_, rc);
        return isTransientAtOpen(rc) ? OpenResult::Failed : OpenResult::Damaged;
    };

    int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) return failed("open", rc);
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, kBusyTimeoutAtOpenMs);
    const char* step = "";
    rc = configureConnection(step);
    if (rc != SQLITE_OK) return failed(step, rc);

    // The full check, not quick_check: that one passes rows out of key order, and a save into such a table
    // adds a second row for its key that loses to the old one on the next load.
    std::vector<std::string> problems;
    rc = queryLines(db_, "PRAGMA integrity_check", problems);
    if (rc != SQLITE_OK) return failed("integrity check", rc);
    const bool checked = problems.size() == 1 && problems[0] == "ok";
    const bool rowsOnly = !checked && RowsOnly(problems);

    rc = checkSchema(why);
    if (rc != SQLITE_OK) return isTransient(rc) ? OpenResult::Failed : OpenResult::Damaged;

    // Which layout the file has: none yet, the first one (kv alone, no checksums), or today's.
    std::string kvSql, copySql;
    bool sumColumn = false;
    rc = readLayout(kvSql, copySql, sumColumn);
    if (rc != SQLITE_OK) return failed("schema", rc);
    const std::string ourCopy = std::string("CREATE TABLE kv_copy") + kColumns;
    enum class Layout { New, First, Checked } layout;
    if (kvSql.empty() && copySql.empty()) layout = Layout::New;
    else if (!kvSql.empty() && !sumColumn && copySql.empty()) layout = Layout::First;
    else if (!kvSql.empty() && sumColumn && copySql == ourCopy) layout = Layout::Checked;
    else {
        why = kvSql.empty() ? "schema: the second copy has no first" : "schema: the copies do not match";
        return OpenResult::Damaged;
    }
    if (!checked && layout != Layout::Checked) {
        // Without checksums, nothing tells the damaged rows from the good ones.
        why = "integrity check: " + problems[0];
        return OpenResult::Damaged;
    }
    if (layout == Layout::New && (rc = createTables()) != SQLITE_OK) return failed("schema", rc);

    if (layout == Layout::First) {
        rc = loadLegacy(loaded, why);
        if (rc != SQLITE_OK) return isTransient(rc) ? OpenResult::Failed : OpenResult::Damaged;
        rc = upgrade(loaded, why);
        if (rc != SQLITE_OK) {
            if (isRefusal(rc)) {
                why = "it refuses saves: " + why;
                loaded.refused = true;
                return OpenResult::Replace;
            }
            return isTransient(rc) || isTransientAtOpen(rc) ? OpenResult::Failed : OpenResult::Damaged;
        }
    } else {
        rc = prepareStatements();
        if (rc != SQLITE_OK) {
            // A kv that is not ours (no unique key, a view, ...) cannot be written: treat it as damage.
            why = "statements: " + describe(db_, rc);
            return (rc & 0xff) == SQLITE_ERROR || isDamage(rc) ? OpenResult::Damaged : OpenResult::Failed;
        }
        rc = loadChecked(loaded, why);
        if (rc != SQLITE_OK) return isTransient(rc) ? OpenResult::Failed : OpenResult::Damaged;
        if (!checked) {
            why = "integrity check: " + problems[0];
            if (!loaded.complete) return OpenResult::Damaged;
            // Damage beyond the rows: the file goes, the values whose checksums hold stay.
            if (!rowsOnly) return OpenResult::Replace;
            // Both tables are written anew from the settled values, in key order again.
            loaded.rewrite = true;
            loaded.notes.push_back("store: " + path_.string() + " has damaged rows (" + problems[0] +
                                   "); both copies are written anew");
        }
    }

    record_->Open(path_.string() + kRecordSuffix);
    checkCommits(loaded);
    // From here on a save never waits for another program's lock unless asked to.
    sqlite3_busy_timeout(db_, 0);
    waitMs_ = 0;
    return OpenResult::Opened;
}

int Store::prepareStatements() {
    const auto prepare = [&](const std::string& sql, sqlite3_stmt** stmt) {
        return sqlite3_prepare_v3(db_, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr);
    };
    int rc = SQLITE_OK;
    for (std::size_t t = 0; t < kTables.size() && rc == SQLITE_OK; ++t) {
        const std::string table = kTables[t];
        rc = prepare("INSERT INTO " + table +
                         "(key, value, sum) VALUES(?1, ?2, ?3) "
                         "ON CONFLICT(key) DO UPDATE SET value = excluded.value, sum = excluded.sum",
                     &upsert_[t]);
        if (rc == SQLITE_OK) rc = prepare("DELETE FROM " + table, &erase_[t]);
        if (rc == SQLITE_OK) rc = prepare("DELETE FROM " + table + " WHERE key = ?1", &dropRow_[t]);
    }
    if (rc == SQLITE_OK) rc = prepare("BEGIN IMMEDIATE", &begin_);
    if (rc == SQLITE_OK) rc = prepare("COMMIT", &commit_);
    if (rc == SQLITE_OK) rc = prepare("ROLLBACK", &rollback_);
    return rc;
}

// The first layout (kv alone) gains the checksums and the second copy in one transaction with every row it
// holds, so an upgrade is whole or not at all. Rows that do not fit stay as they were, without a checksum.
int Store::upgrade(Loaded& loaded, std::string& why) {
    int rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        why = "upgrade: " + describe(db_, rc);
        return rc;
    }
    const std::string ddl = std::string("ALTER TABLE kv ADD COLUMN sum INTEGER; CREATE TABLE kv_copy") + kColumns;
    rc = sqlite3_exec(db_, ddl.c_str(), nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) {
        rc = prepareStatements();
        KeySet keys;
        for (const auto& entry : loaded.values) keys.insert(entry.first);
        if (rc == SQLITE_OK) rc = writeRows(loaded.values, keys, false, why);
        else why = "statements: " + describe(db_, rc);
        if (rc == SQLITE_OK && (rc = stepOnce(commit_)) == SQLITE_DONE) rc = SQLITE_OK;
    }
    if (rc != SQLITE_OK) {
        if (why.empty()) why = "upgrade: " + describe(db_, rc);
        if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        return rc;
    }
    commits_ = 0;
    loaded.commits = 1;
    loaded.upgraded = true;
    loaded.notes.push_back("store: upgraded " + path_.string() +
                           ": every row now carries a checksum and has a second copy");
    return SQLITE_OK;
}

// The commit count of the file against the record beside it: a log that lost commits (a damaged frame, a
// cut) brings back an earlier count, and the record tells how many went.
void Store::checkCommits(Loaded& loaded) {
    const std::optional<std::int64_t> recorded = record_->Read();
    if (loaded.upgraded || !loaded.hasRows) {
        commits_ = loaded.commits.value_or(0);
        // A new or just upgraded file: the record, if any, is of another file.
        record_->Write(commits_);
        return;
    }
    if (!loaded.commits) {
        commits_ = std::max<std::int64_t>(recorded.value_or(0), 0);
        loaded.repair = true;
        loaded.notes.push_back("store: the commit count in " + path_.string() + " is damaged; counting on from " +
                               std::to_string(commits_));
        return;
    }
    commits_ = *loaded.commits;
    if (recorded && *recorded > commits_) {
        loaded.notes.push_back("store: " + path_.string() + " lost its last " + std::to_string(*recorded - commits_) +
                               " commits (its log was damaged or cut short); the values are those of commit " +
                               std::to_string(commits_));
        // Said once: the record now counts from here.
        record_->Write(commits_);
    }
}

// Triggers and indexes are never ours (kv's key is its table's own order): one of them can make every save
// fail, or drop it without a word (a trigger's RAISE(IGNORE)), so a file that has one is damage.
int Store::checkSchema(std::string& why) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(
        db_,
        "SELECT type, name FROM sqlite_master WHERE type IN ('trigger', 'view') OR "
        "(type = 'index' AND sql IS NOT NULL) OR (name IN ('kv', 'kv_copy') AND type != 'table')",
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

int Store::loadLegacy(Loaded& loaded, std::string& why) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db_, "SELECT key, value FROM kv", -1, &stmt, nullptr);
    if (rc != SQLITE_OK) {
        why = "load: " + describe(db_, rc);
        return rc;
    }
    Map& values = loaded.values;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        loaded.hasRows = true;
        const int keyType = sqlite3_column_type(stmt, 0);
        const int valueType = sqlite3_column_type(stmt, 1);
        if (keyType != SQLITE_TEXT) {
            Log::Write(std::string("store: skipping a row with a ") + typeName(keyType) + " key in " + path_.string());
            continue;
        }
        std::string key = columnBytes(stmt, 0);
        // The key is the table's own order, so a second row of it is a broken table: a save would update
        // one row and the next load could find the other.
        if (values.find(key) != values.end()) {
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
            values.emplace(std::move(key), static_cast<std::int32_t>(number));
        } else if (valueType == SQLITE_TEXT) {
            values.emplace(std::move(key), columnBytes(stmt, 1));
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

// Reads both copies and settles each key on a copy whose checksum holds. A key whose copies are not both
// whole and alike is rewritten from the good one at the first commit; a damaged row with no good copy is
// dropped, and its key reads as its default. Rows that carry no checksum and that the store could not hold
// anyway (written by something else) are skipped with a line each, as the first layout's were, and kept.
struct Store::SeenKey {
    Value good[2];
    bool has[2] = {false, false};
    bool damaged = false;
    bool disagree = false;
    std::vector<StaleRow> rows;  // its damaged rows
    std::string skipped;         // why a row of it that is not ours was skipped
};

int Store::loadChecked(Loaded& loaded, std::string& why) {
    SeenKeys keys;
    bool commitsDamaged = false;
    std::size_t damagedRows[2] = {};
    const std::string file = path_.string();
    const auto keyOf = [](sqlite3_stmt* stmt) {
        return std::shared_ptr<sqlite3_value>(sqlite3_value_dup(sqlite3_column_value(stmt, 0)), sqlite3_value_free);
    };

    for (std::size_t t = 0; t < kTables.size(); ++t) {
        sqlite3_stmt* stmt = nullptr;
        int rc = sqlite3_prepare_v2(db_, (std::string("SELECT key, value, sum FROM ") + kTables[t]).c_str(), -1, &stmt,
                                    nullptr);
        if (rc != SQLITE_OK) {
            why = "load: " + describe(db_, rc);
            return rc;
        }
        if (t == 0) keys.reserve(256);
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            loaded.hasRows = true;
            Row row;
            row.keyType = sqlite3_column_type(stmt, 0);
            if (row.keyType == SQLITE_TEXT || row.keyType == SQLITE_BLOB) row.keyBytes = columnBytes(stmt, 0);
            row.valueType = sqlite3_column_type(stmt, 1);
            if (row.valueType == SQLITE_INTEGER) row.number = sqlite3_column_int64(stmt, 1);
            else if (row.valueType == SQLITE_TEXT) row.text = columnBytes(stmt, 1);
            row.sumType = sqlite3_column_type(stmt, 2);
            if (row.sumType == SQLITE_INTEGER) row.sum = sqlite3_column_int64(stmt, 2);

            const bool verified = row.Verified();
            const int table = static_cast<int>(t);
            if (t == 1 && row.IsCommits()) {
                if (verified && !loaded.commits) loaded.commits = row.number;
                else commitsDamaged = true;
                if (!verified) {
                    loaded.stale.emplace_back(table, keyOf(stmt));
                    ++damagedRows[t];
                }
                continue;
            }
            if (row.keyType != SQLITE_TEXT) {
                if (row.sumType == SQLITE_NULL && t == 0) {
                    Log::Write(std::string("store: skipping a row with a ") + typeName(row.keyType) + " key in " +
                               file);
                } else {
                    // A key that was text before a damaged byte made it a blob (or a number): the key's other
                    // copy is what tells of it.
                    loaded.stale.emplace_back(table, keyOf(stmt));
                    loaded.repair = true;
                    ++damagedRows[t];
                }
                continue;
            }
            auto found = keys.find(row.keyBytes);
            if (found == keys.end()) found = keys.emplace(row.keyBytes, SeenKey{}).first;
            SeenKey& seen = found->second;
            const std::string misfit = row.Misfit();
            if (verified && misfit.empty()) {
                Value value = row.Held();
                if (!seen.has[t]) {
                    seen.good[t] = std::move(value);
                    seen.has[t] = true;
                } else if (seen.good[t] != value) {
                    seen.disagree = true;
                }
            } else if (!verified && row.sumType == SQLITE_NULL && !misfit.empty() && t == 0) {
                seen.skipped = misfit;
            } else {
                seen.damaged = true;
                seen.rows.emplace_back(table, keyOf(stmt));
                ++damagedRows[t];
            }
        }
        if (rc != SQLITE_DONE) {
            why = std::string("load ") + kTables[t] + ": " + describe(db_, rc);
            sqlite3_finalize(stmt);
            return rc;
        }
        sqlite3_finalize(stmt);
    }
    if (commitsDamaged) loaded.commits.reset();
    settleKeys(keys, loaded, commitsDamaged, damagedRows);
    return SQLITE_OK;
}

// Each key on a copy whose checksum holds, with the notes that say what was mended, in key order.
void Store::settleKeys(SeenKeys& keys, Loaded& loaded, bool commitsDamaged, const std::size_t (&damagedRows)[2]) {
    const std::string file = path_.string();
    std::size_t missing[2] = {};
    std::vector<std::pair<std::string, std::string>> notes;  // by key, so they come out in key order
    loaded.values.reserve(keys.size());
    for (auto& [key, seen] : keys) {
        if (!seen.has[0] && !seen.has[1]) {
            if (!seen.skipped.empty()) notes.emplace_back(key, "store: skipping key '" + key + "': " + seen.skipped);
            if (seen.damaged) {
                notes.emplace_back(key, "store: key '" + key + "' in " + file +
                                            " is damaged in every copy; it reads as its default");
                for (StaleRow& row : seen.rows) loaded.stale.push_back(std::move(row));
            }
            continue;
        }
        for (std::size_t t = 0; t < 2; ++t) missing[t] += seen.has[t] ? 0 : 1;
        if (seen.has[0] && seen.has[1] && seen.good[0] != seen.good[1]) seen.disagree = true;
        if (seen.disagree) {
            notes.emplace_back(key, "store: the copies of key '" + key + "' in " + file + " differ; the first is used");
            loaded.repairs.insert(key);
        } else if (!seen.has[0] || !seen.has[1] || seen.damaged) {
            notes.emplace_back(key, "store: key '" + key + "' in " + file +
                                        " was damaged in one of its copies; the other is used");
            loaded.repairs.insert(key);
        }
        loaded.values.emplace(key, std::move(seen.has[0] ? seen.good[0] : seen.good[1]));
    }
    std::stable_sort(notes.begin(), notes.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& note : notes) {
        // The first layout's lines about rows that do not fit are written as they are met, as before.
        if (note.second.starts_with("store: skipping")) Log::Write(note.second);
        else loaded.notes.push_back(std::move(note.second));
    }
    if (loaded.hasRows && !loaded.commits && !commitsDamaged) ++missing[1];  // the count's row is gone
    loaded.complete = missing[0] <= damagedRows[0] && missing[1] <= damagedRows[1];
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
    // The record counted the commits of the file that went; the fresh one counts its own.
    record_->Close();
    fs::remove(original + kRecordSuffix, ec);
    Log::Write("store: moved damaged " + original + " aside to " + target + " (" + std::string(reason) + "); " +
               std::string(then));
    return true;
}

void Store::close() {
    for (sqlite3_stmt** stmt : {&upsert_[0], &upsert_[1], &erase_[0], &erase_[1], &dropRow_[0], &dropRow_[1], &begin_,
                                &commit_, &rollback_}) {
        sqlite3_finalize(*stmt);
        *stmt = nullptr;
    }
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
}

Store& CurrentStore() { return CurrentSlot<Store>::Get(); }

}  // namespace drev
