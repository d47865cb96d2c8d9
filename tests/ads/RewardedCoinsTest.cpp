/*
 * Checks the reward flow shared by three screens: a press asks for a video, its completed end
 * builds a burst of flying coins, and the stored balance grows as the coins land. A table of
 * adapters lets one test body run on the different screen classes. Tests either go the whole way
 * through the scripted network with EndVideo, or call the completion directly when they care about
 * the burst alone. Time is counted in frames, and a new run is launched for each screen so that
 * balances and flights do not mix.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/Layout.h"
#include "game/loadout/CarSelection.h"
#include "game/menus/LevelSelection.h"
#include "game/menus/MainMenuUI.h"
#include "tests/ads/AdsSupport.h"

namespace drev::game {
namespace {

using testing::GameFixture;

// Both screens that carry the flow, driven alike.
struct Screen {
    // The functions below take the base class, so a test never needs to know which screen it has.
    // They cast to the concrete type, so a behaviour must be used with the entry whose find
    // returned it.
    const char* scene;
    std::function<Behaviour*()> find;
    std::function<void(Behaviour&)> earn;
    std::function<void(Behaviour&, bool)> complete;
    std::function<int(Behaviour&)> coins;
    std::function<const RewardedCoins&(Behaviour&)> rewards;
    std::function<void(Behaviour&, int)> setAmount;
    std::function<Ref<GameObject>(Behaviour&)> button;
    std::function<Ref<GameObject>(Behaviour&)> destination;
    bool clicks;       // the press plays the click
    bool ringsOnLand;  // each landing coin plays the coin sound
};

// Builds the entry for screen class T, which must offer the same member names as the others. The
// balance is read by name through the type's registration, not as a member, and std::get<int>
// throws if that field is not an int.
template <class T>
Screen Of(const char* scene, bool clicks, bool ringsOnLand = false) {
    return {scene,
            [] { return FindObjectOfType<T>().get(); },
            [](Behaviour& b) { static_cast<T&>(b).EarnCoins(); },
            [](Behaviour& b, bool c) { static_cast<T&>(b).CompleteMethod(c, "House"); },
            [](Behaviour& b) { return std::get<int>(b.type().Field("Coins")->get(b, 0)); },
            [](Behaviour& b) -> const RewardedCoins& { return static_cast<T&>(b).rewards(); },
            [](Behaviour& b, int n) { static_cast<T&>(b).amount = n; },
            [](Behaviour& b) { return static_cast<T&>(b).RewardedCoinsButton; },
            [](Behaviour& b) { return static_cast<T&>(b).destination; },
            clicks,
            ringsOnLand};
}

// The shop both clicks on the press and rings as coins land; the main menu just clicks, and the
// level selection does neither.
const Screen kScreens[] = {Of<MainMenuUI>("MainMenu", true), Of<LevelSelection>("LevelSelection", false),
                           Of<CarSelection>("CarShop", true, true)};

class RewardedCoinsTest : public ::testing::Test, public GameFixture {
protected:
    // Opens the screen with balance `balance`, consent given (unless told otherwise) and a video ready.
    Behaviour& Open(const Screen& s, int balance, bool consent = true) {
        // The order matters: Launch replaces the run, so consent and balance are set after it, and
        // the balance goes in before Boot so that the screen finds it when it starts.
        Launch();
        if (consent) adnet::Advertisements::Instance().SetUserConsent(true);
        PlayerPrefs::SetInt("Coins", balance);
        Boot(s.scene);
        Behaviour* screen = s.find();
        EXPECT_TRUE(screen);
        return *screen;
    }
    // A running total since the engine started, so tests compare it before and after a step.
    std::size_t Sounds() const { return engine->audio().started().size(); }
};

TEST_F(RewardedCoinsTest, ACompletedVideoPaysCoinByCoinAsTheyLand) {
    for (const Screen& s : kScreens) {
        SCOPED_TRACE(s.scene);
        Behaviour& screen = Open(s, 40);
        EXPECT_EQ(s.coins(screen), 40);
        // Read from the booted scene, so the test follows whatever positive amount the screen is
        // set to pay.
        const int n = std::get<int>(screen.type().Field("amount")->get(screen, 0));
        ASSERT_GT(n, 0);
        const std::size_t before = Sounds();
        s.earn(screen);
        // The press: the main menu clicks, the selection screen stays silent.
        EXPECT_EQ(Sounds() - before, s.clicks ? 1u : 0u);
        EXPECT_EQ(network->calls.back(), "ShowRewardedVideo");
        EndVideo(true);
        ASSERT_EQ(s.rewards(screen).inFlight(), n);

        // Every frame, the stored balance is the old one plus the coins that have landed; only in the shop
        // does each coin ring as it lands.
        const std::size_t afterPress = Sounds();
        // The two-second limit keeps the loop from running for ever if a coin never lands; the
        // check after the loop then fails on the time.
        double elapsed = 0;
        int landed = 0;
        while (s.rewards(screen).inFlight() > 0 && elapsed < 2) {
            Frames(1);
            elapsed += kFrame;
            landed = n - s.rewards(screen).inFlight();
            ASSERT_EQ(PlayerPrefs::GetInt("Coins"), 40 + landed) << "at " << elapsed << " s";
            ASSERT_EQ(s.coins(screen), 40 + landed);
            // The shortest flight is 0.3 s out plus 0.25 s home, 0.55 s in all, so no coin may pay
            // before that, less one frame for rounding.
            if (elapsed < 0.55 - kFrame) {
                ASSERT_EQ(landed, 0) << "at " << elapsed << " s";
            }
        }
        // The longest flight is 0.6 + 0.5 = 1.1 s, with two frames allowed for the steps to round
        // up.
        EXPECT_LE(elapsed, 1.1 + 2 * kFrame);
        EXPECT_EQ(PlayerPrefs::GetInt("Coins"), 40 + n);
        EXPECT_EQ(Sounds() - afterPress, s.ringsOnLand ? static_cast<std::size_t>(n) : 0u);
        // Every coin's object went as it landed.
        EXPECT_FALSE(GameObject::Find("Coin(Clone)"));
    }
}

TEST_F(RewardedCoinsTest, NothingIsPaidForNoAmountOrAnUnfinishedVideo) {
    struct Case {
        int amount;
        bool completed;
    };
    // The zero and negative amounts come with a completed video, so the amount is what stops the
    // payment. In the last row the amount is good and the unfinished video stops it.
    const Case cases[] = {{0, true}, {-5, true}, {25, false}};
    for (const Screen& s : kScreens)
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(s.scene) + " amount " + std::to_string(c.amount));
            Behaviour& screen = Open(s, 7);
            s.setAmount(screen, c.amount);
            s.earn(screen);
            // Also fails if no video was shown, so a press with nothing to pay must still show
            // one.
            EndVideo(c.completed);
            EXPECT_EQ(s.rewards(screen).inFlight(), 0);
            // Longer than the longest flight of 1.1 s, so a coin sent by mistake would have landed
            // and changed the balance.
            Seconds(1.5);
            EXPECT_EQ(PlayerPrefs::GetInt("Coins"), 7);
            EXPECT_FALSE(GameObject::Find("Coin(Clone)"));
        }
}

TEST_F(RewardedCoinsTest, TwoOverlappingBurstsPayBothAndAVideoReportedTwicePaysOnce) {
    for (const Screen& s : kScreens) {
        SCOPED_TRACE(s.scene);
        Behaviour& screen = Open(s, 0);
        s.earn(screen);
        // Copied before the video ends, so that the same report can be sent a second time below.
        auto first = network->video;
        EndVideo(true);
        first(true, "scripted");  // the same video reports again
        Frames(1);
        // One burst of 25, not 50: the repeated report adds nothing. The second press is a new
        // video and does add its own 25 while the first coins are still in the air.
        EXPECT_EQ(s.rewards(screen).inFlight(), 25);
        s.earn(screen);
        EndVideo(true);
        EXPECT_EQ(s.rewards(screen).inFlight(), 50);
        Seconds(1.3);
        EXPECT_EQ(s.rewards(screen).inFlight(), 0);
        EXPECT_EQ(PlayerPrefs::GetInt("Coins"), 50);
    }
}

TEST_F(RewardedCoinsTest, BeforeConsentThePressRequestsNothingAndSaysNothing) {
    for (const Screen& s : kScreens) {
        SCOPED_TRACE(s.scene);
        Behaviour& screen = Open(s, 3, false);
        Frames(1);
        // A network with fill shows the button anyway.
        EXPECT_TRUE(s.button(screen)->activeInHierarchy());
        // Cleared after the screen has started, so that what is found afterwards comes from the
        // press.
        network->calls.clear();
        Log::Clear();
        const std::size_t before = Sounds();
        s.earn(screen);
        Frames(2);
        EXPECT_EQ(network->calls, std::vector<std::string>{});
        EXPECT_EQ(Log::Lines(), std::deque<std::string>{});
        // The click belongs to the press itself, so it sounds even when no video follows.
        EXPECT_EQ(Sounds() - before, s.clicks ? 1u : 0u);
        EXPECT_EQ(PlayerPrefs::GetInt("Coins"), 3);
    }
}

TEST_F(RewardedCoinsTest, TheButtonShowsOnceAVideoIsReadyAndStays) {
    for (const Screen& s : kScreens) {
        SCOPED_TRACE(s.scene);
        Launch();
        // Set after Launch, which makes a new network, and before Boot, so that the screen does
        // not see a ready video in its first frame.
        network->videoReady = false;
        Boot(s.scene);
        Behaviour& screen = *s.find();
        Frames(3);
        EXPECT_FALSE(s.button(screen)->activeSelf());
        network->videoReady = true;
        Frames(1);
        EXPECT_TRUE(s.button(screen)->activeSelf());
        // Withdrawing the video must not hide the button again: readiness is a one-way switch for
        // the screen's lifetime here.
        network->videoReady = false;
        Frames(3);
        EXPECT_TRUE(s.button(screen)->activeSelf());
    }
}

// Where an element is drawn, in the screen's pixels.
Vec2 DrawnAt(const GameObject& o) { return ui::Placed(o, CurrentWorld().screen()).center(); }

TEST_F(RewardedCoinsTest, DrawsComeInTheirOrderAndTheDestinationIsReadWhenTheBurstIsBuilt) {
    for (const Screen& s : kScreens) {
        SCOPED_TRACE(s.scene);
        Behaviour& screen = Open(s, 0);
        // Taken before the burst, because the counter is moved afterwards and its old place is the
        // one the coins must aim for.
        const Vec2 button = DrawnAt(*s.button(screen)), counter = DrawnAt(*s.destination(screen));
        Random::InitState(99);
        s.complete(screen, true);
        // Moving the counter after the burst was built changes no flight.
        s.destination(screen)->transform.SetPosition({5, 5, 0});
        s.destination(screen)->GetComponent<RectTransform>()->rect.x += 300;

        // The same seed replays the numbers the burst drew. The loop below then has to draw in the
        // same order, x, y, time out, time home, coin by coin; one draw more or less would shift
        // all that follow.
        Random::InitState(99);
        auto flights = s.rewards(screen).flights();
        ASSERT_EQ(flights.size(), 25u);
        const Vec3 p = flights[0].coin->transform.position();
        // Taken from the first coin and expected of the others, which shows that they share one
        // target. That the target is the right place is checked after the loop.
        const Vec3 dest = flights[0].sequence.steps()[1].to;
        for (std::size_t i = 0; i < flights.size(); ++i) {
            SCOPED_TRACE(i);
            const float sx = Random::Range(p.x - 600, p.x + 600);
            const float sy = Random::Range(p.y - 600, p.y + 600);
            const float out = Random::Range(0.3f, 0.6f);
            const float home = Random::Range(0.25f, 0.5f);
            const std::vector<tween::TweenStep> want = {{{sx, sy, 0}, out, tween::Ease::OutBack},
                                                        {dest, home, tween::Ease::Linear}};
            EXPECT_EQ(flights[i].sequence.steps(), want);
            // Every coin starts at the same point, unturned, and is drawn where the button is.
            const GameObject& coin = *flights[i].coin;
            EXPECT_EQ(coin.transform.position(), p);
            EXPECT_EQ(coin.transform.rotation(), Quat::identity());
            EXPECT_NEAR(DrawnAt(coin).x, button.x, 0.01f);
            EXPECT_NEAR(DrawnAt(coin).y, button.y, 0.01f);
        }
        // At the end of its flight a coin is drawn where the counter was when the burst was built.
        auto rt = flights[0].coin->GetComponent<RectTransform>();
        // Sets the coin's rect so that its centre falls on the target: a coin 40 wide bound for x
        // = 100 would start at 80. Drawn there, it must meet the counter's earlier place.
        rt->rect.x = dest.x - rt->rect.width / 2;
        rt->rect.y = dest.y - rt->rect.height / 2;
        EXPECT_NEAR(DrawnAt(*flights[0].coin).x, counter.x, 0.01f);
        EXPECT_NEAR(DrawnAt(*flights[0].coin).y, counter.y, 0.01f);
    }
}

// Builds one large burst and looks at its planned steps without running a frame, so the times and
// targets are read before a coin moves.
TEST_F(RewardedCoinsTest, ScatterAndTimesStayWithinTheirBounds) {
    Behaviour& screen = Open(kScreens[0], 0);
    MainMenuUI& menu = static_cast<MainMenuUI&>(screen);
    // Large enough for the edges to be hit: the outer 50 of a 1200 wide range is 1 draw in 24,
    // about 83 of 2000. Totals under 0.6 s or over 1.05 s are rarer, about 1 in 60 each, or some
    // 33 coins.
    menu.amount = 2000;
    menu.CompleteMethod(true, "House");
    ASSERT_FALSE(menu.rewards().flights().empty());
    const Vec3 p = menu.rewards().flights()[0].coin->transform.position();
    // The lows start far too high and the highs far too low, so the first coin replaces them all.
    float lowX = 1e9f, highX = -1e9f, lowT = 1e9f, highT = -1e9f;
    for (const auto& f : menu.rewards().flights()) {
        auto steps = f.sequence.steps();
        ASSERT_EQ(steps.size(), 2u);
        EXPECT_GE(steps[0].to.y, p.y - 600);
        EXPECT_LE(steps[0].to.y, p.y + 600);
        EXPECT_EQ(steps[0].to.z, 0);
        EXPECT_GE(steps[0].seconds, 0.3f);
        EXPECT_LE(steps[0].seconds, 0.6f);
        EXPECT_GE(steps[1].seconds, 0.25f);
        EXPECT_LE(steps[1].seconds, 0.5f);
        lowX = std::min(lowX, steps[0].to.x);
        highX = std::max(highX, steps[0].to.x);
        lowT = std::min(lowT, steps[0].seconds + steps[1].seconds);
        highT = std::max(highT, steps[0].seconds + steps[1].seconds);
    }
    EXPECT_GE(lowX, p.x - 600);
    EXPECT_LE(highX, p.x + 600);
    // The draws cover their ranges, not a corner of them.
    EXPECT_LT(lowX, p.x - 550);
    EXPECT_GT(highX, p.x + 550);
    // Totals run from 0.3 + 0.25 = 0.55 s to 0.6 + 0.5 = 1.1 s, so these two limits ask for coins
    // within 0.05 s of either end.
    EXPECT_LT(lowT, 0.6f);
    EXPECT_GT(highT, 1.05f);
}

TEST_F(RewardedCoinsTest, CoinsStillFlyingArePaidWhenTheScreenGoes) {
    // The process id keeps test processes running at the same time out of each other's stores.
    const auto dir = std::filesystem::temp_directory_path() / ("drev_rewards_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    for (const Screen& s : kScreens)
        for (bool quit : {false, true}) {
            SCOPED_TRACE(std::string(s.scene) + (quit ? ": the game quits" : ": another scene"));
            const auto store = dir / "store.db";
            // Each case begins without the balance the case before left in the file.
            std::filesystem::remove(store);
            Launch(PlatformKind::Desktop, store);  // on a store that outlives the run
            adnet::Advertisements::Instance().SetUserConsent(true);
            PlayerPrefs::SetInt("Coins", 10);
            Boot(s.scene);
            Behaviour& screen = *s.find();
            s.earn(screen);
            EndVideo(true);
            // Well short of the 0.55 s of the fastest flight, so all 25 coins are still in the
            // air.
            Seconds(0.2);
            ASSERT_EQ(s.rewards(screen).inFlight(), 25);
            if (quit) {
                // Launching again ends the old run and reads the same file back, so 35, the old 10
                // plus 25, must have been written while the old run was closing.
                Launch(PlatformKind::Desktop, store);
                EXPECT_EQ(PlayerPrefs::GetInt("Coins"), 35);
                continue;
            }
            // One frame is enough for the load, and the coins in flight are paid at once when
            // their screen goes, not after their remaining time.
            engine->RequestLoad("LoadingScene");
            Frames(1);
            EXPECT_EQ(PlayerPrefs::GetInt("Coins"), 35);
            Seconds(1.5);
            EXPECT_EQ(PlayerPrefs::GetInt("Coins"), 35);  // nothing lands twice
        }
    // The last run still uses the store, so the engine goes before its folder is removed.
    engine.reset();
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace drev::game
