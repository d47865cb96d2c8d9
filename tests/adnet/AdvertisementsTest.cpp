/*
 * Drives the advert service through a real engine, with the house network standing behind it, and
 * checks what was requested, shown and reported back. Time moves only when a test runs frames, so
 * waits are written as the network's own durations with a small margin on either side. The tests
 * share one order of steps: initialise, give consent, let the load time pass, then show. The
 * network's counters start from zero with each launch, which lets the tests compare exact totals.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "adnet/Advertisements.h"
#include "adnet/HouseAds.h"
#include "adnet/SplashAds.h"
#include "engine/core/Log.h"
#include "engine/loop/Engine.h"
#include "engine/store/PlayerPrefs.h"

namespace drev::adnet {
namespace {

// Matches a whole line, not a part of one. SetUp clears the log but Launch does not, so lines from
// before a relaunch within a test still count.
bool Logged(const std::string& line) {
    for (auto& l : Log::Lines())
        if (l == line) return true;
    return false;
}

// An engine with one empty scene and a memory store, run at 60 frames a second.
class AdvertisementsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        Log::Clear();
        catalog.Add("Empty", [] {});
        catalog.Add("Other", [] {});
        Launch();
    }
    void Launch() {
        // The old engine goes before the new one is built, so the two never exist side by side.
        engine.reset();
        EngineOptions o;
        o.scenes = &catalog;
        engine = std::make_unique<Engine>(std::move(o));
        engine->Boot();
        engine->Frame(kFrame);
    }
    void Seconds(double s) {
        // Rounded to whole frames, since the division may land just under one: 0.1 s is 6 frames,
        // and Seconds(kFrame) is exactly 1.
        for (long i = std::lround(s / kFrame); i > 0; --i) engine->Frame(kFrame);
    }
    Advertisements& ads() { return Advertisements::Instance(); }
    HouseAds& house() { return *ads().houseAds(); }
    // Initialised, with the player's consent, and the first rewarded video ready.
    void ReadyToServe() {
        ads().Initialize();
        ads().SetUserConsent(true);
        Seconds(HouseAds::kLoadSeconds + 0.1);
        // A failed ASSERT leaves only this helper; the test that called it runs on.
        ASSERT_TRUE(ads().IsRewardVideoAvailable());
    }

    static constexpr double kFrame = 1.0 / 60;
    SceneCatalog catalog;
    std::unique_ptr<Engine> engine;
};

TEST_F(AdvertisementsTest, NothingIsRequestedOrShownBeforeConsent) {
    ads().Initialize();
    bool called = false;
    ads().ShowBanner(BannerPosition::Top, BannerType::Banner);
    // A refused advert drops its callback instead of calling it with a failure, so game code must
    // not wait for one.
    ads().ShowInterstitial([&] { called = true; });
    ads().ShowRewardedVideo([&](bool, std::string) { called = true; });
    Seconds(10);
    EXPECT_EQ(house().counts().requests, 0);
    EXPECT_FALSE(house().banner().shown);
    EXPECT_FALSE(ads().IsRewardVideoAvailable());
    EXPECT_FALSE(ads().UserConsentWasSet());
    EXPECT_FALSE(called);
    EXPECT_TRUE(Logged("Advert refused (banner): the player has not answered the consent step"));
}

TEST_F(AdvertisementsTest, ConsentGivenBeforeInitialisingWaitsForIt) {
    ads().SetUserConsent(true);
    // The answer is stored at once, though the network has not been told yet.
    EXPECT_EQ(PlayerPrefs::GetInt("UserConsent", 0), 1);
    Seconds(3);
    EXPECT_EQ(house().counts().requests, 0);
    EXPECT_EQ(house().consent(), 0);  // the network hears the answer only once initialised
    ads().Initialize();
    EXPECT_EQ(house().consent(), 1);
    EXPECT_EQ(house().counts().requests, 2);  // an interstitial and a rewarded video
    // A second call changes nothing: the total stays at 2 rather than going to 4.
    ads().Initialize();
    EXPECT_EQ(house().counts().requests, 2);
}

// The key's presence alone decides whether consent was set, so a stored 0 counts as an answer. The
// raw value is handed back unchanged, while the network hears 1 as accepted and any other value in
// the table as refused: 7 reads back as 7 but reaches it as 2. A refusal still leads to the two
// requests.
TEST_F(AdvertisementsTest, StoredConsentIsSetWhenTheKeyExists) {
    struct Case {
        std::optional<int> stored;
        bool set;
        int value;
        int network;  // what the network is told: 0 nothing, 1 accepted, 2 refused
    };
    const Case cases[] = {
        {std::nullopt, false, 0, 0}, {1, true, 1, 1}, {2, true, 2, 2}, {0, true, 0, 2}, {7, true, 7, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? std::to_string(*c.stored) : "absent");
        Launch();
        // Written after the launch and before Initialize, which is where a stored answer is passed
        // on to the network.
        if (c.stored) PlayerPrefs::SetInt("UserConsent", *c.stored);
        ads().Initialize();
        EXPECT_EQ(ads().UserConsentWasSet(), c.set);
        EXPECT_EQ(ads().GetUserConsent(), c.value);
        EXPECT_EQ(house().consent(), c.network);
        EXPECT_EQ(house().counts().requests, c.set ? 2 : 0);
    }
}

TEST_F(AdvertisementsTest, RewardedVideoBecomesAvailableShortlyAfterConsent) {
    ads().Initialize();
    // These five seconds must not count towards the load, which starts with the consent and not
    // with Initialize.
    Seconds(5);
    EXPECT_FALSE(ads().IsRewardVideoAvailable());
    ads().SetUserConsent(true);
    EXPECT_FALSE(ads().IsRewardVideoAvailable());
    // Stops 0.1 s short of the load time; the 0.2 s that follow cross it, so the video is pinned
    // to a window of that width.
    Seconds(HouseAds::kLoadSeconds - 0.1);
    EXPECT_FALSE(ads().IsRewardVideoAvailable());
    Seconds(0.2);
    EXPECT_TRUE(ads().IsRewardVideoAvailable());
}

TEST_F(AdvertisementsTest, RewardedVideoReportsHowItClosedOnALaterFrame) {
    enum class End { PlaysOut, Finish, Skip };
    struct Case {
        End end;
        bool completed;
    };
    // Each case gets a fresh launch, so the totals below hold for one video alone.
    for (const Case& c : {Case{End::PlaysOut, true}, Case{End::Finish, true}, Case{End::Skip, false}}) {
        SCOPED_TRACE(static_cast<int>(c.end));
        Launch();
        ReadyToServe();
        std::optional<std::pair<bool, std::string>> got;
        ads().ShowRewardedVideo([&](bool completed, std::string advertiser) { got.emplace(completed, advertiser); });
        EXPECT_TRUE(house().videoShowing());
        // The video on screen is the one that was ready, and its replacement has not loaded yet.
        EXPECT_FALSE(ads().IsRewardVideoAvailable());
        if (c.end == End::PlaysOut) {
            Seconds(HouseAds::kVideoSeconds - 0.1);
            EXPECT_TRUE(house().videoShowing());
            EXPECT_FALSE(got);
            Seconds(0.2);
        } else {
            c.end == End::Finish ? house().FinishVideo() : house().SkipVideo();
            EXPECT_FALSE(got) << "the callback must not run inside the call that closed the video";
            engine->Frame(kFrame);
        }
        // An assertion, not an expectation, because the lines after it read through the optional.
        ASSERT_TRUE(got);
        EXPECT_EQ(got->first, c.completed);
        EXPECT_EQ(got->second, HouseAds::kAdvertiser);
        EXPECT_EQ(house().counts().videos, 1);
        // The next one is requested at once and ready a short time later.
        EXPECT_EQ(house().counts().requests, 3);
        Seconds(HouseAds::kLoadSeconds + 0.1);
        EXPECT_TRUE(ads().IsRewardVideoAvailable());
    }
}

TEST_F(AdvertisementsTest, VideoRunsOnRealTimeWhileGameTimeStands) {
    ReadyToServe();
    bool done = false;
    ads().ShowRewardedVideo([&](bool completed, std::string) { done = completed; });
    // Game time stops here while the frames go on, so a video timed by the game clock would never
    // end.
    engine->SetTimeScale(0);
    Seconds(HouseAds::kVideoSeconds + 0.1);
    EXPECT_TRUE(done);
}

// Lack of fill hides even a video that has already loaded. Asking for one meanwhile is not kept
// for later: its callback stays silent through the ten seconds.
TEST_F(AdvertisementsTest, NoFillMeansNoVideoUntilThereIsFill) {
    ReadyToServe();
    house().SetRewardedFill(false);
    EXPECT_FALSE(ads().IsRewardVideoAvailable());
    bool called = false;
    ads().ShowRewardedVideo([&](bool, std::string) { called = true; });
    Seconds(10);
    EXPECT_FALSE(ads().IsRewardVideoAvailable());
    EXPECT_FALSE(called);
    house().SetRewardedFill(true);
    // No frame has run since the fill came back, so the video is available at once, without
    // another load.
    EXPECT_TRUE(ads().IsRewardVideoAvailable());
}

// An interstitial asked for too early is dropped, not queued. Both callbacks add to the same
// counter, so the final count of 1 also shows that the early one was never called.
TEST_F(AdvertisementsTest, InterstitialShowsWhenReadyAndReportsItsClose) {
    ads().Initialize();
    ads().SetUserConsent(true);
    int closed = 0;
    ads().ShowInterstitial([&] { ++closed; });  // still loading: nothing
    EXPECT_EQ(house().counts().interstitials, 0);
    Seconds(HouseAds::kLoadSeconds + 0.1);
    ads().ShowInterstitial([&] { ++closed; });
    EXPECT_TRUE(house().interstitialShowing());
    ads().ShowInterstitial();  // one at a time
    EXPECT_EQ(house().counts().interstitials, 1);
    Seconds(30);
    EXPECT_TRUE(house().interstitialShowing()) << "an interstitial stays until closed";
    house().CloseInterstitial();
    // The close is reported on a frame after the call, as with a rewarded video.
    engine->Frame(kFrame);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(house().interstitialShowing());
    // Two requests from the consent and one to replace the interstitial that was shown.
    EXPECT_EQ(house().counts().requests, 3);
}

TEST_F(AdvertisementsTest, BannersSitWhereTheyAreAskedFor) {
    ReadyToServe();
    struct Case {
        BannerPosition position;
        BannerType type;
        Rect rect;
    };
    // Rectangles are in a 1280 by 720 layout with y counted up from the bottom edge. A plain
    // banner is centred, (1280 - 728) / 2 = 276, and at the top it starts at 720 - 90 = 630; a
    // smart banner takes the full width.
    const Case cases[] = {
        {BannerPosition::Top, BannerType::Banner, {276, 630, 728, 90}},
        {BannerPosition::Bottom, BannerType::Banner, {276, 0, 728, 90}},
        {BannerPosition::Top, BannerType::SmartBanner, {0, 630, 1280, 90}},
        {BannerPosition::Bottom, BannerType::SmartBanner, {0, 0, 1280, 90}},
    };
    auto object = ads().gameObject()->FindChild("HouseBanner");
    ASSERT_TRUE(object);
    for (const Case& c : cases) {
        // Asked for again while it shows, the banner moves to its new place with no HideBanner
        // between.
        ads().ShowBanner(c.position, c.type);
        EXPECT_TRUE(object->activeInHierarchy());
        EXPECT_EQ(object->GetComponent<RectTransform>()->rect, c.rect);
        EXPECT_EQ(house().banner().position, c.position);
        EXPECT_EQ(house().banner().type, c.type);
    }
    ads().HideBanner();
    // Hiding only deactivates the object, so the pointer found before the loop still serves here.
    EXPECT_FALSE(object->activeInHierarchy());
    EXPECT_FALSE(house().banner().shown);
}

// The banner takes its strip of the screen for as long as it shows: as tall as it is laid out there, at its
// edge, for the canvases beneath the advert's.
TEST_F(AdvertisementsTest, AShownBannerReservesItsStripOfTheScreen) {
    Screen& screen = engine->world().screen();
    ads().ShowBanner(BannerPosition::Top, BannerType::Banner);
    EXPECT_FALSE(screen.banner.shown) << "no banner before consent, no strip";
    ReadyToServe();
    struct Case {
        const char* what;
        int width, height;
        Insets safe;
        BannerPosition position;
        float stripHeight;  // 90 reference pixels at the safe area's scale
    };
    // The strip is 90 times the safe area's height over 720. A height of 1080 gives 1.5 and so
    // 135; bars of 60 at the top and bottom leave 960, which gives 1.333 and so 120. On these wide
    // screens the width does not set the scale, as 2340 / 1280 would give about 1.83.
    const Case cases[] = {
        {"the reference screen", 1280, 720, {}, BannerPosition::Top, 90},
        {"a phone's, at the bottom", 2340, 1080, {}, BannerPosition::Bottom, 135},
        {"a phone's with bars at the top and bottom",
         2340,
         1080,
         {0, 60, 0, 60},
         BannerPosition::Top,
         90 * 960.0f / 720},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        screen.width = c.width;
        screen.height = c.height;
        screen.safeArea = c.safe;
        ads().ShowBanner(c.position, BannerType::Banner);
        Seconds(kFrame);  // the screen may change under it: it follows each frame
        EXPECT_TRUE(screen.banner.shown);
        EXPECT_EQ(screen.banner.edge, c.position == BannerPosition::Top ? ScreenEdge::Top : ScreenEdge::Bottom);
        EXPECT_FLOAT_EQ(screen.banner.height, c.stripHeight);
        // The order goes with the strip so that canvases beneath the advert's can tell that it
        // covers them.
        EXPECT_EQ(screen.banner.sortingOrder, Advertisements::kCanvasOrder);
    }
    ads().HideBanner();
    EXPECT_FALSE(screen.banner.shown);
}

TEST_F(AdvertisementsTest, SplashAdvertClosesByItselfOrWhenClosed) {
    SplashAds::Show();  // the second network's kit asks no consent of its own
    EXPECT_TRUE(house().splashShowing());
    EXPECT_EQ(house().counts().splashes, 1);
    Seconds(HouseAds::kSplashSeconds + 0.1);
    EXPECT_FALSE(house().splashShowing());
    SplashAds::Show();
    // Closing a splash takes effect within the call, so no frame is run before the check.
    house().CloseSplash();
    EXPECT_FALSE(house().splashShowing());
    EXPECT_EQ(house().counts().splashes, 2);
    // No consent was given here, so neither request is the usual preloading: each of the two
    // splashes made one.
    EXPECT_EQ(house().counts().requests, 2);
}

TEST_F(AdvertisementsTest, OneInstanceForTheRunThatStartsAgainWithTheNextRun) {
    Advertisements* first = &ads();
    EXPECT_EQ(&ads(), first);
    engine->RequestLoad("Other");
    engine->Frame(kFrame);
    EXPECT_EQ(Advertisements::Existing(), first) << "the package's object survives scene loads";
    house().SetRewardedFill(true);
    Launch();
    // Must be checked before ads() is called again, as that makes a new instance when there is
    // none. From the relaunch on, first points at an object that is gone and must not be used.
    EXPECT_EQ(Advertisements::Existing(), nullptr);
    EXPECT_FALSE(ads().IsRewardVideoAvailable());
    EXPECT_EQ(house().counts().requests, 0);
}

// An exception from game code must not escape the engine's frame or stop later callbacks. Both
// adverts are ready from the start, so the order of the two closings is the test's own choice.
TEST_F(AdvertisementsTest, AFailingCallbackIsLoggedAndTheRestStillRun) {
    ReadyToServe();
    bool second = false;
    ads().ShowInterstitial([] { throw MissingReferenceError("gone"); });
    house().CloseInterstitial();
    // The throwing callback runs during these frames, not inside CloseInterstitial; if its
    // exception got out, the test would end here.
    Seconds(HouseAds::kLoadSeconds + 0.1);
    ads().ShowRewardedVideo([&](bool, std::string) { second = true; });
    house().FinishVideo();
    engine->Frame(kFrame);
    EXPECT_TRUE(second);
    EXPECT_TRUE(Logged("Error in an advert callback: gone"));
}

// The debug line needs neither Initialize nor consent. The text on screen and the value debugLine
// returns must agree.
TEST_F(AdvertisementsTest, DebugLineIsWrittenOverThePicture) {
    ads().ShowDebugLine("Closed rewarded from: x -> Completed True");
    auto text = ads().gameObject()->FindChild("txtAdDebug")->GetComponent<Text>();
    EXPECT_EQ(text->text, "Closed rewarded from: x -> Completed True");
    EXPECT_EQ(ads().debugLine(), text->text);
}

}  // namespace
}  // namespace drev::adnet
