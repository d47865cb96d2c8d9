// The durable store against SQLite used bare: a progress save, and a frame of coin writes, each beside one
// hand-written transaction of the same rows on a file set up the same way; and opening a save, beside a
// bare open that reads the same rows.

#include <sqlite3.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/Support.h"
#include "engine/core/TypeImpl.h"
#include "engine/loop/Engine.h"
#include "engine/store/PlayerPrefs.h"
#include "game/progress/Preferences.h"

namespace drev::bench {
namespace {

constexpr double kFrame = 1.0 / 60;
constexpr int kCoinWrites = 1000;
constexpr int kWarmUp = 16;  // commits before measuring, so the table and the log are in their steady state

// The progress record's keys (game/progress/Preferences.cpp).
const std::vector<std::string> kRecordKeys = {"level",   "levelUnlock",   "levelm2",      "levelUnlockm2",
                                              "levelm3", "levelUnlockm3", "score",        "rateUs",
                                              "control", "swordSelected", "sword1Unlock", "sword2Unlock"};

std::vector<std::string> CoinKeys(int n) {
    std::vector<std::string> keys;
    for (int i = 0; i < n; ++i) keys.push_back("Coins" + std::to_string(i));
    return keys;
}

// SQLite without the store around it: the same table, WAL and synchronous=NORMAL, the same log size limits,
// prepared statements, and one transaction of upserts per commit (BEGIN IMMEDIATE, as the store's own). With
// `copies` 2 it writes every row to a second table too, as the store keeps its rows, without checksums.
class BareKv {
public:
    explicit BareKv(const std::filesystem::path& path, int copies = 1) {
        ok_ = sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) == SQLITE_OK &&
              exec("PRAGMA journal_mode=WAL") && exec("PRAGMA synchronous=NORMAL") &&
              exec("PRAGMA wal_autocheckpoint=128") && exec("PRAGMA journal_size_limit=524288") &&
              prepare("BEGIN IMMEDIATE", &begin_) && prepare("COMMIT", &commit_) && prepare("ROLLBACK", &rollback_);
        for (int t = 0; t < copies && ok_; ++t) {
            const std::string table = t == 0 ? "kv" : "kv" + std::to_string(t + 1);
            sqlite3_stmt* upsert = nullptr;
            ok_ = exec(("CREATE TABLE IF NOT EXISTS " + table +
                        "(key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID")
                           .c_str()) &&
                  prepare(("INSERT INTO " + table +
                           "(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value")
                              .c_str(),
                          &upsert);
            upserts_.push_back(upsert);
        }
    }
    ~BareKv() {
        for (sqlite3_stmt* s : upserts_) sqlite3_finalize(s);
        for (sqlite3_stmt* s : {begin_, commit_, rollback_}) sqlite3_finalize(s);
        sqlite3_close(db_);
    }
    BareKv(const BareKv&) = delete;
    BareKv& operator=(const BareKv&) = delete;

    bool ok() const { return ok_; }

    // One transaction: every key set to `value`, in every table.
    bool Commit(const std::vector<std::string>& keys, int value) {
        if (!step(begin_)) return false;
        for (const std::string& key : keys) {
            for (sqlite3_stmt* upsert : upserts_) {
                sqlite3_bind_text(upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
                sqlite3_bind_int(upsert, 2, value);
                if (!step(upsert)) {
                    step(rollback_);
                    return false;
                }
            }
        }
        return step(commit_);
    }

private:
    bool exec(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }
    bool prepare(const char* sql, sqlite3_stmt** stmt) {
        return sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr) == SQLITE_OK;
    }
    static bool step(sqlite3_stmt* stmt) {
        const int rc = sqlite3_step(stmt);
        sqlite3_reset(stmt);
        return rc == SQLITE_DONE || rc == SQLITE_ROW;
    }

    sqlite3* db_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;
    std::vector<sqlite3_stmt*> upserts_;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* rollback_ = nullptr;
    bool ok_ = false;
};

// Mean time of one bare transaction of `keys` (in `copies` tables), on a scratch file of its own (gone on
// return); negative when SQLite failed.
double BareCommitNs(const std::vector<std::string>& keys, std::int64_t minCalls, int copies = 1) {
    ScratchFile file("bare");
    BareKv bare(file.path(), copies);
    if (!bare.ok()) return -1;
    int value = 0;
    bool ok = true;
    for (int i = 0; i < kWarmUp; ++i) ok = bare.Commit(keys, ++value) && ok;
    const double ns = MeanNs([&] { ok = bare.Commit(keys, ++value) && ok; }, minCalls);
    return ok ? ns : -1;
}

// An engine whose store is a scratch file, synchronous=NORMAL; the file goes after the engine.
class FileStoreEngine {
public:
    explicit FileStoreEngine(const std::string& what) : file_(what), engine_(Options(file_.path())) {}
    Engine& engine() { return engine_; }

private:
    static EngineOptions Options(const std::filesystem::path& path) {
        EngineOptions o;
        o.storePath = path;
        o.storeSync = StoreSync::Normal;
        return o;
    }
    ScratchFile file_;
    Engine engine_;
};

// Writes a coin count under each of its keys every frame; the end-of-frame flush commits them together.
class CoinWriter : public Behaviour {
public:
    static constexpr const char* kTypeName = "BenchCoinWriter";
    void Update() override {
        ++round;
        std::int32_t k = 0;
        for (const std::string& key : *keys) PlayerPrefs::SetInt(key, round * kCoinWrites + k++);
    }
    const std::vector<std::string>* keys = nullptr;
    std::int32_t round = 0;
};

void BaselineSqliteTxn(benchmark::State& state) {
    const auto rows = static_cast<int>(state.range(0));
    const std::vector<std::string> keys = rows == 12  ? kRecordKeys
                                          : rows == 1 ? std::vector<std::string>{"Coins"}
                                                      : CoinKeys(rows);
    ScratchFile file("bare");
    BareKv bare(file.path());
    int value = 0;
    bool ok = bare.ok();
    for (int i = 0; i < kWarmUp && ok; ++i) ok = bare.Commit(keys, ++value);
    LoopTimer timer(state);
    for (auto _ : state) ok = bare.Commit(keys, ++value) && ok;
    if (!ok) state.SkipWithError("SQLite failed");
    state.counters["ns_per_row"] = timer.Ns() / rows;
}
BENCHMARK(BaselineSqliteTxn)->Name("Baseline/SqliteTxn")->Arg(1)->Arg(12)->Arg(kCoinWrites)->ArgName("rows");

// A save of the progress record beside one bare transaction of its twelve rows, the two timed in turn so that
// a slow spell of the machine falls on both: `ratio` is the save's time over the transaction's. `write` makes
// one save and returns the value it left under "level" and "sword2Unlock".
template <class Write>
void PreferencesAgainstBare(benchmark::State& state, const char* what, Write&& write, const char* label) {
    // Beside it, as `copies_ratio`: the same rows written bare to two tables, as the store keeps them.
    const double copies = BareCommitNs(kRecordKeys, state.max_iterations, 2);
    ScratchFile bareFile("bare");
    BareKv bare(bareFile.path());
    int value = 0;
    bool ok = bare.ok();
    for (int i = 0; i < kWarmUp && ok; ++i) ok = bare.Commit(kRecordKeys, ++value);
    FileStoreEngine world(what);
    std::int32_t round = 1;
    for (int i = 0; i < kWarmUp; ++i) write(++round);

    double saveNs = 0, bareNs = 0;
    for (auto _ : state)
        TimeInTurn(
            state, [&] { write(++round); }, [&] { ok = bare.Commit(kRecordKeys, ++value) && ok; }, saveNs, bareNs);
    if (!ok) state.SkipWithError("SQLite failed");
    Store& store = world.engine().store();
    if (store.HasPending() || store.GetInt("level") != round) state.SkipWithError("the save did not commit");
    const auto n = static_cast<double>(state.iterations());
    if (n > 0) ReportAgainst(state, saveNs / n, bareNs / n);
    if (n > 0 && copies > 0) ReportAgainst(state, saveNs / n, copies, "copies_");
    state.SetLabel(label);
}

// A property write of the progress record, as the game makes it: the record's twelve keys written and one
// flush. The store skips writes that leave a value as it is, so only the changed key is committed, to both
// of its copies, with the count of commits and the record of it beside the file.
// Target: within 1.5x of the bare transaction of the twelve rows.
void PreferencesWrite(benchmark::State& state) {
    PreferencesAgainstBare(
        state, "prefs", [](std::int32_t round) { game::Preferences::Instance().Level(round); },
        "1 changed key committed per write");
}
BENCHMARK(PreferencesWrite)->Name("Store/PreferencesWrite")->UseManualTime();

// The same save when every key of the record has changed since the last one (another part of the game set
// the other eleven first), so the commit carries twelve rows, twice, as the bare transaction carries them once.
void PreferencesWriteAllChanged(benchmark::State& state) {
    PreferencesAgainstBare(
        state, "prefs-all",
        [](std::int32_t round) {
            for (const std::string& key : kRecordKeys)
                if (key != "level") PlayerPrefs::SetInt(key, round);
            game::Preferences::Instance().Level(round);
        },
        "12 changed keys committed per write");
}
BENCHMARK(PreferencesWriteAllChanged)->Name("Store/PreferencesWrite_AllKeysChanged")->UseManualTime();

// One frame in which a behaviour makes kCoinWrites writes, committed by the end-of-frame flush. The store
// writes each row twice, with its checksum: `ratio` is against a bare transaction of the kCoinWrites rows once,
// `copies_ratio` against the same rows written bare to two tables.
// Target: within 1.5x of the bare transaction that writes the rows to two tables.
void CoinFrame(benchmark::State& state, const std::vector<std::string>& keys, const char* label) {
    const std::vector<std::string> bareKeys = CoinKeys(kCoinWrites);
    const double base = BareCommitNs(bareKeys, state.max_iterations);
    const double oneRowBase = BareCommitNs({"Coins"}, state.max_iterations);
    const double copiesBase = BareCommitNs(bareKeys, state.max_iterations, 2);
    if (base < 0 || oneRowBase < 0 || copiesBase < 0) {
        state.SkipWithError("SQLite failed");
        return;
    }
    FileStoreEngine world("coins");
    Engine& engine = world.engine();
    Ref<CoinWriter> writer = GameObject::Create("wallet")->AddComponent<CoinWriter>();
    writer->keys = &keys;
    for (int i = 0; i < kWarmUp; ++i) engine.Frame(kFrame);

    LoopTimer timer(state);
    for (auto _ : state) engine.Frame(kFrame);
    const double ns = timer.Ns();
    const std::int32_t last = writer->round * kCoinWrites + kCoinWrites - 1;
    if (engine.store().HasPending() || engine.store().GetInt(keys.back()) != last)
        state.SkipWithError("the frame's writes did not commit");

    ReportAgainst(state, ns, base);
    ReportAgainst(state, ns, oneRowBase, "row1_");
    ReportAgainst(state, ns, copiesBase, "copies_");
    state.counters["ns_per_write"] = ns / kCoinWrites;
    state.SetLabel(label);
}

void CoinFrameDistinctKeys(benchmark::State& state) {
    static const std::vector<std::string> keys = CoinKeys(kCoinWrites);
    CoinFrame(state, keys, "Coins0..Coins999: 1000 rows committed");
}
BENCHMARK(CoinFrameDistinctKeys)->Name("Store/CoinFrame_DistinctKeys");

void CoinFrameSameKey(benchmark::State& state) {
    static const std::vector<std::string> keys(kCoinWrites, "Coins");
    CoinFrame(state, keys, "Coins x1000: 1 row committed");
}
BENCHMARK(CoinFrameSameKey)->Name("Store/CoinFrame_SameKey");

// A save as the game leaves it: the progress record, the settings and shop flags, some text.
constexpr int kSavedKeys = 200;

void WriteSave(const std::filesystem::path& path) {
    Store store(path);
    for (int i = 0; i < kSavedKeys; ++i) {
        if (i % 10 == 0) store.SetString("name" + std::to_string(i), "player " + std::to_string(i));
        else store.SetInt("key" + std::to_string(i), i * 37);
    }
}

// SQLite opening the save bare: the file, the store's pragmas, every row read, closed again; `check` (a
// pragma) runs before the rows are read when given.
bool BareOpen(const std::filesystem::path& path, const char* check) {
    sqlite3* db = nullptr;
    bool ok = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) == SQLITE_OK &&
              sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr) ==
                  SQLITE_OK &&
              (!check || sqlite3_exec(db, check, nullptr, nullptr, nullptr) == SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    ok = ok && sqlite3_prepare_v2(db, "SELECT key, value FROM kv", -1, &stmt, nullptr) == SQLITE_OK;
    int rows = 0;
    while (ok && sqlite3_step(stmt) == SQLITE_ROW) {
        benchmark::DoNotOptimize(sqlite3_column_text(stmt, 0));
        benchmark::DoNotOptimize(sqlite3_column_int(stmt, 1));
        ++rows;
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return ok && rows == kSavedKeys;
}

// Opening the save at start and closing it at quit: the lock beside it, the full integrity check, the
// schema check and the load. Beside a bare open of the same file (ratio), one with quick_check, the check
// the store made before (quick_ratio), and one with integrity_check (integrity_ratio).
void StoreOpen(benchmark::State& state) {
    ScratchFile file("open");
    WriteSave(file.path());
    bool ok = BareOpen(file.path(), nullptr);
    const double bare = MeanNs([&] { ok = BareOpen(file.path(), nullptr) && ok; }, state.max_iterations);
    const double quick = MeanNs([&] { ok = BareOpen(file.path(), "PRAGMA quick_check") && ok; }, state.max_iterations);
    const double full = MeanNs([&] { ok = BareOpen(file.path(), "PRAGMA integrity_check") && ok; },
                               state.max_iterations);
    if (!ok) {
        state.SkipWithError("SQLite failed");
        return;
    }
    LoopTimer timer(state);
    for (auto _ : state) {
        Store store(file.path());
        benchmark::DoNotOptimize(store.GetInt("key1"));
        ok = !store.OpenFailed() && ok;
    }
    const double ns = timer.Ns();
    if (!ok) state.SkipWithError("the store did not open");
    ReportAgainst(state, ns, bare);
    ReportAgainst(state, ns, quick, "quick_");
    ReportAgainst(state, ns, full, "integrity_");
    // What the full check itself costs an open, SQLite alone.
    state.counters["check_ratio"] = bare > 0 ? full / bare : 0;
    state.SetLabel(std::to_string(kSavedKeys) + " keys");
}
BENCHMARK(StoreOpen)->Name("Store/Open");

}  // namespace
}  // namespace drev::bench
