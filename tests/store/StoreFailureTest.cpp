#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "StoreTestSupport.h"
#include "WrappedVfs.h"
#include "engine/core/Log.h"
#include "engine/loop/Engine.h"
#include "tests/support/HoldingChild.h"

namespace drev::storetest {
namespace {

struct Unprivileged {
    uid_t uid = 65534;
    gid_t gid = 65534;
};

Unprivileged NobodyUser() {
    Unprivileged user;
    if (const passwd* pw = getpwnam("nobody")) {
        user.uid = pw->pw_uid;
        user.gid = pw->pw_gid;
    }
    return user;
}

// Root writes anywhere, so a read-only folder only bites an ordinary user: as root, hand the folder to
// "nobody" and run the store's side of the test as that user.
void GiveToUnprivileged(const fs::path& folder) {
    if (geteuid() != 0) return;
    const Unprivileged user = NobodyUser();
    ASSERT_EQ(chown(folder.c_str(), user.uid, user.gid), 0);
    for (const auto& entry : fs::directory_iterator(folder))
        ASSERT_EQ(chown(entry.path().c_str(), user.uid, user.gid), 0);
}

bool DropRoot() {
    if (geteuid() != 0) return true;
    const Unprivileged user = NobodyUser();
    return setgroups(0, nullptr) == 0 && setgid(user.gid) == 0 && setuid(user.uid) == 0 && geteuid() != 0;
}

struct UnwritableCase {
    const char* name;
    bool asUnprivileged;
    // Run by the test: takes the store's folder dir/"data" away from it.
    std::function<void(const fs::path& dir)> block;
    // Run by the store's process: gives it back.
    std::function<void(const fs::path& dir)> unblock;
};

void PrintTo(const UnwritableCase& c, std::ostream* out) { *out << c.name; }

class StoreUnwritable : public StoreTest, public ::testing::WithParamInterface<UnwritableCase> {};

// What the player saved, and the defaults that a run which could not read it would write over it.
void SaveProgress(const fs::path& path) {
    Store store(path);
    store.SetInt("Coins", 1234);
    store.SetInt("levelUnlock", 2);
}

void WriteDefaults(Store& store) {
    store.SetInt("Coins", 25);
    store.SetInt("levelUnlock", 1);
}

StoreOptions Patience(std::chrono::milliseconds patience) {
    StoreOptions options;
    options.openPatience = patience;
    return options;
}

constexpr std::chrono::milliseconds kLongPatience{5000};
constexpr std::chrono::milliseconds kShortPatience{300};
// Longer than SQLite waits on a busy file by itself, so only trying again gets in.
constexpr auto kFreedAfter = std::chrono::milliseconds{600};

TEST_P(StoreUnwritable, RunsFromMemoryAndNeverWritesTheFile) {
    const UnwritableCase& param = GetParam();
    const fs::path path = dir_ / "data" / "save.db";
    SaveProgress(path);
    param.block(dir_);
    if (HasFatalFailure()) return;

    const ChildOutcome outcome = RunInChild([&]() -> std::string {
        if (param.asUnprivileged && !DropRoot()) return "skip: cannot switch to an unprivileged user";
        ChildChecks check;
        Log::Clear();
        Store store(path, Patience(kShortPatience));
        check.Expect(LogLinesWith(path.string()).size() == 1, "one log line when the file cannot be opened");
        check.Expect(LogLinesWith("not being saved").size() == 1, "the line says the run is not saved");
        check.Expect(store.OpenFailed() && !store.LockedByAnother(), "failed to open, not held by a game");
        check.Expect(!store.HasKey("Coins"), "nothing could be loaded");
        WriteDefaults(store);
        store.SetString("new", "three");
        check.Expect(store.GetInt("Coins") == 25 && store.GetString("new") == "three", "values readable");
        for (int attempt = 0; attempt < 3; ++attempt) check.Expect(!store.Flush(), "flush fails while blocked");
        check.Expect(!store.WrittenSinceFlushAttempt(), "a failed attempt still counts as an attempt");

        param.unblock(dir_);
        store.SetInt("Coins", 26);
        check.Expect(!store.Flush(), "the file is left alone once writable too");
        check.Expect(!store.HasPending(), "nothing is kept for a file this run never writes");
        check.Expect(store.GetInt("Coins") == 26, "the run plays on from memory");
        check.Expect(LogLinesWith(path.string()).size() == 1, "failed flushes add no log line");
        return check.Report();
    });
    if (outcome.report.starts_with("skip:")) GTEST_SKIP() << outcome.report;
    ASSERT_TRUE(outcome.exitedCleanly);
    EXPECT_EQ(outcome.report, "");

    Store reopened(path);
    EXPECT_EQ(reopened.GetInt("Coins"), 1234);
    EXPECT_EQ(reopened.GetInt("levelUnlock"), 2);
    EXPECT_FALSE(reopened.HasKey("new"));
}

TEST_P(StoreUnwritable, OpensWhenWritableWithinItsPatience) {
    const UnwritableCase& param = GetParam();
    const fs::path path = dir_ / "data" / "save.db";
    SaveProgress(path);
    param.block(dir_);
    if (HasFatalFailure()) return;

    const ChildOutcome outcome = RunInChild([&]() -> std::string {
        if (param.asUnprivileged && !DropRoot()) return "skip: cannot switch to an unprivileged user";
        ChildChecks check;
        std::thread freeing([&] {
            std::this_thread::sleep_for(kFreedAfter);
            param.unblock(dir_);
        });
        Store store(path, Patience(kLongPatience));
        freeing.join();
        check.Expect(!store.OpenFailed(), "opened once writable");
        check.Expect(store.GetInt("Coins") == 1234 && store.GetInt("levelUnlock") == 2, "the saved values load");
        store.SetInt("Coins", 1300);
        check.Expect(store.Flush(), "and saves");
        return check.Report();
    });
    if (outcome.report.starts_with("skip:")) GTEST_SKIP() << outcome.report;
    ASSERT_TRUE(outcome.exitedCleanly);
    EXPECT_EQ(outcome.report, "");

    Store reopened(path);
    EXPECT_EQ(reopened.GetInt("Coins"), 1300);
    EXPECT_EQ(reopened.GetInt("levelUnlock"), 2);
}

INSTANTIATE_TEST_SUITE_P(
    Folders, StoreUnwritable,
    ::testing::Values(UnwritableCase{"ReadOnlyFolder", true,
                                     [](const fs::path& dir) {
                                         GiveToUnprivileged(dir / "data");
                                         fs::permissions(dir / "data", static_cast<fs::perms>(0555));
                                     },
                                     [](const fs::path& dir) {
                                         fs::permissions(dir / "data", static_cast<fs::perms>(0755));
                                     }},
                      UnwritableCase{"FolderReplacedByAFile", false,
                                     [](const fs::path& dir) {
                                         fs::rename(dir / "data", dir / "data-away");
                                         WriteBytes(dir / "data", "not a folder");
                                     },
                                     [](const fs::path& dir) {
                                         fs::remove(dir / "data");
                                         fs::rename(dir / "data-away", dir / "data");
                                     }}),
    [](const ::testing::TestParamInfo<UnwritableCase>& info) { return std::string(info.param.name); });

using testsupport::HoldingChild;

// Something else holding the store's file while this run starts, until `held` returns.
struct HoldCase {
    const char* name;
    bool isAnotherGame;
    std::function<std::string(const fs::path& path, const std::function<void()>& held)> hold;
};

void PrintTo(const HoldCase& c, std::ostream* out) { *out << c.name; }

std::string HoldAsAGame(const fs::path& path, const std::function<void()>& held) {
    ChildChecks check;
    Store store(path);
    check.Expect(!store.OpenFailed() && store.GetInt("Coins") == 1234, "the first game plays on the saved values");
    held();
    // The second run did not get in the first one's way.
    store.SetInt("first.after", 1);
    check.Expect(store.Flush(), "the first game still saves");
    return check.Report();
}

// A tool (a backup, a sync client) with the database locked for itself.
std::string HoldWithAnExclusiveLock(const fs::path& path, const std::function<void()>& held) {
    sqlite3* db = nullptr;
    std::string report;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK ||
        sqlite3_exec(db, "PRAGMA locking_mode=EXCLUSIVE; BEGIN; UPDATE kv SET value = value; COMMIT;", nullptr, nullptr,
                     nullptr) != SQLITE_OK)
        report = std::string("cannot lock the file: ") + sqlite3_errmsg(db);
    held();
    sqlite3_close(db);
    return report;
}

class StoreHeld : public StoreTest, public ::testing::WithParamInterface<HoldCase> {};

TEST_P(StoreHeld, OpensWhenLetGoWithinItsPatience) {
    const fs::path path = dir_ / "save.db";
    SaveProgress(path);
    HoldingChild holder([&](const auto& held) { return GetParam().hold(path, held); },
                        static_cast<int>(kFreedAfter.count()));
    ASSERT_TRUE(holder.holding()) << holder.Release();

    Store store(path, Patience(kLongPatience));
    EXPECT_FALSE(store.OpenFailed());
    EXPECT_FALSE(store.LockedByAnother());
    EXPECT_EQ(store.GetInt("Coins"), 1234);
    EXPECT_EQ(store.GetInt("levelUnlock"), 2);
    store.SetInt("Coins", 1300);
    EXPECT_TRUE(store.Flush());
    EXPECT_EQ(holder.Release(), "");
}

TEST_P(StoreHeld, HeldPastItsPatienceTheRunNeverWritesTheFile) {
    const fs::path path = dir_ / "save.db";
    SaveProgress(path);
    {
        HoldingChild holder([&](const auto& held) { return GetParam().hold(path, held); });
        ASSERT_TRUE(holder.holding()) << holder.Release();

        Store store(path, Patience(kShortPatience));
        EXPECT_TRUE(store.OpenFailed());
        EXPECT_EQ(store.LockedByAnother(), GetParam().isAnotherGame);
        EXPECT_FALSE(store.HasKey("Coins"));
        const std::vector<std::string> lines = LogLinesWith("not being saved");
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find(path.string()), std::string::npos) << lines[0];

        // The main menu's progress record saves what it read: the defaults.
        WriteDefaults(store);
        EXPECT_FALSE(store.Flush());
        EXPECT_EQ(holder.Release(), "");
        // The file is free now, and the run still keeps out of it.
        store.SetInt("Coins", 26);
        EXPECT_FALSE(store.Flush());
        EXPECT_EQ(LogLinesWith("store:").size(), 1u);
    }
    Store reopened(path);
    EXPECT_EQ(reopened.GetInt("Coins"), 1234);
    EXPECT_EQ(reopened.GetInt("levelUnlock"), 2);
    EXPECT_EQ(reopened.GetInt("first.after"), GetParam().isAnotherGame ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Holders, StoreHeld,
                         ::testing::Values(HoldCase{"AnotherGame", true, HoldAsAGame},
                                           HoldCase{"ToolWithAnExclusiveLock", false, HoldWithAnExclusiveLock}),
                         [](const ::testing::TestParamInfo<HoldCase>& info) { return std::string(info.param.name); });

// One game process per store, but the stores of one process share it: the driver's restart makes a new
// engine on the same file, and tests open a second store beside the first.
TEST_F(StoreTest, TheLockIsTheProcesssAndGoesWithItsLastStore) {
    const fs::path path = dir_ / "save.db";
    SaveProgress(path);
    {
        HoldingChild game([&](const auto& held) {
            ChildChecks check;
            Store first(path);
            {
                Store beside(path);
                check.Expect(!beside.OpenFailed() && beside.GetInt("Coins") == 1234,
                             "a second store of the process opens beside the first");
            }
            held();
            return check.Report();
        });
        ASSERT_TRUE(game.holding()) << game.Release();
        Store second(path, Patience(std::chrono::milliseconds{0}));
        EXPECT_TRUE(second.LockedByAnother()) << "the store beside the first took the lock with it";
        EXPECT_EQ(game.Release(), "");
    }
    // Restarts: each store goes before the next one on the file is made, in this process.
    for (int run = 0; run < 2; ++run) {
        Store restarted(path, Patience(std::chrono::milliseconds{0}));
        EXPECT_FALSE(restarted.LockedByAnother()) << "run " << run;
        restarted.SetInt("Coins", 1300 + run);
        EXPECT_TRUE(restarted.Flush());
    }
    EXPECT_EQ(Store(path).GetInt("Coins"), 1301);
}

std::uintmax_t SizeOr0(const fs::path& path) {
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(path, ec);
    return ec ? 0 : size;
}

constexpr int kBigKeys = 2000;

std::string BigValue(int i) { return std::string(300, static_cast<char>('a' + i % 26)); }

TEST_F(StoreTest, FullDiskKeepsChangesPendingUntilThereIsRoom) {
    const fs::path path = dir_ / "save.db";
    const ChildOutcome outcome = RunInChild([&]() -> std::string {
        ChildChecks check;
        // Writing past the size limit fails with EFBIG instead of killing the process.
        signal(SIGXFSZ, SIG_IGN);
        Store store(path);
        store.SetString("seed", "planted");
        check.Expect(store.Flush(), "the first flush has room");

        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        rlimit full = limit;
        full.rlim_cur = std::max({SizeOr0(path), SizeOr0(path.string() + "-wal"), SizeOr0(path.string() + "-shm")});
        check.Expect(setrlimit(RLIMIT_FSIZE, &full) == 0, "lowering the file size limit");

        for (int i = 0; i < kBigKeys; ++i) store.SetString("big" + std::to_string(i), BigValue(i));
        Log::Clear();
        check.Expect(!store.Flush(), "a flush that must grow the file fails");
        check.Expect(!store.Flush(), "and fails again");
        check.Expect(LogLinesWith("store:").size() == 1, "one log line for the run of failures");
        check.Expect(store.HasPending(), "changes stay pending");
        check.Expect(store.GetString("big7") == BigValue(7), "values stay readable");

        full.rlim_cur = limit.rlim_max;
        check.Expect(setrlimit(RLIMIT_FSIZE, &full) == 0, "raising the file size limit");
        check.Expect(store.Flush(), "flush succeeds once there is room");
        check.Expect(!store.HasPending(), "nothing pending after it");
        return check.Report();
    });
    ASSERT_TRUE(outcome.exitedCleanly);
    EXPECT_EQ(outcome.report, "");

    Store reopened(path);
    EXPECT_EQ(reopened.GetString("seed"), "planted");
    for (int i = 0; i < kBigKeys; ++i) ASSERT_EQ(reopened.GetString("big" + std::to_string(i)), BigValue(i)) << i;
    EXPECT_TRUE(LogLinesWith("aside").empty());
}

// A disk with little room for SQLite's files: a write that grows a file spends room, a truncation or a
// deletion gives it back, and a write that does not fit fails as on a full disk.
class LimitedDisk : public VfsHooks {
public:
    std::optional<sqlite3_int64> room;  // no limit while empty

    int Write(sqlite3_file* real, int size, sqlite3_int64 offset) override {
        if (!room) return SQLITE_OK;
        const sqlite3_int64 growth = std::max<sqlite3_int64>(0, offset + size - SizeOf(real));
        if (growth > *room) return SQLITE_FULL;
        *room -= growth;
        return SQLITE_OK;
    }
    void Truncate(sqlite3_file* real, sqlite3_int64 size) override {
        if (room) *room += std::max<sqlite3_int64>(0, SizeOf(real) - size);
    }
    void Delete(const char* name) override {
        if (room) *room += static_cast<sqlite3_int64>(SizeOr0(name));
    }

private:
    static sqlite3_int64 SizeOf(sqlite3_file* real) {
        sqlite3_int64 size = 0;
        real->pMethods->xFileSize(real, &size);
        return size;
    }
};

// The disk fills mid-run; the player frees some room and plays on without saving anything new: the frame
// after that saves what waited, not some later write (or none, at exit, with the disk full again).
TEST_F(StoreTest, FullDiskSavesAtTheFirstFrameWithRoom) {
    LimitedDisk disk;
    WrappedVfs vfs(disk);
    const fs::path path = dir_ / "save.db";
    EngineOptions options;
    options.storePath = path;
    Engine engine(std::move(options));
    Store& store = engine.store();
    store.SetInt("Coins", 1);
    engine.Frame(1.0 / 60);
    ASSERT_FALSE(store.HasPending());

    disk.room = 0;
    for (int i = 0; i < kBigKeys; ++i) store.SetString("big" + std::to_string(i), BigValue(i));
    for (int frame = 0; frame < 5; ++frame) engine.Frame(1.0 / 60);
    EXPECT_TRUE(store.HasPending());
    EXPECT_EQ(store.GetString("big7"), BigValue(7));

    disk.room.reset();
    engine.Frame(1.0 / 60);
    EXPECT_FALSE(store.HasPending()) << "the first frame with room saves what waited";
    EXPECT_EQ(LogLinesWith("cannot save").size(), 1u);
    EXPECT_EQ(LogLinesWith("works again").size(), 1u);
    Store other(path);  // what a run after this one would find
    for (int i = 0; i < kBigKeys; ++i) ASSERT_EQ(other.GetString("big" + std::to_string(i)), BigValue(i)) << i;
}

// The disk is full, but most of what fills it is the store's own log, left long by a build that folded it
// back only every 1000 pages: folding it back and cutting it frees the room the save needs.
TEST_F(StoreTest, FullDiskWithTheLogHoldingTheRoomSavesByFoldingItBack) {
    const fs::path path = dir_ / "save.db";
    const std::string wal = path.string() + "-wal";
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        std::string sql = "PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0;"
                          "CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID;"
                          "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 199) "
                          "INSERT INTO kv SELECT 'k' || i, printf('%03d%.200c', 0, 'x') FROM n;"
                          "PRAGMA wal_checkpoint(TRUNCATE);";
        // Values of the same size: the file already has every page that the log holds versions of.
        for (int round = 1; round <= 100; ++round)
            sql += "UPDATE kv SET value = printf('%03d%.200c', " + std::to_string(round) + ", 'x');";
        ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        sqlite3_close(db);
    }
    ASSERT_GT(SizeOr0(wal), 1024u * 1024u);

    LimitedDisk disk;
    WrappedVfs vfs(disk);
    {
        Store store(path);
        ASSERT_EQ(store.GetString("k5").substr(0, 3), "100");
        disk.room = 0;
        store.SetInt("Coins", 1234);
        EXPECT_TRUE(store.Flush());
        EXPECT_LT(SizeOr0(wal), 1024u * 1024u);
        EXPECT_TRUE(LogLinesWith("cannot save").empty());
    }
    disk.room.reset();
    Store reopened(path);
    EXPECT_EQ(reopened.GetInt("Coins"), 1234);
    EXPECT_EQ(reopened.GetString("k199").substr(0, 3), "100");
}

// Many frames of saves: the log is folded back and cut well before the thousand pages SQLite would let
// it reach, so it never holds much of the disk.
TEST_F(StoreTest, TheLogStaysSmallInPlay) {
    const fs::path path = dir_ / "save.db";
    Store store(path);
    std::uintmax_t largest = 0;
    for (int frame = 0; frame < 400; ++frame) {
        for (int j = 0; j < 50; ++j)
            store.SetString("k" + std::to_string(j * 37), std::string(200, static_cast<char>('a' + (frame + j) % 26)));
        ASSERT_TRUE(store.Flush());
        largest = std::max(largest, SizeOr0(path.string() + "-wal"));
    }
    EXPECT_LE(largest, 1024u * 1024u);
}

}  // namespace
}  // namespace drev::storetest
