#include <sqlite3.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "StoreTestSupport.h"
#include "engine/core/Log.h"

namespace drev::storetest {
namespace {

using namespace std::string_literals;

// The keys of the faults this file is about, among others of a game's store.
void SaveGame(const fs::path& path) {
    Store store(path);
    for (const char* key : {"level", "levelUnlock", "score", "control", "sword1Unlock"}) store.SetInt(key, 3);
    store.SetInt("rateUs", 4);
    store.SetInt("PolicyAgreed", 1);
    store.SetInt("PuechasedTruck3", 1);
    store.SetInt("Coins", 1234);
    store.SetString("player", "Ilse");
    ASSERT_TRUE(store.Flush());
}

void FlipBit(const fs::path& path, std::size_t at, int bit) {
    std::string bytes = ReadBytes(path);
    ASSERT_LT(at, bytes.size());
    bytes[at] = static_cast<char>(bytes[at] ^ (1 << bit));
    WriteBytes(path, bytes);
}

// Where `key` is stored in the first copy (copy 0) or the second (copy 1): each is a table on pages of its own,
// the first made first.
std::size_t KeyAt(const fs::path& path, const std::string& key, int copy) {
    const std::string bytes = ReadBytes(path);
    std::size_t at = bytes.find(key, 100);
    if (copy == 1 && at != std::string::npos) at = bytes.find(key, at + 1);
    return at;
}

struct RowFlip {
    const char* name;
    std::string key;
    bool inValue;             // the value's byte right after the key, else the key's second byte
    std::vector<int> copies;  // which copies are damaged
    bool keeps;               // the value survives
};

void PrintTo(const RowFlip& c, std::ostream* out) { *out << c.name; }

class StoreRowDamage : public StoreTest, public ::testing::WithParamInterface<RowFlip> {};

// A damaged copy of a row gives way to the other copy; a row damaged in both copies reads as its default,
// with a line naming its key. Either way the next run finds the file mended and says nothing.
TEST_P(StoreRowDamage, ADamagedCopyGivesWayToTheOther) {
    const RowFlip& c = GetParam();
    const fs::path path = dir_ / "save.db";
    SaveGame(path);
    if (HasFatalFailure()) return;
    const std::int32_t saved = Store(path).GetInt(c.key);
    for (int copy : c.copies) {
        const std::size_t at = KeyAt(path, c.key, copy);
        ASSERT_NE(at, std::string::npos) << "copy " << copy;
        // rateUs 4 reads 20 with bit 4 of its value flipped; a key's second byte makes it another key.
        FlipBit(path, c.inValue ? at + c.key.size() : at + 1, c.inValue ? 4 : 2);
    }
    Log::Clear();
    {
        Store store(path);
        EXPECT_EQ(store.HasKey(c.key), c.keeps);
        EXPECT_EQ(store.GetInt(c.key, -1), c.keeps ? saved : -1);
        EXPECT_EQ(store.GetInt("Coins"), 1234) << "the other keys are whole";
        EXPECT_EQ(store.GetString("player"), "Ilse");
        const std::vector<std::string> lines = LogLinesWith("'" + c.key + "'");
        ASSERT_FALSE(lines.empty()) << "no line names the damaged key";
        EXPECT_NE(lines[0].find(c.keeps ? "the other is used" : "it reads as its default"), std::string::npos)
            << lines[0];
        EXPECT_TRUE(LogLinesWith("aside").empty()) << "damage to a row is not damage to the file";
        store.SetInt("after", 1);
        EXPECT_TRUE(store.Flush());
    }
    Log::Clear();
    Store next(path);
    EXPECT_EQ(next.GetInt(c.key, -1), c.keeps ? saved : -1);
    EXPECT_EQ(next.GetInt("after"), 1);
    EXPECT_TRUE(LogLinesWith("store:").empty()) << LogLinesWith("store:")[0];
}

INSTANTIATE_TEST_SUITE_P(Flips, StoreRowDamage,
                         ::testing::Values(RowFlip{"AValueInTheFirstCopy", "rateUs", true, {0}, true},
                                           RowFlip{"AValueInTheSecondCopy", "rateUs", true, {1}, true},
                                           RowFlip{"AKeyInTheFirstCopy", "PolicyAgreed", false, {0}, true},
                                           RowFlip{"AKeyInTheSecondCopy", "PuechasedTruck3", false, {1}, true},
                                           RowFlip{"AValueInBothCopies", "rateUs", true, {0, 1}, false}),
                         [](const ::testing::TestParamInfo<RowFlip>& info) { return std::string(info.param.name); });

// Header fields that SQLite takes without an error, or refuses as if the file were only busy: before, every
// later run waited, played from memory and never saved again.
TEST_F(StoreTest, AHeaderThatSQLiteWouldNotSaveToIsDamage) {
    struct Case {
        const char* field;
        std::size_t at;
        int bit;
    };
    for (const Case& c :
         {Case{"the schema format, 4 read as 5", 47, 0}, Case{"the schema format, 4 read as 12", 47, 3},
          Case{"the write version, 2 read as 3", 18, 0}, Case{"the read version, 2 read as 6", 19, 2}}) {
        SCOPED_TRACE(c.field);
        const fs::path path = dir_ / (std::to_string(c.at) + "-" + std::to_string(c.bit)) / "save.db";
        SaveGame(path);
        FlipBit(path, c.at, c.bit);
        Log::Clear();
        {
            Store store(path);
            EXPECT_FALSE(store.OpenFailed());
            EXPECT_EQ(LogLinesWith("aside").size(), 1u);
            EXPECT_TRUE(LogLinesWith("not being saved").empty());
            store.SetInt("Coins", 30);
            EXPECT_TRUE(store.Flush());
        }
        Log::Clear();
        Store next(path);
        EXPECT_EQ(next.GetInt("Coins"), 30);
        EXPECT_TRUE(LogLinesWith("store:").empty());
    }
}

// Runs `sql` on the file as the first build of the store left it: WAL, and the last commits still in the log
// (closed without folding it back, as a killed run leaves it).
void MakeFirstLayout(const fs::path& path, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    const std::string all = "PRAGMA journal_mode=WAL;"
                            "CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID;" +
                            sql;
    EXPECT_EQ(sqlite3_exec(db, all.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_close(db);
}

std::string Schema(const fs::path& path) {
    sqlite3* db = nullptr;
    std::string schema;
    if (sqlite3_open(path.c_str(), &db) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT sql FROM sqlite_master ORDER BY name", -1, &stmt, nullptr) == SQLITE_OK)
            while (sqlite3_step(stmt) == SQLITE_ROW)
                schema += reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)) + std::string("\n");
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return schema;
}

TEST_F(StoreTest, AFileOfTheFirstLayoutIsUpgradedInPlace) {
    const fs::path path = dir_ / "save.db";
    MakeFirstLayout(path, "INSERT INTO kv VALUES ('Coins', 1234), ('rateUs', 4), ('player', 'Ilse');"
                          "UPDATE kv SET value = 1300 WHERE key = 'Coins';");
    ASSERT_TRUE(fs::exists(path.string() + "-wal"));
    {
        Store store(path);
        EXPECT_EQ(store.GetInt("Coins"), 1300) << "the commits in the log count";
        EXPECT_EQ(store.GetInt("rateUs"), 4);
        EXPECT_EQ(store.GetString("player"), "Ilse");
        const std::vector<std::string> lines = LogLinesWith("store:");
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find("upgraded"), std::string::npos) << lines[0];
        store.SetInt("levelUnlock", 2);
    }
    EXPECT_TRUE(fs::exists(path));
    EXPECT_EQ(Schema(path),
              "CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, value NOT NULL, sum INTEGER) WITHOUT ROWID\n"
              "CREATE TABLE kv_copy(key TEXT PRIMARY KEY NOT NULL, value NOT NULL, sum INTEGER) WITHOUT "
              "ROWID\n");
    // The upgrade gave every row its second copy: damage to the first is mended from it.
    FlipBit(path, KeyAt(path, "rateUs", 0) + 6, 4);
    Log::Clear();
    Store store(path);
    EXPECT_EQ(store.GetInt("Coins"), 1300);
    EXPECT_EQ(store.GetInt("rateUs"), 4);
    EXPECT_EQ(store.GetInt("levelUnlock"), 2);
    EXPECT_EQ(LogLinesWith("'rateUs'").size(), 1u);
    EXPECT_TRUE(LogLinesWith("upgraded").empty());
}

constexpr std::size_t kWalHeader = 32;
constexpr std::size_t kFrame = 24 + 4096;

std::uint32_t BigEndian32(const std::string& bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

// Frames of the log up to `size` bytes that end a commit (their header gives the database's size).
int CommitsWithin(const std::string& wal, std::size_t size) {
    int commits = 0;
    for (std::size_t frame = kWalHeader; frame + kFrame <= size; frame += kFrame)
        commits += BigEndian32(wal, frame + 4) != 0 ? 1 : 0;
    return commits;
}

struct LogFault {
    const char* name;
    // Damages the log (or the record beside the file); returns how many of the log's commits it takes away.
    std::function<int(const fs::path& path, int commits)> damage;
};

void PrintTo(const LogFault& c, std::ostream* out) { *out << c.name; }

class StoreLostCommits : public StoreTest, public ::testing::WithParamInterface<LogFault> {};

// A run killed with commits still in the log; the log is damaged before the next run, which then has the
// values of an earlier commit. It says how many commits went, once, and plays on from there.
TEST_P(StoreLostCommits, ALogThatLostCommitsIsTold) {
    const fs::path path = dir_ / "save.db";
    constexpr int kCommits = 8;
    Store::Value coinsAt[kCommits + 1];
    {
        Store store(path);
        store.SetInt("Coins", 100);
        ASSERT_TRUE(store.Flush());
    }
    std::string db, wal, record;
    {
        Store store(path);
        coinsAt[0] = 100;
        for (int commit = 1; commit <= kCommits; ++commit) {
            store.SetInt("Coins", 100 + commit);
            ASSERT_TRUE(store.Flush());
            coinsAt[commit] = 100 + commit;
        }
        db = ReadBytes(path);
        wal = ReadBytes(path.string() + "-wal");
        record = ReadBytes(path.string() + ".commits");
    }
    fs::remove(path.string() + "-shm");
    WriteBytes(path, db);
    WriteBytes(path.string() + "-wal", wal);
    WriteBytes(path.string() + ".commits", record);
    ASSERT_EQ(CommitsWithin(wal, wal.size()), kCommits);

    const int lost = GetParam().damage(path, kCommits);
    Log::Clear();
    {
        Store store(path);
        EXPECT_EQ(Store::Value(store.GetInt("Coins")), coinsAt[kCommits - lost]);
        const std::vector<std::string> lines = LogLinesWith("commits");
        if (lost == 0) {
            EXPECT_TRUE(LogLinesWith("store:").empty());
        } else {
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_NE(lines[0].find("lost its last " + std::to_string(lost) + " commits"), std::string::npos)
                << lines[0];
        }
        store.SetInt("Coins", 500);
        EXPECT_TRUE(store.Flush());
    }
    Log::Clear();
    Store next(path);
    EXPECT_EQ(next.GetInt("Coins"), 500);
    EXPECT_TRUE(LogLinesWith("store:").empty()) << "told once";
}

INSTANTIATE_TEST_SUITE_P(Faults, StoreLostCommits,
                         ::testing::Values(LogFault{"ItsHeaderDamaged",
                                                    [](const fs::path& path, int commits) {
                                                        FlipBit(path.string() + "-wal", 17, 1);  // a salt
                                                        return commits;
                                                    }},
                                           LogFault{"AFrameDamaged",
                                                    [](const fs::path& path, int commits) {
                                                        const std::string wal = ReadBytes(path.string() + "-wal");
                                                        // A byte inside the page of the frames' middle one: its commit
                                                        // and all after it go.
                                                        const std::size_t frame = kWalHeader +
                                                                                  (wal.size() - kWalHeader) / kFrame /
                                                                                      2 * kFrame;
                                                        FlipBit(path.string() + "-wal", frame + 24 + 2000, 5);
                                                        return commits - CommitsWithin(wal, frame);
                                                    }},
                                           LogFault{"CutShort",
                                                    [](const fs::path& path, int commits) {
                                                        const std::string wal = ReadBytes(path.string() + "-wal");
                                                        const std::size_t keep = kWalHeader +
                                                                                 (wal.size() - kWalHeader) / 3;
                                                        fs::resize_file(path.string() + "-wal", keep);
                                                        return commits - CommitsWithin(wal, keep);
                                                    }},
                                           // The record is only a check: damaged, it reads as none and nothing is said.
                                           LogFault{"TheRecordDamaged",
                                                    [](const fs::path& path, int) {
                                                        FlipBit(path.string() + ".commits", 10, 0);
                                                        return 0;
                                                    }},
                                           LogFault{"TheRecordGone",
                                                    [](const fs::path& path, int) {
                                                        fs::remove(path.string() + ".commits");
                                                        return 0;
                                                    }}),
                         [](const ::testing::TestParamInfo<LogFault>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace drev::storetest
