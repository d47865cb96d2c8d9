/*
 * Checks the menu screens by booting real or purpose-built scenes and reading what they leave
 * behind in the log, the store, the advert calls and their own fields. The screens share state
 * that outlives a scene, such as the LevelSelection slot and the advert singleton, so tests that
 * loop over cases call Fresh and set up the store or the adverts before they boot. The tests of
 * outside pages need no engine and check plain string building.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "adnet/Advertisements.h"
#include "engine/core/Log.h"
#include "engine/loop/Engine.h"
#include "engine/store/PlayerPrefs.h"
#include "game/menus/LevelSelection.h"
#include "game/menus/LoadingScene.h"
#include "game/menus/MainMenuUI.h"
#include "game/shared/OutsidePages.h"
#include "scenes/Catalog.h"
#include "tests/support/GameScenes.h"
#include "tests/support/ScriptedNetwork.h"

namespace drev::game {
namespace {

// Compares only the start, so a caller can leave out the changing tail of a message; the matches
// are copies in log order.
std::vector<std::string> LinesStartingWith(const std::string& prefix) {
    std::vector<std::string> out;
    for (auto& l : Log::Lines())
        if (l.starts_with(prefix)) out.push_back(l);
    return out;
}

// An engine on a catalog of the game's scenes plus scenes a test builds, with a memory store.
class MenusTest : public ::testing::Test, public drev::testing::GameScenesFixture {
protected:
    void SetUp() override { Fresh(); }
};

TEST_F(MenusTest, ModeFlagsStayReadableAfterTheSelectionSceneIsGone) {
    Boot("LevelSelection");
    auto screen = FindObjectOfType<LevelSelection>();
    ASSERT_TRUE(screen);
    EXPECT_EQ(LevelSelection::instance.get(), screen.get());
    // Picks a mode other than the opening one, so the flags read after the load can only come from
    // this choice.
    screen->modetwo();
    Load("LoadingScene");
    EXPECT_FALSE(FindObjectOfType<LevelSelection>());
    ASSERT_TRUE(LevelSelection::instance);
    EXPECT_FALSE(LevelSelection::instance->m1);
    EXPECT_TRUE(LevelSelection::instance->m2);
    EXPECT_FALSE(LevelSelection::instance->m3);

    // Opening the screen again hands the slot to a new screen, with mode 1 chosen.
    LevelSelection* old = LevelSelection::instance.get();
    Load("LevelSelection");
    EXPECT_NE(LevelSelection::instance.get(), old);
    EXPECT_TRUE(LevelSelection::instance->m1);
    EXPECT_FALSE(LevelSelection::instance->m2);
}

// A selection screen with three mode-1 level buttons, each with its "lock" child.
class LockTest : public MenusTest {
protected:
    struct Built {
        Ref<LevelSelection> screen;
        std::vector<Ref<Image>> locks;
    };
    const Built& Build(bool multiple, std::vector<std::string> pictures) {
        // The builder appends to `built.locks`, so leftovers from an earlier case would shift the
        // indexes and pair buttons with old locks.
        built = {};
        catalog.Add("Locks", [this, multiple, pictures] {
            Built& b = built;
            b.screen = GameObject::Create("Screen")->AddComponent<LevelSelection>();
            b.screen->lockSprite = "single";
            b.screen->multipleLocks = multiple;
            b.screen->multipleLockSprite = pictures;
            for (int i = 0; i < 3; ++i) {
                auto button = GameObject::Create("btnLevel" + std::to_string(i + 1));
                // Buttons and locks are appended in the same pass, so index i in both lists means
                // the same level.
                b.screen->levels.push_back(button->AddComponent<Button>());
                b.locks.push_back(button->AddChild("lock")->AddComponent<Image>());
            }
        });
        Boot("Locks");
        return built;
    }
    Built built;
};

TEST_F(LockTest, LockedLevelsShowTheirModesPictureOrTheirOwn) {
    struct Case {
        const char* name;
        int unlocked;
        bool multiple;
        std::vector<std::string> pictures;
        std::vector<std::string> shown;  // per button: "" for open (lock hidden), else the picture
        bool logsMissing;
    };
    // With pictures a and b for three buttons, the second shows b, and the third has no entry, so
    // it falls back to the single picture and logs index 2. A counter of 500 opens all three
    // buttons and looks up no picture, so even an empty list logs nothing. Counters of 0 and -4
    // act like 1.
    const Case cases[] = {
        {"single picture", 1, false, {"a", "b", "c"}, {"", "single", "single"}, false},
        {"one picture each", 1, true, {"a", "b", "c"}, {"", "b", "c"}, false},
        {"too few pictures", 1, true, {"a", "b"}, {"", "b", "single"}, true},
        {"counter past the buttons", 500, true, {}, {"", "", ""}, false},
        {"counter of 0 keeps level 1 open", 0, false, {}, {"", "single", "single"}, false},
        {"negative counter keeps level 1 open", -4, false, {}, {"", "single", "single"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        // Stored after Fresh and before the scene is booted, so that the screen finds the counter
        // when it starts.
        PlayerPrefs::SetInt("levelUnlock", c.unlocked);
        const Built& b = Build(c.multiple, c.pictures);
        for (std::size_t i = 0; i < 3; ++i) {
            const bool open = c.shown[i].empty();
            EXPECT_EQ(b.screen->levels[i]->enabled(), open) << i;
            EXPECT_EQ(b.locks[i]->gameObject()->activeSelf(), !open) << i;
            if (!open) {
                EXPECT_EQ(b.locks[i]->sprite, c.shown[i]) << i;
            }
        }
        EXPECT_EQ(!LinesStartingWith("LevelSelection on Screen: multipleLockSprite[2] is not set").empty(),
                  c.logsMissing);
        // A stored counter below 1 is reported in the log as well as being treated as 1.
        EXPECT_EQ(!LinesStartingWith("levels: stored unlock counter").empty(), c.unlocked < 1);
    }
}

// Every registered operation of a screen whose scene set none of its values: each logs what is missing and
// does the rest of its step; none throws.
TEST_F(MenusTest, ScreensWithNothingSetLogAndGoOn) {
    std::vector<Ref<Behaviour>> screens;
    catalog.Add("Bare", [&screens] {
        screens.push_back(GameObject::Create("Selection")->AddComponent<LevelSelection>());
        screens.push_back(GameObject::Create("Menu")->AddComponent<MainMenuUI>());
        screens.push_back(GameObject::Create("Bar")->AddComponent<load>());
    });
    Boot("Bare");
    EXPECT_TRUE(LevelSelection::instance->m1);
    EXPECT_EQ(engine->timeScale(), 1);
    for (auto& screen : screens) {
        // Going through the registered operations means that one added to a screen later is tried
        // here without changing the test.
        for (const OpInfo& op : screen->type().ops) {
            // Leave the scene up: these leave it (the bare selection screen's back key goes back as btn_back).
            const bool leaves = op.name == "btn_yes" || op.name == "btn_Play" || op.name == "btn_back" ||
                                (op.name == "BackKey" && screen->type().name == LevelSelection::kTypeName);
            if (leaves) continue;
            std::vector<Value> args;
            // Each parameter gets a plain value of its kind: true for a Bool, a word for Text and
            // the number 1 for anything else.
            for (FieldKind kind : op.params)
                args.push_back(kind == FieldKind::Bool   ? Value(true)
                               : kind == FieldKind::Text ? Value(std::string("House"))
                                                         : Value(1));
            // A throw inside an operation is expected to show up as an "Error in" line, which the
            // check after the loop rules out.
            World::Guard(*screen, op.name.c_str(), [&] { op.invoke(*screen, args); });
        }
        engine->Frame(kFrame);
    }
    // The extra frames give work spread over time a chance to run. They also show that the bar
    // reports its missing image once and not on each frame.
    for (int i = 0; i < 180; ++i) engine->Frame(kFrame);
    EXPECT_EQ(LinesStartingWith("Error in"), std::vector<std::string>{});
    EXPECT_FALSE(LinesStartingWith("LevelSelection on Selection: bgtext is not set").empty());
    EXPECT_FALSE(LinesStartingWith("MainMenuUI on Menu: exitpnl is not set").empty());
    EXPECT_EQ(LinesStartingWith("load on Bar has no image").size(), 1u);
}

TEST_F(MenusTest, MainMenuPutsUpAdvertsOnlyOnceConsentIsSetInTheirOrder) {
    struct Case {
        bool consent;
        std::vector<std::string> atOpening;
    };
    const Case cases[] = {
        {false, {}},
        {true, {"HideBanner", "ShowBanner top plain", "ShowSplash"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.consent);
        Fresh();
        auto network = std::make_shared<testing::ScriptedNetwork>();
        // With no video or interstitial ready, the recorded calls come down to the banner and the
        // splash.
        network->videoReady = network->interstitialReady = false;
        // The singleton is shared by both cases, so each gives it a new network and initializes it
        // again.
        auto& ads = adnet::Advertisements::Instance();
        ads.UseNetworks(network, network);
        ads.Initialize();
        if (c.consent) ads.SetUserConsent(true);
        // Drops the calls made while setting up, so the list compared below holds only what
        // opening the menu caused, in order.
        network->calls.clear();
        Boot("MainMenu");
        EXPECT_EQ(network->calls, c.atOpening);
        // Opening the menu stores 2 with or without consent.
        EXPECT_EQ(PlayerPrefs::GetInt("rateUs", 0), 2);
    }
}

TEST(OutsidePagesTest, QueryValuesStayOneValue) {
    struct Case {
        const char* value;
        const char* encoded;
    };
    // Letters, digits and the marks . ~ _ - pass through, and a space becomes %20, not a plus
    // sign. The é is two bytes in UTF-8, so it turns into two escapes, %C3%A9.
    const Case cases[] = {
        {"com.drevmark.game", "com.drevmark.game"},
        {"Drevmark Games", "Drevmark%20Games"},
        {"A&B=c?d#e", "A%26B%3Dc%3Fd%23e"},
        {"Dévs/~x_y-z", "D%C3%A9vs%2F~x_y-z"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(EncodeQueryValue(c.value), c.encoded) << c.value;
}

TEST(OutsidePagesTest, PagesAreBuiltFromTheSettings) {
    OutsidePages pages;
    pages.storeAddress = "https://store.example/";
    pages.developerName = "Maker & Co";
    // An unescaped & would end the id value early and start another parameter.
    pages.applicationId = "org.example.app";
    // Both trailing slashes must go, so that exactly one stands before the page name.
    pages.privacySite = "https://maker.example//";
    EXPECT_EQ(pages.DeveloperPage(), "https://store.example/store/apps/developer?id=Maker%20%26%20Co");
    EXPECT_EQ(pages.DetailsPage(), "https://store.example/store/apps/details?id=org.example.app");
    EXPECT_EQ(pages.PrivacyPolicyPage(), "https://maker.example/PrivacyPolicy.html");
    // The game's own settings are checked only for their scheme, so their values can change
    // without touching this test.
    for (const std::string& page : {OutsidePages::Game().DeveloperPage(), OutsidePages::Game().DetailsPage(),
                                    OutsidePages::Game().PrivacyPolicyPage()})
        EXPECT_TRUE(page.starts_with("https://")) << page;
}

}  // namespace
}  // namespace drev::game
