/*
 * Covers the autoplay bot in two parts: a full run on a launched session, whose report must show
 * the route and the level's result, and the text that Summary makes from a report. The second part
 * needs no session, as it fills the reports by hand and can so reach outcomes the run does not
 * give, such as a lost or unfinished level.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "app/driver/Autoplay.h"
#include "app/driver/Domains.h"
#include "tests/driver/DriverSupport.h"

namespace drev::driver {
namespace {

class AutoplayTest : public ::testing::Test, public DriverFixture {};

// The report is read from the game itself, not from the route's own expectations.
TEST_F(AutoplayTest, TheReportSaysWhereTheBotWentAndHowTheLevelEnded) {
    Prepare(true);
    Launch();
    UseOfflineFeed(*session);
    AutoplayReport report;
    std::ostringstream errors;
    // Zero means the run succeeded; the checks below would be pointless on a report from a failed
    // one, so the test stops here and prints the collected errors.
    ASSERT_EQ(RunAutoplay(*session, vocabulary, errors, &report), 0) << errors.str();
    EXPECT_EQ(report.screens, (std::vector<std::string>{"Splash", "MainMenu", "CarShop", "LevelSelection",
                                                        "LoadingScene", "GamePlay"}));
    EXPECT_EQ(report.level, 1);
    EXPECT_EQ(report.mode, 1);
    EXPECT_EQ(report.outcome, "won");
    EXPECT_GT(report.coins, 0);
    EXPECT_GT(report.playSeconds, 10) << "the splash, the loading scene and the level's end take that long";
    EXPECT_GT(report.wallSeconds, 0);
}

TEST(AutoplaySummary, FourLinesForANewcomer) {
    const std::vector<std::string> road{"Splash", "MainMenu", "CarShop", "LevelSelection", "LoadingScene", "GamePlay"};
    struct Case {
        AutoplayReport report;
        std::string summary;
    };
    // The speed comes from the unrounded times: 11.72 / 0.024 is 488, whereas the printed 11.7 and
    // 0.02 would give 585. 30 / 4 keeps a decimal as 7.5x, and 2 / 4 is below 1, so it becomes
    // words instead of a factor. The cases also cover the singular "1 coin" and "1 screen", level
    // 0 as no level reached, and an empty store path as a temporary store.
    const Case cases[] = {
        {{road, 1, 1, "won", 5, 11.72, 0.024, ""},
         "Autoplay: 6 screens passed (Splash, MainMenu, CarShop, LevelSelection, LoadingScene, GamePlay)\n"
         "Level 1 of mode 1: won, 5 coins earned\n"
         "Played on a fresh store of its own, removed at the end (--store FILE keeps one)\n"
         "11.7 s of play in 0.02 s of wall time: 488x faster than real time\n"},
        {{road, 4, 2, "lost", 1, 30, 4, "/home/p/store.db"},
         "Autoplay: 6 screens passed (Splash, MainMenu, CarShop, LevelSelection, LoadingScene, GamePlay)\n"
         "Level 4 of mode 2: lost, 1 coin earned\n"
         "Played on the store /home/p/store.db\n"
         "30.0 s of play in 4.00 s of wall time: 7.5x faster than real time\n"},
        {{{"Splash"}, 0, 0, "not finished", 0, 2, 4, ""},
         "Autoplay: 1 screen passed (Splash)\n"
         "No level reached\n"
         "Played on a fresh store of its own, removed at the end (--store FILE keeps one)\n"
         "2.0 s of play in 4.00 s of wall time: slower than real time\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(Summary(c.report), c.summary);
}

}  // namespace
}  // namespace drev::driver
