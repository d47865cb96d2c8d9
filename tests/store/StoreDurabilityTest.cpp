/*
 * Measures how often a store syncs and touches its files, by counting the calls that SQLite makes
 * through a wrapped VFS. Each test first makes one commit to get the set-up traffic out of the
 * way, then zeroes a counter and looks only at what follows. Both tests run under
 * StoreSync::Normal and StoreSync::Full.
 */
#include <sqlite3.h>

#include <string>

#include "StoreTestSupport.h"
#include "WrappedVfs.h"

namespace drev::storetest {
namespace {

// Counts what reaches the store's files: how often they are synced and how many calls touch them at all.
class CountingHooks : public VfsHooks {
public:
    void Touch() override { ++touches; }
    void Sync() override { ++syncs; }
    int syncs = 0;
    int touches = 0;
};

class StoreDurability : public StoreTest, public ::testing::WithParamInterface<StoreSync> {
protected:
    CountingHooks counted_;
    // Declared after counted_ because it reports to it: members are destroyed in reverse order, so
    // the hooks outlive the VFS that calls them.
    WrappedVfs vfs_{counted_};
};

std::string JournalMode(const fs::path& path) {
    sqlite3* db = nullptr;
    std::string mode;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW)
            mode = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        sqlite3_finalize(stmt);
    }
    // Outside the if because a failed open can still hand back a handle that needs closing. The
    // statement is finalized first, or sqlite3_close would refuse with SQLITE_BUSY.
    sqlite3_close(db);
    return mode;
}

TEST_P(StoreDurability, CommitsSyncOnlyWhenAskedTo) {
    const fs::path path = dir_ / "save.db";
    Store store(path, GetParam());
    store.SetInt("warm up", 1);  // the log's first frames are synced in every mode
    ASSERT_TRUE(store.Flush());
    EXPECT_EQ(JournalMode(path), "wal");

    constexpr int kCommits = 5;
    counted_.syncs = 0;
    for (int i = 0; i < kCommits; ++i) {
        // A new value each round, 1 to 5, since setting an unchanged value would leave the flush
        // with nothing to commit.
        store.SetInt("coins", i + 1);
        ASSERT_TRUE(store.Flush());
    }
    // A lower bound for Full, as a commit may sync more than once. Zero can hold for Normal
    // because five tiny commits stay far from a checkpoint, which would sync.
    if (GetParam() == StoreSync::Full) EXPECT_GE(counted_.syncs, kCommits);
    else EXPECT_EQ(counted_.syncs, 0);
}

TEST_P(StoreDurability, FlushWithNothingNewLeavesTheFilesAlone) {
    Store store(dir_ / "save.db", GetParam());
    store.SetInt("coins", 5);
    ASSERT_TRUE(store.Flush());

    counted_.touches = 0;
    EXPECT_TRUE(store.Flush());
    store.SetInt("coins", 5);
    EXPECT_TRUE(store.Flush());
    EXPECT_EQ(counted_.touches, 0);

    store.SetInt("coins", 6);
    EXPECT_TRUE(store.Flush());
    EXPECT_GT(counted_.touches, 0);  // the counter does see a real commit
}

INSTANTIATE_TEST_SUITE_P(Sync, StoreDurability, ::testing::Values(StoreSync::Normal, StoreSync::Full),
                         [](const ::testing::TestParamInfo<StoreSync>& info) {
                             return std::string(info.param == StoreSync::Full ? "Full" : "Normal");
                         });

}  // namespace
}  // namespace drev::storetest
