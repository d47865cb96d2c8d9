/*
 * Presses the buttons of the advert test panel by calling its methods, with a scripted network in
 * place of a real one. Results are read in two places: the panel's own output text, and the list
 * of calls that reached the network. Launch must come before Boot, so that the scripted network is
 * in place when the panel starts.
 */
#include <gtest/gtest.h>

#include "game/ads/AdManagerTesting.h"
#include "tests/ads/AdsSupport.h"

namespace drev::game {
namespace {

using testing::GameFixture;

class AdTestPanelTest : public ::testing::Test, public GameFixture {
protected:
    // Starts a new run each time, so a reference from an earlier call must not be used after the
    // next one.
    adManagerTesting& Open() {
        Launch();
        Boot("AdTest");
        auto panel = FindObjectOfType<adManagerTesting>();
        EXPECT_TRUE(panel);
        return *panel;
    }
    static std::string Shown(const adManagerTesting& p) { return p.OutPut ? p.OutPut->text : "(no text)"; }
};

TEST_F(AdTestPanelTest, EachButtonAsksForItsAdvertOnlyOnceConsentIsSet) {
    adManagerTesting& panel = Open();
    // The panel's own splash advert comes regardless of consent.
    EXPECT_EQ(network->calls, (std::vector<std::string>{"Initialize", "ShowSplash"}));

    // Each row holds a button's method, the text shown without and with consent, and the call the
    // network should receive.
    struct Press {
        void (adManagerTesting::*op)();
        std::string before, after, call;
    };
    const Press presses[] = {
        {&adManagerTesting::showBannerAd, "Consent is not set", "Showing Banner ad", "ShowBanner bottom smart"},
        {&adManagerTesting::showInterstitialAd, "Consent is not set", "Showing interstitial", "ShowInterstitial"},
        {&adManagerTesting::showRewardedAd, "Consent is not set", "Showing rewarded ad", "ShowRewardedVideo"},
    };
    // Drops the calls made at start-up, so that the empty list below speaks for the presses alone.
    network->calls.clear();
    for (const Press& p : presses) {
        (panel.*p.op)();
        EXPECT_EQ(Shown(panel), p.before);
    }
    EXPECT_EQ(network->calls, std::vector<std::string>{});

    panel.setConsent();
    EXPECT_EQ(Shown(panel), "User Consent is set");
    EXPECT_EQ(adnet::Advertisements::Instance().GetUserConsent(), 1);
    for (const Press& p : presses) {
        network->calls.clear();
        (panel.*p.op)();
        EXPECT_EQ(Shown(panel), p.after);
        ASSERT_FALSE(network->calls.empty());
        // The first call is compared because a show may be followed by others.
        EXPECT_EQ(network->calls.front(), p.call);
    }
}

TEST_F(AdTestPanelTest, TheRewardedVideoEndWritesTheDebugLine) {
    struct Case {
        bool completed;
        std::string line, shown;
    };
    // An unfinished video replaces the panel's text, while a completed one leaves what the press
    // wrote.
    const Case cases[] = {
        {false, "Closed rewarded from: scripted -> Completed False", "not available this moment"},
        {true, "Closed rewarded from: scripted -> Completed True", "Showing rewarded ad"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.completed);
        adManagerTesting& panel = Open();
        panel.setConsent();
        panel.showRewardedAd();
        EndVideo(c.completed);
        EXPECT_EQ(adnet::Advertisements::Instance().debugLine(), c.line);
        EXPECT_EQ(Shown(panel), c.shown);
    }
}

}  // namespace
}  // namespace drev::game
