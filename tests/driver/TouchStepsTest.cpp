/*
 * Plays touch scripts against a launched game and lets their `expect` steps judge what the
 * on-screen controls made of each finger. Play returns a status and a message: 0 means that the
 * script held, and the message explains a failure. Most cases share one opening that loads the
 * level and closes its briefing, then add their own steps. The last two tests separate faults that
 * parsing rejects from those that show only when a step runs on a screen of known size.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/Layout.h"
#include "game/gameplay/TouchControls.h"
#include "tests/driver/DriverSupport.h"

namespace drev::driver {
namespace {

// Only the preparation is shared. Launch is left to the tests, because the table tests need a new
// game for each row and the parsing test needs none.
class TouchStepsTest : public ::testing::Test, public DriverFixture {
protected:
    void SetUp() override { Prepare(true); }
};

// Points of the level's controls, from the top left: the pad's centre, the look area, Fire, Pause.
constexpr const char* kLevel = "load GamePlay\ntap btnCloseBriefing\n";

TEST_F(TouchStepsTest, EachFingerKeepsTheControlItBeganOn) {
    struct Case {
        const char* what;
        const char* steps;
    };
    // Scripts count y downwards from the top while the stick counts it upwards, so a move from 550
    // to 300 gives 0,1,0. The `frames` steps let the game see one touch state before the next one
    // replaces it. For looking, 100 pixels sideways turn the yaw by about 20; with the sensitivity
    // at 200, 50 pixels are enough for that. The bounds such as 19.9 leave room for rounding.
    const Case cases[] = {
        {"the pad steers with the finger that began on it; a second finger there changes nothing",
         "touch down 1 170 550\nframes 1\ntouch down 2 200 550\nframes 1\ntouch move 2 200 450\nframes 1\n"
         "expect PlayerInput.joystick 0,0,0\ntouch move 1 250 550\nframes 1\nexpect PlayerInput.joystick 1,0,0"},
        {"a thumb resting near the centre is in the dead zone",
         "touch down 1 170 550\nframes 1\ntouch move 1 178 550\nframes 1\nexpect PlayerInput.joystick 0,0,0"},
        {"the knob stops at the ring: the stick is never longer than 1",
         "touch down 1 170 550\nframes 1\ntouch move 1 170 300\nframes 1\nexpect PlayerInput.joystick 0,1,0"},
        {"a finger that slides off the pad keeps steering and does not look",
         "touch down 1 170 550\nframes 1\ntouch move 1 700 550\nframes 1\nexpect PlayerInput.joystick 1,0,0\n"
         "expect Player.yaw 0"},
        {"lifting the thumb lets the pad go",
         "touch down 1 170 550\nframes 1\ntouch move 1 170 450\nframes 1\ntouch up 1\nframes 1\n"
         "expect PlayerInput.joystick 0,0,0\nexpect MovePad.held false"},
        {"a cancelled thumb lets the pad go",
         "touch down 1 170 550\nframes 1\ntouch move 1 170 450\nframes 1\ntouch cancel 1\nframes 1\n"
         "expect PlayerInput.joystick 0,0,0\nexpect MovePad.held false"},
        {"Fire is held while its finger is down, and let go when the touch is cancelled",
         "touch down 3 1150 570\nframes 1\nexpect PlayerInput.fireHeld true\nframes 5\n"
         "expect PlayerInput.fireHeld true\ntouch cancel 3\nframes 1\nexpect PlayerInput.fireHeld false"},
        {"a finger that begins on Fire and moves looks too",
         "touch down 3 1150 570\nframes 1\ntouch move 3 1250 570\nframes 2\nexpect Player.yaw >= 19.9"},
        {"a finger that begins on no control looks around",
         "touch down 2 400 100\nframes 1\ntouch move 2 500 100\nframes 2\nexpect Player.yaw >= 19.9\n"
         "expect Player.yaw <= 20.1\nexpect PlayerInput.fireHeld false"},
        {"the look follows the player's sensitivity and invert",
         "pref SettingsLookSensitivity 200\npref SettingsInvertY 1\ntouch down 2 800 360\nframes 1\n"
         "touch move 2 850 310\nframes 2\nexpect Player.yaw >= 19.9\nexpect Player.pitch >= 19.9"},
        {"upward without invert looks up",
         "touch down 2 800 360\nframes 1\ntouch move 2 800 310\nframes 2\nexpect Player.pitch <= -9.9"},
        {"a tap reaches Pause while another finger steers",
         "touch down 1 170 550\nframes 1\ntouch move 1 170 450\ntouch down 4 1232 48\nframes 1\ntouch up 4\nframes 1\n"
         "expect object pnPause active"},
        {"a tap that slides off Pause presses nothing",
         "touch down 4 1232 48\nframes 1\ntouch move 4 640 360\ntouch up 4\nframes 1\nexpect object pnPause inactive"},
        {"a cancelled tap presses nothing",
         "touch down 4 1232 48\nframes 1\ntouch cancel 4\nframes 1\nexpect object pnPause inactive"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new game for each row keeps fingers and settings apart. The row about looking up
        // without invert comes after one that stores SettingsInvertY 1, and still expects the
        // default direction.
        Launch();
        // One of the two must be a std::string, as two plain character pointers cannot be added.
        auto [status, message] = Play(std::string(kLevel) + c.steps);
        EXPECT_EQ(status, 0) << message;
    }
}

// On a phone's wider screen the pad sits where it is placed and its travel grows with the interface's scale:
// the same share of the pad gives the same stick.
TEST_F(TouchStepsTest, ThePadSteersTheSameOnAWiderScreen) {
    Launch();
    // A reference to the world's own screen, so the new size is in force before the level is
    // loaded below.
    Screen& screen = session->engine().world().screen();
    screen.width = 2340;
    screen.height = 1080;
    // The level is played first because the pad belongs to it and can be looked up only
    // afterwards. The second Play goes on in the same session.
    auto [status, message] = Play(kLevel);
    ASSERT_EQ(status, 0) << message;
    auto* pad = static_cast<game::MovePad*>(session->engine().world().FirstOfType(TypeOf<game::MovePad>()));
    // Both pointers are followed below, so a missing pad or ring has to end the test here.
    ASSERT_TRUE(pad && pad->ring);
    const Vec2 c = ui::Placed(pad->ring->object(), screen).center();
    const float travel = pad->radius * ui::ScaleOf(pad->ring->object(), screen);
    // The scale is the smaller of 2340 / 1280 = 1.83 and 1080 / 720 = 1.5, so the pad's travel
    // grows by 1.5.
    EXPECT_FLOAT_EQ(travel, pad->radius * 1.5f);
    // Layout measures y from the bottom and scripts measure it from the top, hence 1080 - c.y.
    auto at = [&](float dx) { return std::to_string(c.x + dx) + " " + std::to_string(1080 - c.y); };
    // Half the travel gives 0.4118 and not 0.5, as the dead zone around the centre takes its
    // share. The full travel still reaches 1.
    auto [moved, why] = Play("touch down 1 " + at(0) + "\nframes 1\ntouch move 1 " + at(travel / 2) +
                             "\nframes 1\nexpect PlayerInput.joystick 0.4118,0,0\ntouch move 1 " + at(travel) +
                             "\nframes 1\nexpect PlayerInput.joystick 1,0,0");
    EXPECT_EQ(moved, 0) << why;
}

TEST_F(TouchStepsTest, BadTouchStepsAreScriptErrors) {
    // In turn: no action, an unknown action, a missing coordinate, a finger that is no number or
    // is negative, words too many after `up`, a missing finger, and a coordinate that is no number
    // or is negative.
    const char* bad[] = {
        "touch",          "touch press 1 0 0", "touch down 1 0",   "touch down x 0 0",  "touch down -1 0 0",
        "touch up 1 5 5", "touch cancel",      "touch move 1 a 0", "touch move 1 -3 0",
    };
    for (const char* line : bad) {
        SCOPED_TRACE(line);
        // Parsing alone must throw, so no game is launched here.
        EXPECT_THROW(ParseScript(line, "t.scen", vocabulary), ScriptError);
    }
}

TEST_F(TouchStepsTest, APointOffTheScreenFailsTheRunThere) {
    // The screen is known only when the step runs: 1280 x 720 unless --size says otherwise.
    for (const char* line : {"touch move 1 1281 0", "touch down 1 0 721"}) {
        SCOPED_TRACE(line);
        Launch();
        auto [status, message] = Play(line);
        EXPECT_EQ(status, 1);
        EXPECT_NE(message.find("is off the 1280 x 720 screen"), std::string::npos) << message;
    }
}

}  // namespace
}  // namespace drev::driver
