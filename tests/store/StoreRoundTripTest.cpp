/*
 * Checks that what goes into a store comes out again: from memory before a flush, from the file
 * after a reopen, and from files that were written by other means. Most tests close one store by
 * ending its scope and open another on the same path, so the second one can only know what reached
 * the disk. The remaining ones watch the pending flags, the store without a file and the log lines
 * for values that are read as the wrong type or cannot be loaded.
 */
#include <sqlite3.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "StoreTestSupport.h"
#include "engine/core/Log.h"

namespace drev::storetest {
namespace {

using namespace std::string_literals;

struct Entry {
    std::string key;
    Store::Value value;
};

// Keys that would break a store that pasted them into SQL or measured them with strlen.
const std::vector<Entry>& AwkwardEntries() {
    // The s suffix keeps characters after a zero byte: "nul\0inside"s has ten. As a plain literal
    // it would end at the zero and become a second "nul" key, overwriting or overwritten by the
    // entry that holds 9.
    static const std::vector<Entry> entries = {
        {"zero", 0},
        {"lowest", std::numeric_limits<std::int32_t>::min()},
        {"highest", std::numeric_limits<std::int32_t>::max()},
        {"negative", -42},
        {"greeting", "hello"s},
        {"empty text", ""s},
        {"", "the empty key"s},
        {"it's", 1},
        {"say \"hi\"", 2},
        {"a;b", 3},
        {"--", 4},
        {"'); DROP TABLE kv;--", "still here"s},
        {"Münze", 5},
        {"монеты", "много"s},
        {"\xF0\x9F\xAA\x99 coins", 7},
        {"nul\0inside"s, 8},
        {"nul", 9},
        {"text with nul", "a\0b"s},
        {"not utf-8 \xFF\xFE", 10},
        {"long text", std::string(100000, 'x')},
    };
    return entries;
}

// Reads the entry as its own type and then as the other one, which must give the caller's default.
// Each call therefore causes exactly one wrong-type read, and the log counts in the test below
// depend on that.
void ExpectHolds(const Store& store, const Entry& entry, const char* when) {
    SCOPED_TRACE(std::string(when) + ", key \"" + entry.key + "\"");
    EXPECT_TRUE(store.HasKey(entry.key));
    if (const auto* number = std::get_if<std::int32_t>(&entry.value)) {
        // The defaults differ from every value in the table, so a key that was lost cannot pass
        // for one that was found.
        EXPECT_EQ(store.GetInt(entry.key, 12345), *number);
        EXPECT_EQ(store.GetString(entry.key, "not text"), "not text");
    } else {
        EXPECT_EQ(store.GetString(entry.key, "missing"), std::get<std::string>(entry.value));
        EXPECT_EQ(store.GetInt(entry.key, 12345), 12345);
    }
}

using StoreRoundTrip = StoreTest;

TEST_F(StoreRoundTrip, AwkwardKeysAndExtremeValuesSurviveReopen) {
    const fs::path path = dir_ / "save.db";
    {
        Store store(path);
        for (const Entry& e : AwkwardEntries()) {
            if (const auto* number = std::get_if<std::int32_t>(&e.value)) store.SetInt(e.key, *number);
            else store.SetString(e.key, std::get<std::string>(e.value));
        }
        for (const Entry& e : AwkwardEntries()) ExpectHolds(store, e, "before flush");
        EXPECT_TRUE(store.Flush());
    }
    Store reopened(path);
    for (const Entry& e : AwkwardEntries()) ExpectHolds(reopened, e, "after reopen");
    // Four characters, between the stored "nul" and "nul\0inside": a lookup that stopped at the
    // zero byte would wrongly find "nul".
    EXPECT_FALSE(reopened.HasKey("nul\0"s));
    EXPECT_FALSE(reopened.HasKey("absent"));
    EXPECT_EQ(reopened.GetInt("absent", -3), -3);
    EXPECT_EQ(reopened.GetString("absent", "fallback"), "fallback");
    // Each entry was read once as the other type in each store, and noted once: nothing else went wrong.
    EXPECT_EQ(LogLinesWith("store:").size(), 2 * AwkwardEntries().size());
    // 20 entries in two stores make 40 lines. The keys in the table have to stay distinct, because
    // a repeated key would be noted once per store but counted twice here.
    EXPECT_EQ(LogLinesWith("the default is used").size(), 2 * AwkwardEntries().size());
}

TEST_F(StoreRoundTrip, OverwritesAndErasesSurviveReopen) {
    const fs::path path = dir_ / "save.db";
    {
        Store store(path);
        store.SetInt("switch", 5);
        store.SetInt("stay", 1);
        EXPECT_TRUE(store.Flush());
        store.SetString("switch", "five");  // left for the destructor to save
    }
    {
        Store store(path);
        EXPECT_EQ(store.GetString("switch"), "five");
        EXPECT_EQ(store.GetInt("switch", -7), -7);
        EXPECT_EQ(store.GetInt("stay"), 1);

        store.DeleteAll();
        EXPECT_FALSE(store.HasKey("stay"));
        // Set after DeleteAll but before the flush, so both travel in the same save. The deletion
        // has to be applied first, or it would take the new "stay" with it.
        store.SetInt("stay", 2);
        store.SetString("fresh", "new");
        EXPECT_TRUE(store.Flush());
    }
    {
        Store store(path);
        EXPECT_FALSE(store.HasKey("switch"));
        EXPECT_EQ(store.GetInt("stay"), 2);
        EXPECT_EQ(store.GetString("fresh"), "new");
        // Never flushed before the DeleteAll that follows, so this key must vanish from the
        // pending changes as well as from the file. The destructor does the saving here.
        store.SetInt("gone", 1);
        store.DeleteAll();
    }
    Store store(path);
    for (const char* key : {"switch", "stay", "fresh", "gone"}) EXPECT_FALSE(store.HasKey(key)) << key;
}

TEST_F(StoreRoundTrip, UnflushedChangesStayOffDisk) {
    const fs::path path = dir_ / "save.db";
    Store writer(path);
    writer.SetInt("coins", 1);
    ASSERT_TRUE(writer.Flush());

    writer.SetInt("coins", 2);
    writer.SetString("name", "Ilse");
    {
        // A second store in the same process may open beside the writer. It loads what the file
        // holds, so it shows the last flushed state: coins is still 1 although the writer already
        // says 2.
        Store other(path);
        EXPECT_EQ(other.GetInt("coins"), 1);
        EXPECT_FALSE(other.HasKey("name"));
    }
    // Replaces the unflushed coins and name with a deletion and one new key. Until the flush,
    // another store must see neither the deletion nor the key.
    writer.DeleteAll();
    writer.SetInt("gems", 3);
    {
        Store other(path);
        EXPECT_EQ(other.GetInt("coins"), 1);
        EXPECT_FALSE(other.HasKey("gems"));
    }
    ASSERT_TRUE(writer.Flush());
    // Has to be a new store, opened after the flush. It finds gems alone: the old coins row is
    // deleted and the pending name never reached the file.
    Store other(path);
    EXPECT_FALSE(other.HasKey("coins"));
    EXPECT_FALSE(other.HasKey("name"));
    EXPECT_EQ(other.GetInt("gems"), 3);
}

// HasPending tells whether changes still wait to be saved, WrittenSinceFlushAttempt whether
// something changed after the last call to Flush. They agree throughout this test because every
// flush succeeds; a failed one can clear the second and leave the first set.
TEST_F(StoreRoundTrip, PendingFollowsChangesAndFlushes) {
    Store store(dir_ / "save.db");
    EXPECT_FALSE(store.HasPending());
    EXPECT_FALSE(store.WrittenSinceFlushAttempt());

    store.SetInt("coins", 5);
    EXPECT_TRUE(store.HasPending());
    EXPECT_TRUE(store.WrittenSinceFlushAttempt());
    ASSERT_TRUE(store.Flush());
    EXPECT_FALSE(store.HasPending());
    EXPECT_FALSE(store.WrittenSinceFlushAttempt());

    // Rewriting what is already stored is not a change.
    store.SetInt("coins", 5);
    EXPECT_FALSE(store.HasPending());
    EXPECT_FALSE(store.WrittenSinceFlushAttempt());

    // Same digits, other type: a change.
    store.SetString("coins", "5");
    EXPECT_TRUE(store.HasPending());
    ASSERT_TRUE(store.Flush());

    store.DeleteAll();
    EXPECT_TRUE(store.HasPending());
    EXPECT_TRUE(store.WrittenSinceFlushAttempt());
    ASSERT_TRUE(store.Flush());
    EXPECT_FALSE(store.HasPending());
    EXPECT_TRUE(store.Flush());  // nothing left to do
}

TEST_F(StoreRoundTrip, EmptyPathKeepsEverythingInMemory) {
    Store store("");
    store.SetInt("coins", 3);
    store.SetString("name", "Ilse");
    EXPECT_TRUE(store.WrittenSinceFlushAttempt());
    // With no file to write, a flush still counts as successful and clears both flags. A store
    // whose file could not be opened also runs from memory, but its Flush returns false.
    EXPECT_TRUE(store.Flush());
    EXPECT_FALSE(store.HasPending());
    EXPECT_FALSE(store.WrittenSinceFlushAttempt());
    EXPECT_EQ(store.GetInt("coins"), 3);
    EXPECT_EQ(store.GetString("name"), "Ilse");
    store.DeleteAll();
    EXPECT_TRUE(store.Flush());
    EXPECT_FALSE(store.HasKey("coins"));
    // Holds only while every read above asks for the type that was set, since a mismatch would log
    // a line.
    EXPECT_TRUE(Log::Lines().empty());
    // No file, so no lock either: nothing beside "" in the working folder.
    EXPECT_FALSE(store.OpenFailed() || store.LockedByAnother());
    EXPECT_FALSE(fs::exists(".lock"));
}

// An older build kept the coins as text: the game reads a number there every frame.
TEST_F(StoreRoundTrip, ReadingTheOtherTypeGivesTheDefaultWithOneLinePerKey) {
    const fs::path path = dir_ / "save.db";
    {
        Store older(path);
        older.SetString("Coins", "1234");
        older.SetInt("level", 3);
    }
    Store store(path);
    // Two mismatched reads per round make 120 in all, yet each key may be logged only once. The
    // matching reads and the absent key must add nothing.
    for (int frame = 0; frame < 60; ++frame) {
        EXPECT_EQ(store.GetInt("Coins", 25), 25);
        EXPECT_EQ(store.GetString("level", "none"), "none");
        EXPECT_EQ(store.GetInt("level"), 3);
        EXPECT_EQ(store.GetString("Coins"), "1234");
        EXPECT_EQ(store.GetInt("absent", 7), 7);
    }
    const std::vector<std::string> lines = LogLinesWith("store:");
    // Stops the test here if the count is off, since lines[0] and lines[1] are read next. Their
    // order is that of the first mismatched reads: Coins, then level.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("'Coins' holds text, read as a number"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("'level' holds a number, read as text"), std::string::npos) << lines[1];
}

// A file written by something else (or an older build) may hold rows the store cannot represent.
struct ForeignRow {
    const char* keySql;
    const char* valueSql;
    bool loads;
};

TEST_F(StoreRoundTrip, RowsThatDoNotFitAreSkippedOneLineEach) {
    // The numbers sit on both sides of the 32-bit limits: 2147483647 loads, while 2147483648 is
    // one too many and must be skipped, not wrapped or clamped.
    const std::vector<ForeignRow> rows = {
        {"'fits'", "2147483647", true},
        {"'fits low'", "-2147483648", true},
        {"'text'", "'words'", true},
        {"'too big'", "2147483648", false},
        {"'too small'", "-2147483649", false},
        {"'real'", "1.5", false},
        {"'blob'", "x'00ff'", false},
        {"'null'", "NULL", false},
        {"x'6b6579'", "1", false},  // a blob key
    };
    const fs::path path = dir_ / "save.db";
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        // The value column has no declared type, so SQLite keeps each value as inserted, and
        // without NOT NULL it accepts the NULL row. A blob key stays a blob even in a TEXT column.
        std::string sql = "CREATE TABLE kv(key TEXT PRIMARY KEY, value);";
        for (const ForeignRow& row : rows)
            sql += std::string("INSERT INTO kv VALUES(") + row.keySql + ", " + row.valueSql + ");";
        ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        sqlite3_close(db);
    }
    // Six of the nine rows do not load, so each open below has to log six skipped rows.
    std::size_t skipped = 0;
    for (const ForeignRow& row : rows) skipped += row.loads ? 0 : 1;

    // The second round opens the file after the store has written to it. Finding the same six
    // skipped rows shows that saving leaves rows it could not load in place.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "first open" : "after writing to it");
        // Without this the second round would also count the lines of the first, 12 instead of 6.
        Log::Clear();
        Store store(path);
        EXPECT_EQ(store.GetInt("fits"), 2147483647);
        EXPECT_EQ(store.GetInt("fits low"), -2147483648);
        EXPECT_EQ(store.GetString("text"), "words");
        for (const char* key : {"too big", "too small", "real", "blob", "null", "key"})
            EXPECT_FALSE(store.HasKey(key)) << key;
        EXPECT_EQ(LogLinesWith("skipping").size(), skipped);
        EXPECT_TRUE(LogLinesWith("aside").empty());
        // Writes 1 and then 2, so the second round has a real change to save and the last check
        // can tell the rounds apart.
        store.SetInt("added", round + 1);
        EXPECT_TRUE(store.Flush());
    }
    Store store(path);
    EXPECT_EQ(store.GetInt("added"), 2);
}

}  // namespace
}  // namespace drev::storetest
