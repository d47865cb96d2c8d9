#include <sys/mount.h>

#include <sched.h>
#include <sqlite3.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "StoreTestSupport.h"
#include "WrappedVfs.h"
#include "engine/core/Log.h"
#include "engine/loop/Engine.h"
#include "engine/store/PlayerPrefs.h"
#include "tests/support/HoldingChild.h"

namespace drev::storetest {
namespace {

using testsupport::HoldingChild;

void SaveProgress(const fs::path& path) {
    Store store(path);
    store.SetInt("Coins", 1234);
    store.SetInt("levelUnlock", 2);
}

StoreOptions NoPatience() {
    StoreOptions options;
    options.openPatience = std::chrono::milliseconds{0};
    return options;
}

// Another name that reaches the same file, made beside it.
struct NameCase {
    const char* name;
    std::function<fs::path(const fs::path& file)> make;
};

void PrintTo(const NameCase& c, std::ostream* out) { *out << c.name; }

class StoreOtherName : public StoreTest, public ::testing::WithParamInterface<NameCase> {};

// Before, the lock was taken by name: through a link two games played on one store, and the second one's
// saves replaced the first one's coins.
TEST_P(StoreOtherName, ASecondGameThroughIsRefused) {
    const fs::path file = dir_ / "data" / "save.db";
    SaveProgress(file);
    const fs::path other = GetParam().make(file);
    ASSERT_FALSE(other.empty());
    HoldingChild game([&](const auto& held) {
        ChildChecks check;
        Store first(file);
        check.Expect(!first.OpenFailed(), "the first game opens its store");
        held();
        first.SetInt("Coins", first.GetInt("Coins") + 10);
        check.Expect(first.Flush(), "the first game saves after the second tried");
        return check.Report();
    });
    ASSERT_TRUE(game.holding()) << game.Release();
    {
        Store second(other, NoPatience());
        EXPECT_TRUE(second.LockedByAnother()) << other;
        EXPECT_TRUE(second.OpenFailed());
        second.SetInt("Coins", 25);
        EXPECT_FALSE(second.Flush());
    }
    EXPECT_EQ(game.Release(), "");
    EXPECT_EQ(Store(file).GetInt("Coins"), 1244);
}

INSTANTIATE_TEST_SUITE_P(
    Names, StoreOtherName,
    ::testing::Values(NameCase{"SymbolicLink",
                               [](const fs::path& file) {
                                   const fs::path link = file.parent_path().parent_path() / "link.db";
                                   fs::create_symlink(file, link);
                                   return link;
                               }},
                      NameCase{"HardLink",
                               [](const fs::path& file) {
                                   const fs::path link = file.parent_path().parent_path() / "hard.db";
                                   fs::create_hard_link(file, link);
                                   return link;
                               }},
                      NameCase{"LinkedFolder",
                               [](const fs::path& file) {
                                   const fs::path alias = file.parent_path().parent_path() / "alias";
                                   fs::create_directory_symlink(file.parent_path(), alias);
                                   return alias / file.filename();
                               }},
                      NameCase{"RelativePath", [](const fs::path& file) { return fs::relative(file); }}),
    [](const ::testing::TestParamInfo<NameCase>& info) { return std::string(info.param.name); });

// The lock is on the file, so the fresh file that replaces a damaged one is locked as well.
TEST_F(StoreTest, TheFreshFileAfterDamageIsLockedToo) {
    const fs::path file = dir_ / "save.db";
    WriteBytes(file, RandomBytes(8192, 3));
    HoldingChild game([&](const auto& held) {
        ChildChecks check;
        Store first(file);
        first.SetInt("Coins", 5);
        check.Expect(first.Flush(), "the first game saves to its fresh file");
        held();
        return check.Report();
    });
    ASSERT_TRUE(game.holding()) << game.Release();
    Store second(file, NoPatience());
    EXPECT_TRUE(second.LockedByAnother());
    EXPECT_EQ(game.Release(), "");
}

// SQLite waiting for a lock: its busy handler sleeps between tries.
class Sleeps : public VfsHooks {
public:
    void Sleep(int) override { ++count; }
    int count = 0;
};

// A tool (a backup, the sqlite3 shell) in the middle of a write of its own, until `held` returns.
std::string HoldTheWriteLock(const fs::path& path, const std::function<void()>& held) {
    sqlite3* db = nullptr;
    std::string report;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK ||
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
        report = std::string("cannot take the write lock: ") + sqlite3_errmsg(db);
    held();
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return report;
}

// Before, every frame waited a quarter of a second for the lock while another program held it.
TEST_F(StoreTest, FramesNeverWaitForAnotherProgramsLock) {
    Sleeps sleeps;
    WrappedVfs vfs(sleeps);
    const fs::path path = dir_ / "save.db";
    SaveProgress(path);
    EngineOptions options;
    options.storePath = path;
    Engine engine(std::move(options));
    Store& store = engine.store();
    HoldingChild tool([&](const auto& held) { return HoldTheWriteLock(path, held); });
    ASSERT_TRUE(tool.holding()) << tool.Release();

    Log::Clear();
    sleeps.count = 0;
    store.SetInt("Coins", 1300);
    for (int frame = 0; frame < 5; ++frame) engine.Frame(1.0 / 60);
    PlayerPrefs::SetInt("levelUnlock", 3);
    PlayerPrefs::Save();  // the progress record's own save, made in a frame too
    EXPECT_EQ(sleeps.count, 0) << "a save waited for the lock";
    EXPECT_TRUE(store.HasPending());
    EXPECT_EQ(store.GetInt("Coins"), 1300);
    EXPECT_EQ(LogLinesWith("cannot save").size(), 1u);

    EXPECT_EQ(tool.Release(), "");
    engine.Frame(1.0 / 60);
    EXPECT_FALSE(store.HasPending()) << "the first frame after the lock goes saves what waited";
    EXPECT_EQ(LogLinesWith("works again").size(), 1u);
    Store other(path);
    EXPECT_EQ(other.GetInt("Coins"), 1300);
    EXPECT_EQ(other.GetInt("levelUnlock"), 3);
}

// The save at quit may wait, a bounded time: it saves when the lock goes within it, and otherwise says how
// many changes it leaves.
TEST_F(StoreTest, TheClosingSaveWaitsABoundedTime) {
    struct Case {
        const char* name;
        int releaseAfterMs;  // -1: held until the test lets go
        bool saves;
    };
    for (const Case& c : {Case{"let go within the patience", 400, true}, Case{"held past it", -1, false}}) {
        SCOPED_TRACE(c.name);
        Sleeps sleeps;
        WrappedVfs vfs(sleeps);
        const fs::path path = dir_ / (std::string(c.saves ? "saves" : "held") + ".db");
        SaveProgress(path);
        Log::Clear();
        HoldingChild tool([&](const auto& held) { return HoldTheWriteLock(path, held); }, c.releaseAfterMs);
        ASSERT_TRUE(tool.holding()) << tool.Release();
        {
            StoreOptions options;
            options.closingPatience = std::chrono::milliseconds(c.saves ? 5000 : 200);
            Store store(path, options);
            store.SetInt("Coins", 1300);
            store.SetString("name", "Ilse");
            EXPECT_FALSE(store.Flush()) << "a frame's save does not wait";
            sleeps.count = 0;
        }
        EXPECT_GT(sleeps.count, 0) << "the closing save waited";
        const std::vector<std::string> lines = LogLinesWith("unsaved");
        if (c.saves) {
            EXPECT_TRUE(lines.empty());
        } else {
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_EQ(lines[0], "store: closing " + path.string() + " with 2 unsaved changes");
        }
        EXPECT_EQ(tool.Release(), "");
        EXPECT_EQ(Store(path).GetInt("Coins"), c.saves ? 1300 : 1234);
    }
}

// Before, a read-only file system with no store on it yet was reported as a missing file.
TEST_F(StoreTest, AReadOnlyFileSystemIsNamedAsTheReason) {
    const fs::path mountPoint = dir_ / "ro";
    fs::create_directories(mountPoint);
    const ChildOutcome outcome = RunInChild([&]() -> std::string {
        // A mount of our own, seen by this child alone.
        const int flags = geteuid() == 0 ? CLONE_NEWNS : CLONE_NEWUSER | CLONE_NEWNS;
        if (unshare(flags) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            mount("drev-ro", mountPoint.c_str(), "tmpfs", MS_RDONLY, nullptr) != 0)
            return "skip: cannot mount a read-only file system here";
        ChildChecks check;
        for (const fs::path& path : {mountPoint / "save.db", mountPoint / "drevmark" / "save.db"}) {
            Log::Clear();
            Store store(path, NoPatience());
            const std::vector<std::string> lines = LogLinesWith("cannot open");
            check.Expect(store.OpenFailed(), path.string() + " opens");
            check.Expect(lines.size() == 1 && lines[0].find("Read-only file system") != std::string::npos,
                         path.string() + ": " + (lines.empty() ? "no line" : lines[0]));
        }
        return check.Report();
    });
    if (outcome.report.starts_with("skip:")) GTEST_SKIP() << outcome.report;
    ASSERT_TRUE(outcome.exitedCleanly);
    EXPECT_EQ(outcome.report, "");
}

}  // namespace
}  // namespace drev::storetest
