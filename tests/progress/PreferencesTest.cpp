/*
 * Runs the preferences record against a real store file, so both its values and their durability
 * are checked. Each test gets an empty directory and an engine whose store lives there. Writes go
 * through the shared record or straight into the store, and the result is read back through the
 * other. Calling Open() again replaces the engine on the same file, so whatever is then found must
 * have reached the disk.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "engine/core/Log.h"
#include "engine/loop/Engine.h"
#include "game/progress/Preferences.h"

namespace drev::game {
namespace {

namespace fs = std::filesystem;

struct Key {
    const char* key;
    std::int32_t def;
    // Several names here are both getter and setter, such as Level() and Level(7); this pointer
    // type makes the table pick the const overload without arguments.
    std::int32_t (Preferences::*get)() const;
};
// The record's keys in save order, with their defaults and getters.
const Key kKeys[] = {
    {"level", 1, &Preferences::Level},
    {"levelUnlock", 1, &Preferences::LevelUnlock},
    {"levelm2", 1, &Preferences::Levelm2},
    {"levelUnlockm2", 1, &Preferences::LevelUnlockm2},
    {"levelm3", 1, &Preferences::Levelm3},
    {"levelUnlockm3", 1, &Preferences::LevelUnlockm3},
    {"score", 0, &Preferences::Score},
    {"rateUs", 1, &Preferences::RateUs},
    {"control", 1, &Preferences::Control},
    {"swordSelected", 1, &Preferences::SwordSelected},
    {"sword1Unlock", 0, &Preferences::Sword1Unlock},
    {"sword2Unlock", 0, &Preferences::Sword2Unlock},
};

class PreferencesTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        // Process id and test name keep test processes running side by side out of each other's
        // store.
        dir_ = fs::temp_directory_path() / ("drev-prefs-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        Open();
    }
    void TearDown() override {
        // The engine goes first, as its store lives in the directory removed next.
        engine_.reset();
        fs::remove_all(dir_);
    }
    void Open() {
        // Without this reset the new engine would be built while the old one still had the same
        // file, since the assignment below destroys the old one last.
        engine_.reset();
        EngineOptions o;
        o.storePath = dir_ / "store.db";
        engine_ = std::make_unique<Engine>(std::move(o));
    }
    Store& store() { return engine_->store(); }

    fs::path dir_;
    std::unique_ptr<Engine> engine_;
};

TEST_F(PreferencesTest, EmptyStoreGivesEveryDefaultAndWritesNothing) {
    Preferences& p = Preferences::Instance();
    for (const Key& k : kKeys) {
        EXPECT_EQ((p.*k.get)(), k.def) << k.key;
        EXPECT_FALSE(store().HasKey(k.key)) << k.key;
    }
    EXPECT_FALSE(store().HasPending());
}

TEST_F(PreferencesTest, OnePropertyWriteSavesAllTwelveKeysDurablyAtOnce) {
    Preferences::Instance().Levelm2(5);
    // Durable without waiting for the end of a frame: a fresh engine on the same file sees the record.
    Open();
    for (const Key& k : kKeys) {
        ASSERT_TRUE(store().HasKey(k.key)) << k.key;
        // The fallback -99 is nobody's default, so a value that cannot be read is not mistaken for
        // a saved 0 or 1.
        EXPECT_EQ(store().GetInt(k.key, -99), std::string(k.key) == "levelm2" ? 5 : k.def) << k.key;
    }
}

TEST_F(PreferencesTest, EveryAccessSeesTheStoreAsItIsNow) {
    Preferences& first = Preferences::Instance();
    // An empty store gives level 1, so this writes 2.
    first.Level(first.Level() + 1);
    EXPECT_EQ(Preferences::Instance().Level(), 2);
    // A plain store write (as the driver's pref step makes) shows at the next access.
    store().SetInt("levelUnlock", 9);
    EXPECT_EQ(Preferences::Instance().LevelUnlock(), 9);
    // A reference kept from an earlier access stays usable: it is the same, reloaded record.
    EXPECT_EQ(first.LevelUnlock(), 9);
    Preferences::Instance().Level(Preferences::Instance().Level() + 1);
    EXPECT_EQ(Preferences::Instance().Level(), 3);
}

TEST_F(PreferencesTest, StoredValuesAreReturnedUnchecked) {
    for (std::int32_t v : {0, 500, -3, INT32_MAX}) {
        store().SetInt("level", v);
        EXPECT_EQ(Preferences::Instance().Level(), v);
    }
}

TEST_F(PreferencesTest, ResetErasesEveryKeyOfTheStore) {
    Preferences::Instance().Level(7);
    // These three keys are not in the record's table; Reset takes them too.
    store().SetInt("Coins", 250);
    store().SetInt("PuechasedTruck0", 1);
    store().SetInt("CarNumber1", 1);
    Preferences::Instance().Reset();
    for (const char* k : {"level", "Coins", "PuechasedTruck0", "CarNumber1"}) EXPECT_FALSE(store().HasKey(k)) << k;
    EXPECT_EQ(Preferences::Instance().Level(), 1);
    EXPECT_EQ(store().GetInt("Coins", 0), 0);
    Open();  // and the erasure reached the file
    EXPECT_FALSE(store().HasKey("level"));
    EXPECT_FALSE(store().HasKey("Coins"));
}

}  // namespace
}  // namespace drev::game
