/*
 * Checks the steps that move the app to the background, the foreground or its end, and those that
 * ask whether the store has unsaved changes. Malformed lines must be refused by the parser, while
 * well-formed ones that cannot hold must fail with status 1 and a message naming the script line.
 */
#include <gtest/gtest.h>

#include "app/driver/Domains.h"
#include "app/driver/Runner.h"
#include "tests/driver/DriverSupport.h"

namespace drev::driver {
namespace {

// The testbed with the app's steps in the language.
class AppStepsTest : public ::testing::Test, public DriverFixture {
protected:
    void SetUp() override {
        Prepare(true);
        Launch("Testbed");
    }
};

TEST_F(AppStepsTest, MalformedAppStepsAreScriptErrors) {
    const char* bad[] = {"app",          "app asleep",           "app background now",
                         "expect store", "expect store flushed", "expect store saved now"};
    for (const char* line : bad) EXPECT_THROW(ParseScript(line, "t.scen", vocabulary), ScriptError) << line;
}

// In the background no frame runs, as on the phone; after the end of the process none runs at all.
TEST_F(AppStepsTest, FailuresSayWhatWasExpectedAndWhatWasFound) {
    struct Case {
        const char* script;
        const char* message;
    };
    // The number after the file name is the line of the failing step. The last two cases are a
    // pair: a changed preference is pending at first, and one frame is enough to save it.
    const Case cases[] = {
        {"app background\nframes 1", "t.scen:2: expected the game in the foreground, got it in the background\n"},
        {"app background\napp foreground\nframes 1\napp background\nuntil scene Testbed2 within 1",
         "t.scen:5: expected the game in the foreground, got it in the background\n"},
        {"app terminating\nframes 1", "t.scen:2: expected the game running, got it quit\n"},
        {"app terminating\nload Testbed2", "t.scen:2: expected the game running, got it quit\n"},
        {"pref a 1\nexpect store saved", "t.scen:2: expected store saved, got changes pending\n"},
        {"pref a 1\nframes 1\nexpect store pending", "t.scen:3: expected store pending, got every change saved\n"},
    };
    for (const Case& c : cases) {
        // A new launch for each case, since the one before may have left the app quit or in the
        // background.
        Launch("Testbed");
        auto [status, message] = Play(c.script);
        EXPECT_EQ(status, 1) << c.script;
        EXPECT_EQ(message, c.message) << c.script;
    }
}

}  // namespace
}  // namespace drev::driver
