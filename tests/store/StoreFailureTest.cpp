#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <functional>
#include <string>

#include "StoreTestSupport.h"
#include "engine/core/Log.h"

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

void PrintTo(const UnwritableCase& c, std::ostream* out) {
    *out << c.name;
}

class StoreUnwritable : public StoreTest, public ::testing::WithParamInterface<UnwritableCase> {};

TEST_P(StoreUnwritable, RunsFromMemoryAndSavesOnceWritable) {
    const UnwritableCase& param = GetParam();
    const fs::path path = dir_ / "data" / "save.db";
    {
        Store seed(path);
        seed.SetInt("old", 1);
        seed.SetInt("shared", 1);
    }
    param.block(dir_);
    if (HasFatalFailure()) return;

    const ChildOutcome outcome = RunInChild([&]() -> std::string {
        if (param.asUnprivileged && !DropRoot()) return "skip: cannot switch to an unprivileged user";
        ChildChecks check;
        Log::Clear();
        Store store(path);
        check.Expect(LogLinesWith(path.string()).size() == 1, "one log line when the file cannot be opened");
        check.Expect(!store.HasKey("old"), "nothing could be loaded");
        store.SetInt("shared", 2);
        store.SetString("new", "three");
        check.Expect(store.GetInt("shared") == 2 && store.GetString("new") == "three", "values readable");
        for (int attempt = 0; attempt < 3; ++attempt)
            check.Expect(!store.Flush(), "flush fails while blocked");
        check.Expect(store.HasPending(), "changes stay pending");
        check.Expect(!store.WrittenSinceFlushAttempt(), "a failed attempt still counts as an attempt");
        check.Expect(LogLinesWith(path.string()).size() == 1, "failed flushes add no log line");

        param.unblock(dir_);
        check.Expect(store.Flush(), "flush succeeds once writable");
        check.Expect(!store.HasPending(), "nothing pending after the flush");
        check.Expect(store.GetInt("old") == 1, "the file's other values are loaded once it opens");
        check.Expect(store.GetInt("shared") == 2, "values set meanwhile win over the file's");
        return check.Report();
    });
    if (outcome.report.starts_with("skip:")) GTEST_SKIP() << outcome.report;
    ASSERT_TRUE(outcome.exitedCleanly);
    EXPECT_EQ(outcome.report, "");

    Store reopened(path);
    EXPECT_EQ(reopened.GetInt("old"), 1);
    EXPECT_EQ(reopened.GetInt("shared"), 2);
    EXPECT_EQ(reopened.GetString("new"), "three");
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

std::uintmax_t SizeOr0(const fs::path& path) {
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(path, ec);
    return ec ? 0 : size;
}

constexpr int kBigKeys = 2000;

std::string BigValue(int i) {
    return std::string(300, static_cast<char>('a' + i % 26));
}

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
        full.rlim_cur =
            std::max({SizeOr0(path), SizeOr0(path.string() + "-wal"), SizeOr0(path.string() + "-shm")});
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
    for (int i = 0; i < kBigKeys; ++i)
        ASSERT_EQ(reopened.GetString("big" + std::to_string(i)), BigValue(i)) << i;
    EXPECT_TRUE(LogLinesWith("aside").empty());
}

}  // namespace
}  // namespace drev::storetest
