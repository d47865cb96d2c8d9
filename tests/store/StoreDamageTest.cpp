#include <sqlite3.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "StoreTestSupport.h"
#include "engine/core/Log.h"

namespace drev::storetest {
namespace {

constexpr int kFilledKeys = 2000;

// A real save spanning many pages, closed cleanly so everything sits in the main file.
void FillWithRows(const fs::path& path) {
    Store store(path);
    for (int i = 0; i < kFilledKeys; ++i) store.SetString("k" + std::to_string(i), std::string(200, 'a' + i % 26));
    ASSERT_TRUE(store.Flush());
}

std::uint32_t ReadBigEndian32(const std::string& bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

void OverwriteRange(const fs::path& path, std::size_t from, std::size_t count) {
    std::string bytes = ReadBytes(path);
    ASSERT_GT(bytes.size(), from + count);
    bytes.replace(from, count, RandomBytes(count, 7));
    WriteBytes(path, bytes);
}

// The rows still read back, but the list of free pages is broken: the next write that needs a page would
// fail, flush after flush. Only a check of the whole file notices.
void DamageFreeList(const fs::path& path) {
    FillWithRows(path);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "DELETE FROM kv WHERE key >= 'k5'", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);  // checkpoints, so the free pages are listed in the main file

    const std::string bytes = ReadBytes(path);
    const std::uint32_t pageSize = ReadBigEndian32(bytes, 16) >> 16;
    const std::uint32_t firstTrunk = ReadBigEndian32(bytes, 32);
    ASSERT_GT(firstTrunk, 1u);
    ASSERT_GT(ReadBigEndian32(bytes, 36), 0u);  // free page count
    OverwriteRange(path, std::size_t{firstTrunk - 1} * pageSize, pageSize);
}

// A damaged save with the log of a session that crashed beside it. The log belongs to the damaged file:
// it must move with it, and left in place it would be replayed into the fresh file.
void TruncatedWithCrashLogBeside(const fs::path& path) {
    FillWithRows(path);
    const fs::path crashLog = path.parent_path() / "crash.wal";
    {
        Store store(path);
        for (int i = 0; i < 20; ++i) store.SetString("k" + std::to_string(i), std::string(200, 'z'));
        ASSERT_TRUE(store.Flush());
        fs::copy_file(path.string() + "-wal", crashLog);
    }
    // Only a few pages short: cut deeper and SQLite would refuse to checkpoint into it anyway.
    fs::resize_file(path, fs::file_size(path) - 3 * 4096);
    fs::rename(crashLog, path.string() + "-wal");
}

constexpr const char* kOurTable = "CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID";

// Runs `sql` on the file in WAL mode, as the game keeps it, and closes it (the log folded back in).
void Exec(const fs::path& path, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    const int rc = sqlite3_exec(db, ("PRAGMA journal_mode=WAL;" + sql).c_str(), nullptr, nullptr, nullptr);
    EXPECT_EQ(rc, SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// The player's progress and pages of other keys, as the rows of a VALUES list.
std::string ProgressRows() {
    std::string rows = "('Coins', 1234), ('levelUnlock', 2)";
    for (int i = 0; i < kFilledKeys; ++i)
        rows += ", ('k" + std::to_string(i) + "', '" + std::string(200, static_cast<char>('a' + i % 26)) + "')";
    return rows;
}

// The rows are stored in descending key order, then the table is declared ascending, as ours is: quick_check
// passes it, and a save looks its key up in the wrong place and adds a second row.
void RowsOutOfKeyOrder(const fs::path& path) {
    Exec(path, "CREATE TABLE kv(key TEXT PRIMARY KEY DESC NOT NULL, value NOT NULL) WITHOUT ROWID;"
               "INSERT INTO kv VALUES " +
                   ProgressRows() +
                   ";"
                   "PRAGMA writable_schema=ON; UPDATE sqlite_master SET sql = '" +
                   std::string(kOurTable) + "' WHERE name = 'kv'; PRAGMA writable_schema=OFF;");
}

// Something else's trigger that drops every save without a word.
void TriggerIgnoringSaves(const fs::path& path) {
    Exec(path, std::string(kOurTable) + "; INSERT INTO kv VALUES " + ProgressRows() + ";" +
                   "CREATE TRIGGER keep_old BEFORE UPDATE ON kv BEGIN SELECT RAISE(IGNORE); END;"
                   "CREATE TRIGGER keep_out BEFORE INSERT ON kv BEGIN SELECT RAISE(IGNORE); END;");
}

void IndexTheGameDidNotMake(const fs::path& path) {
    Exec(path, std::string(kOurTable) + "; INSERT INTO kv VALUES " + ProgressRows() + ";" +
                   "CREATE INDEX by_value ON kv(value);");
}

// Tables that refuse some of the game's rows, only found when a save tries.
void CheckRefusingText(const fs::path& path) {
    Exec(path, "CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, value NOT NULL CHECK (typeof(value) = 'integer'))"
               " WITHOUT ROWID; INSERT INTO kv VALUES ('Coins', 1234), ('levelUnlock', 2);");
}

void ColumnOfAnotherTool(const fs::path& path) {
    Exec(path, "CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, value NOT NULL, owner TEXT NOT NULL) WITHOUT ROWID;"
               "INSERT INTO kv SELECT column1, column2, 'sync tool' FROM (VALUES " +
                   ProgressRows() + ");");
}

struct DamageCase {
    const char* name;
    std::function<void(const fs::path&)> damage;
};

// Files beside the save that the store moved aside (their -wal/-shm companions not counted).
std::vector<fs::path> MovedAside(const fs::path& path) {
    std::vector<fs::path> moved;
    const std::string prefix = path.filename().string() + ".damaged-";
    for (const auto& entry : fs::directory_iterator(path.parent_path())) {
        const std::string name = entry.path().filename().string();
        const bool side = name.ends_with("-wal") || name.ends_with("-shm") || name.ends_with("-journal");
        if (name.starts_with(prefix) && !side) moved.push_back(entry.path());
    }
    return moved;
}

void PrintTo(const DamageCase& c, std::ostream* out) { *out << c.name; }

class StoreDamage : public StoreTest, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(StoreDamage, MovesTheFileAsideAndStartsEmpty) {
    const fs::path path = dir_ / "save.db";
    GetParam().damage(path);
    if (HasFatalFailure()) return;
    const std::string damagedBytes = ReadBytes(path);
    std::vector<std::pair<std::string, std::string>> sideFiles;  // suffix, bytes
    for (const char* suffix : {"-wal", "-shm", "-journal"})
        if (fs::exists(path.string() + suffix)) sideFiles.emplace_back(suffix, ReadBytes(path.string() + suffix));
    Log::Clear();

    {
        Store store(path);
        EXPECT_FALSE(store.HasKey("k0"));
        EXPECT_FALSE(store.HasKey("k" + std::to_string(kFilledKeys - 1)));

        const std::vector<fs::path> moved = MovedAside(path);
        ASSERT_EQ(moved.size(), 1u);
        EXPECT_EQ(ReadBytes(moved[0]), damagedBytes);
        for (const auto& [suffix, bytes] : sideFiles)
            EXPECT_EQ(ReadBytes(moved[0].string() + suffix), bytes) << suffix << " moved along with the file";
        const std::vector<std::string> lines = LogLinesWith("aside");
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find(path.string()), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find(moved[0].string()), std::string::npos) << lines[0];

        store.SetInt("after", 1);
        EXPECT_TRUE(store.Flush());
    }
    Store reopened(path);
    EXPECT_EQ(reopened.GetInt("after"), 1);
    EXPECT_EQ(MovedAside(path).size(), 1u);
    EXPECT_EQ(LogLinesWith("aside").size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Files, StoreDamage,
    ::testing::Values(DamageCase{"GarbageBytes", [](const fs::path& p) { WriteBytes(p, RandomBytes(64 * 1024, 1)); }},
                      DamageCase{"TruncatedToOneAndAHalfPages",
                                 [](const fs::path& p) {
                                     FillWithRows(p);
                                     fs::resize_file(p, 6 * 1024);
                                 }},
                      DamageCase{"TruncatedToHalf",
                                 [](const fs::path& p) {
                                     FillWithRows(p);
                                     fs::resize_file(p, fs::file_size(p) / 2);
                                 }},
                      DamageCase{"PagesOverwrittenInTheMiddle",
                                 [](const fs::path& p) {
                                     FillWithRows(p);
                                     OverwriteRange(p, 4096 * 8, 4096 * 3);
                                 }},
                      DamageCase{"FreeListBroken", DamageFreeList},
                      DamageCase{"TruncatedWithCrashLogBeside", TruncatedWithCrashLogBeside},
                      DamageCase{"RowsOutOfKeyOrder", RowsOutOfKeyOrder},
                      DamageCase{"TriggerIgnoringSaves", TriggerIgnoringSaves},
                      DamageCase{"IndexTheGameDidNotMake", IndexTheGameDidNotMake}),
    [](const ::testing::TestParamInfo<DamageCase>& info) { return std::string(info.param.name); });

struct RefusingCase {
    const char* name;
    std::function<void(const fs::path&)> make;
    // Found only when a save is refused, after the file's values were loaded: the fresh file gets them.
    bool foundAtSave;
};

void PrintTo(const RefusingCase& c, std::ostream* out) { *out << c.name; }

class StoreLosingSaves : public StoreTest, public ::testing::WithParamInterface<RefusingCase> {};

// Each of these files kept today's save from reaching the next run, while the store said nothing or
// failed every flush.
TEST_P(StoreLosingSaves, ASaveIsThereOnTheNextRun) {
    const fs::path path = dir_ / "save.db";
    GetParam().make(path);
    if (HasFatalFailure()) return;
    {
        Store store(path);
        EXPECT_EQ(store.GetInt("levelUnlock"), GetParam().foundAtSave ? 2 : 0);
        store.SetInt("Coins", 30);
        store.SetString("name", "Ilse");
        EXPECT_TRUE(store.Flush());
        store.SetInt("Coins", 31);
        EXPECT_TRUE(store.Flush());
    }
    Store reopened(path);
    EXPECT_EQ(reopened.GetInt("Coins"), 31);
    EXPECT_EQ(reopened.GetString("name"), "Ilse");
    EXPECT_EQ(reopened.GetInt("levelUnlock"), GetParam().foundAtSave ? 2 : 0);
    EXPECT_EQ(MovedAside(path).size(), 1u);
    EXPECT_EQ(LogLinesWith("aside").size(), 1u);
    EXPECT_TRUE(LogLinesWith("cannot save").empty());
}

INSTANTIATE_TEST_SUITE_P(Files, StoreLosingSaves,
                         ::testing::Values(RefusingCase{"RowsOutOfKeyOrder", RowsOutOfKeyOrder, false},
                                           RefusingCase{"TriggerIgnoringSaves", TriggerIgnoringSaves, false},
                                           RefusingCase{"CheckRefusingText", CheckRefusingText, true},
                                           RefusingCase{"ColumnOfAnotherTool", ColumnOfAnotherTool, true}),
                         [](const ::testing::TestParamInfo<RefusingCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(StoreTest, SecondDamagedFileGetsItsOwnName) {
    const fs::path path = dir_ / "save.db";
    for (unsigned round = 0; round < 2; ++round) {
        WriteBytes(path, RandomBytes(8192, round + 10));
        Store store(path);
    }
    std::vector<std::string> moved;
    for (const fs::path& file : MovedAside(path)) moved.push_back(ReadBytes(file));
    ASSERT_EQ(moved.size(), 2u);  // within one second the counter keeps them apart
    EXPECT_NE(moved[0], moved[1]);
    EXPECT_EQ(LogLinesWith("aside").size(), 2u);
}

TEST_F(StoreTest, EmptyFileIsANewStoreNotDamage) {
    const fs::path path = dir_ / "save.db";
    WriteBytes(path, "");
    {
        Store store(path);
        store.SetInt("coins", 4);
    }
    Store store(path);
    EXPECT_EQ(store.GetInt("coins"), 4);
    EXPECT_TRUE(LogLinesWith("aside").empty());
}

TEST_F(StoreTest, MissingFolderIsCreated) {
    const fs::path path = dir_ / "profiles" / "first" / "save.db";
    {
        Store store(path);
        store.SetInt("coins", 4);
        EXPECT_TRUE(store.Flush());
    }
    EXPECT_TRUE(fs::exists(path));
    EXPECT_EQ(Store(path).GetInt("coins"), 4);
    EXPECT_TRUE(Log::Lines().empty());
}

}  // namespace
}  // namespace drev::storetest
