/*
 * Tests the script steps that drive and check adverts, from parsing to the wording of a failure.
 * Play runs script text on the launched session and gives back a status and a message, while ads()
 * reaches the singleton directly to start the videos and banners which the steps then observe.
 * Counts build up within a test, so later expected numbers depend on the calls before them.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "adnet/Advertisements.h"
#include "adnet/HouseAds.h"
#include "app/driver/Domains.h"
#include "app/driver/Runner.h"
#include "engine/loop/Engine.h"
#include "scenes/Catalog.h"
#include "tests/driver/DriverSupport.h"

namespace drev::driver {
namespace {

// A session on the game's scenes with a memory store, in the splash, with the advert steps in the language.
class AdsStepsTest : public ::testing::Test, public DriverFixture {
protected:
    void SetUp() override {
        Prepare(true);
        Launch();
    }
    adnet::Advertisements& ads() { return adnet::Advertisements::Instance(); }
};

TEST_F(AdsStepsTest, MalformedAdvertStepsAreScriptErrors) {
    const char* bad[] = {"ads",
                         "ads play",
                         "ads ready now",
                         "expect ads",
                         "expect ads banner left",
                         "expect ads banner none smart",
                         "expect ads banner top wide",
                         "expect ads videos",
                         "expect ads videos -1",
                         "expect ads clicks 2",
                         "expect opened",
                         "expect opened-count x"};
    // Each line has to fail while it is parsed, before any step runs, so an incomplete, overlong
    // or out-of-range step can't get halfway through a script.
    for (const char* line : bad) EXPECT_THROW(ParseScript(line, "t.scen", vocabulary), ScriptError) << line;
}

TEST_F(AdsStepsTest, VideoStepsEndTheVideoShowingAndSayWhenThereIsNone) {
    auto [status, message] = Play("ads finish");
    EXPECT_EQ(status, 1);
    EXPECT_EQ(message, "t.scen:1: expected ads finish, got no rewarded video showing\n");

    ASSERT_EQ(Play("pref UserConsent 1\nads ready\nexpect Advertisements.rewardedAvailable true").first, 0);
    for (const char* end : {"skip", "finish"}) {
        // Left empty until the callback runs, which tells a callback that never came from one that
        // reported false.
        std::optional<bool> completed;
        ads().ShowRewardedVideo([&](bool c, std::string) { completed = c; });
        // The video is already counted while it shows, and the count isn't reset between rounds: 1
        // in the skip round, 2 in the finish round. Ending it must also make HouseVideo inactive.
        auto [s, m] = Play(std::string("expect ads videos ") + (end[0] == 's' ? "1" : "2") + "\nads " + end +
                           "\nexpect object HouseVideo inactive\nframes 1");
        ASSERT_EQ(s, 0) << m;
        ASSERT_TRUE(completed);
        // Only a video watched to its end reports true; a skipped one still calls back, with
        // false.
        EXPECT_EQ(*completed, end[0] == 'f');
        // Makes a video ready again, for the next round's ShowRewardedVideo.
        ASSERT_EQ(Play("ads ready").first, 0);
    }

    ASSERT_EQ(Play("ads none\nwait 3\nexpect Advertisements.rewardedAvailable false").first, 0);
}

TEST_F(AdsStepsTest, AdvertExpectationsSayWhatWasFound) {
    ASSERT_EQ(Play("expect ads banner none\nexpect ads requests 0\nexpect opened-count 0").first, 0);
    EXPECT_EQ(Play("expect ads banner top").second, "t.scen:1: expected ads banner top, got none\n");

    ads().SetUserConsent(true);  // two preloads
    ads().ShowBanner(adnet::BannerPosition::Bottom, adnet::BannerType::SmartBanner);
    ASSERT_EQ(Play("expect ads banner bottom\nexpect ads banner bottom smart").first, 0);
    EXPECT_EQ(Play("expect ads banner bottom plain").second,
              "t.scen:1: expected ads banner bottom plain, got bottom smart\n");
    // The two preloads and the banner add up to 3 requests, from the 0 seen at the top of the
    // test.
    EXPECT_EQ(Play("expect ads requests 1").second, "t.scen:1: expected ads requests 1, got 3\n");
    EXPECT_EQ(Play("expect ads splashes 1").second, "t.scen:1: expected ads splashes 1, got 0\n");
    EXPECT_EQ(Play("expect opened https://x.example").second,
              "t.scen:1: expected opened https://x.example, got nothing opened\n");
}

}  // namespace
}  // namespace drev::driver
