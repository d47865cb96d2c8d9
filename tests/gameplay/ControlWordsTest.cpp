/*
 * Checks that the control hints and mission orders of the GamePlay scene speak of touch or of keys
 * to suit the device, and that the touch hints use the captions the buttons really show. The tests
 * boot the game's scenes, find the live ControlWords object and compare its texts with the scene
 * around it. A last test covers the clock's text alone and needs no scene.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/input/Input.h"
#include "engine/ui/UI.h"
#include "game/gameplay/ControlWords.h"
#include "game/gameplay/LevelClock.h"
#include "game/gameplay/MissionUI.h"
#include "tests/support/GameScenes.h"

namespace drev::testing {
namespace {

class ControlWordsTest : public ::testing::Test, public GameScenesFixture {};

// The words follow the device: a phone, or a desktop that a finger has played on, reads touch words; a
// desktop played with keys and mouse reads keys. The choice is made as the level starts.
TEST_F(ControlWordsTest, TheLevelNamesTheControlsOfTheDeviceInHand) {
    struct Case {
        const char* device;
        PlatformKind platform;
        bool fingerFirst;
        bool touch;
    };
    const Case cases[] = {
        {"desktop, keys and mouse", PlatformKind::Desktop, false, false},
        {"desktop with a touch screen", PlatformKind::Desktop, true, true},
        {"phone", PlatformKind::Android, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.device);
        EngineOptions o;
        o.platform = c.platform;
        Fresh(std::move(o));
        Boot("Splash");
        // The touch has to happen in the first scene, since the words are chosen when GamePlay
        // starts. Press and release each get a frame of their own.
        if (c.fingerFirst) {
            engine->input().QueueTouchDown(0, {100, 100});
            Frame();
            engine->input().QueueTouchUp(0);
            Frame();
        }
        Load("GamePlay");
        auto words = FindObjectOfType<game::ControlWords>();
        ASSERT_TRUE(words);
        EXPECT_EQ(words->touchWords(), c.touch);
        ASSERT_EQ(words->texts.size(), 9u);
        EXPECT_EQ(words->texts[2]->text, c.touch ? "Switch guns: tap the Weapon button."
                                                 : "Switch guns: press E or Q, or turn the mouse wheel.");
        EXPECT_EQ(words->texts[6]->text,
                  c.touch ? "Orders: tap the Orders button at the top right to read your orders again."
                          : "Orders: press B to read your orders again.");
        auto briefing = game::MissionUI::instance.get();
        ASSERT_TRUE(briefing);
        ASSERT_EQ(briefing->missions.size(), 100u);
        // The list counts from zero, so index 2 is level 3.
        const std::string pinned = briefing->missions[2];  // level 3 holds the player still
        EXPECT_NE(pinned.find(c.touch ? "tap Fire" : "click to shoot"), std::string::npos) << pinned;
        // The other device's word must be absent too, so a text that named both kinds of control
        // would fail.
        EXPECT_EQ(pinned.find(c.touch ? "mouse" : "tap"), std::string::npos) << pinned;
    }
}

// The buttons the touch words name are the buttons the HUD shows, by their captions.
TEST_F(ControlWordsTest, TheTouchWordsNameTheButtonsByTheirCaptions) {
    Fresh();
    Boot("GamePlay");
    auto caption = [&](const char* button) {
        auto o = GameObject::Find(button);
        // A missing button gives a text in brackets instead of a null access, and the search for
        // that label in the message then fails with the button's name in the output.
        if (!o) return std::string("(no ") + button + ")";
        for (auto& child : o->children())
            if (auto text = child->GetComponent<Text>()) return text->text;
        return std::string("(no caption)");
    };
    auto words = FindObjectOfType<game::ControlWords>();
    ASSERT_TRUE(words);
    struct Named {
        const char* button;
        std::size_t message;
    };
    // Each button is paired with the index of the message that should name it; the same indices
    // serve the key and touch lists, as 2 is the weapon message in both.
    for (const Named n : {Named{"btnWeapon", 2}, {"btnFire", 4}, {"btnBriefing", 6}, {"btnJump", 7}}) {
        SCOPED_TRACE(n.button);
        const std::string label = caption(n.button);
        ASSERT_LT(n.message, words->textsTouch.size());
        EXPECT_NE(words->textsTouch[n.message].find("the " + label + " button"), std::string::npos)
            << words->textsTouch[n.message] << " / " << label;
    }
}

TEST(LevelClockText, ReadsMinutesAndTwoDigitSeconds) {
    // Minutes are not padded but seconds are: 125 is 2 * 60 + 5 and reads "2:05". A negative time
    // reads as zero.
    const std::pair<int, const char*> cases[] = {{0, "0:00"},   {9, "0:09"},    {59, "0:59"}, {60, "1:00"},
                                                 {125, "2:05"}, {600, "10:00"}, {-3, "0:00"}};
    for (auto [seconds, shown] : cases) EXPECT_EQ(game::ClockText(seconds), shown) << seconds;
}

}  // namespace
}  // namespace drev::testing
