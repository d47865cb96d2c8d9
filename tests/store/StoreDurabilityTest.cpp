#include <sqlite3.h>

#include <string>

#include "StoreTestSupport.h"

namespace drev::storetest {
namespace {

// A pass-through file system for SQLite that counts what reaches the files: how often they are synced
// and how many calls touch them at all. Installed as the default while a test runs.
class CountingVfs {
  public:
    static inline int syncs = 0;
    static inline int touches = 0;

    static void Install() {
        base_ = sqlite3_vfs_find(nullptr);
        vfs_ = sqlite3_vfs{};
        vfs_.iVersion = 2;
        vfs_.szOsFile = static_cast<int>(sizeof(File)) + base_->szOsFile;
        vfs_.mxPathname = base_->mxPathname;
        vfs_.zName = "drev-counting";
        vfs_.xOpen = &Open;
        vfs_.xDelete = [](sqlite3_vfs*, const char* name, int syncDir) {
            return base_->xDelete(base_, name, syncDir);
        };
        vfs_.xAccess = [](sqlite3_vfs*, const char* name, int flags, int* out) {
            return base_->xAccess(base_, name, flags, out);
        };
        vfs_.xFullPathname = [](sqlite3_vfs*, const char* name, int size, char* out) {
            return base_->xFullPathname(base_, name, size, out);
        };
        vfs_.xRandomness = [](sqlite3_vfs*, int size, char* out) {
            return base_->xRandomness(base_, size, out);
        };
        vfs_.xSleep = [](sqlite3_vfs*, int micros) { return base_->xSleep(base_, micros); };
        vfs_.xCurrentTime = [](sqlite3_vfs*, double* out) { return base_->xCurrentTime(base_, out); };
        vfs_.xGetLastError = [](sqlite3_vfs*, int size, char* out) {
            return base_->xGetLastError(base_, size, out);
        };
        vfs_.xCurrentTimeInt64 = [](sqlite3_vfs*, sqlite3_int64* out) {
            return base_->xCurrentTimeInt64(base_, out);
        };
        sqlite3_vfs_register(&vfs_, 1);
    }

    static void Remove() {
        sqlite3_vfs_register(base_, 1);
        sqlite3_vfs_unregister(&vfs_);
    }

  private:
    struct File {
        sqlite3_file head;
        sqlite3_file* real;
    };

    static sqlite3_file* Real(sqlite3_file* file) { return reinterpret_cast<File*>(file)->real; }

    static int Open(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags) {
        auto* wrapper = reinterpret_cast<File*>(file);
        wrapper->real = reinterpret_cast<sqlite3_file*>(wrapper + 1);
        const int rc = base_->xOpen(base_, name, wrapper->real, flags, outFlags);
        wrapper->head.pMethods = wrapper->real->pMethods ? &kMethods : nullptr;
        return rc;
    }

    static inline const sqlite3_io_methods kMethods = {
        2,
        [](sqlite3_file* f) { return Real(f)->pMethods->xClose(Real(f)); },
        [](sqlite3_file* f, void* out, int size, sqlite3_int64 offset) {
            ++touches;
            return Real(f)->pMethods->xRead(Real(f), out, size, offset);
        },
        [](sqlite3_file* f, const void* in, int size, sqlite3_int64 offset) {
            ++touches;
            return Real(f)->pMethods->xWrite(Real(f), in, size, offset);
        },
        [](sqlite3_file* f, sqlite3_int64 size) {
            ++touches;
            return Real(f)->pMethods->xTruncate(Real(f), size);
        },
        [](sqlite3_file* f, int flags) {
            ++touches;
            ++syncs;
            return Real(f)->pMethods->xSync(Real(f), flags);
        },
        [](sqlite3_file* f, sqlite3_int64* size) {
            ++touches;
            return Real(f)->pMethods->xFileSize(Real(f), size);
        },
        [](sqlite3_file* f, int level) {
            ++touches;
            return Real(f)->pMethods->xLock(Real(f), level);
        },
        [](sqlite3_file* f, int level) {
            ++touches;
            return Real(f)->pMethods->xUnlock(Real(f), level);
        },
        [](sqlite3_file* f, int* out) {
            ++touches;
            return Real(f)->pMethods->xCheckReservedLock(Real(f), out);
        },
        [](sqlite3_file* f, int op, void* arg) { return Real(f)->pMethods->xFileControl(Real(f), op, arg); },
        [](sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); },
        [](sqlite3_file* f) { return Real(f)->pMethods->xDeviceCharacteristics(Real(f)); },
        [](sqlite3_file* f, int region, int size, int extend, void volatile** out) {
            ++touches;
            return Real(f)->pMethods->xShmMap(Real(f), region, size, extend, out);
        },
        [](sqlite3_file* f, int offset, int count, int flags) {
            ++touches;
            return Real(f)->pMethods->xShmLock(Real(f), offset, count, flags);
        },
        [](sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); },
        [](sqlite3_file* f, int deleteFlag) { return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag); },
        nullptr,
        nullptr,
    };

    static inline sqlite3_vfs* base_ = nullptr;
    static inline sqlite3_vfs vfs_{};
};

class StoreDurability : public StoreTest, public ::testing::WithParamInterface<StoreSync> {
  protected:
    void SetUp() override {
        StoreTest::SetUp();
        CountingVfs::Install();
    }
    void TearDown() override {
        CountingVfs::Remove();
        StoreTest::TearDown();
    }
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
    CountingVfs::syncs = 0;
    for (int i = 0; i < kCommits; ++i) {
        store.SetInt("coins", i + 1);
        ASSERT_TRUE(store.Flush());
    }
    if (GetParam() == StoreSync::Full)
        EXPECT_GE(CountingVfs::syncs, kCommits);
    else
        EXPECT_EQ(CountingVfs::syncs, 0);
}

TEST_P(StoreDurability, FlushWithNothingNewLeavesTheFilesAlone) {
    Store store(dir_ / "save.db", GetParam());
    store.SetInt("coins", 5);
    ASSERT_TRUE(store.Flush());

    CountingVfs::touches = 0;
    EXPECT_TRUE(store.Flush());
    store.SetInt("coins", 5);
    EXPECT_TRUE(store.Flush());
    EXPECT_EQ(CountingVfs::touches, 0);

    store.SetInt("coins", 6);
    EXPECT_TRUE(store.Flush());
    EXPECT_GT(CountingVfs::touches, 0);  // the counter does see a real commit
}

INSTANTIATE_TEST_SUITE_P(Sync, StoreDurability, ::testing::Values(StoreSync::Normal, StoreSync::Full),
                         [](const ::testing::TestParamInfo<StoreSync>& info) {
                             return std::string(info.param == StoreSync::Full ? "Full" : "Normal");
                         });

}  // namespace
}  // namespace drev::storetest
