/*
 * Runs the three promotion components, interstitial, banner and icon, through real HTTP downloads
 * from a loopback server and checks what they show, log and open. A test sets the feed, boots the
 * scene with every feed address pointed at the server, and steps frames until the downloads
 * settle. It may then change the feed and fetch again or tap. Each component keeps a static place
 * counter, which ends with the engine, so a case that follows another in the same test resets the
 * engine first. Links are caught by a recording opener.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <thread>

#include "engine/core/Log.h"
#include "engine/loop/Engine.h"
#include "engine/ui/HitTest.h"
#include "game/promo/CrossPromo.h"
#include "game/promo/PromoBanner.h"
#include "scenes/Catalog.h"
#include "scenes/PromoTestbed.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/Pictures.h"

namespace drev::game {
namespace {

using testing::LoopbackServer;

constexpr const char* kApp = "com.drevmark.game";

// The arguments go into the XML unescaped, so they must hold no markup characters of their own.
std::string Game(const std::string& id, const std::string& text, const std::string& thumb, const std::string& link) {
    return "<game id=\"" + id + "\"><promoText>" + text + "</promoText><thumbURL>" + thumb + "</thumbURL><Link>" +
           link + "</Link></game>";
}

// The PromoTestbed scene fetching from a loopback server whose feed a test changes as it goes.
class PromoTest : public ::testing::Test {
protected:
    PromoTest()
        : server([this](const std::string& path) {
              // The same lock as in SetFeed, so a request never reads a feed while a test is
              // replacing it.
              std::lock_guard lock(mutex);
              if (path == "/feed.xml") return feedReply ? *feedReply : LoopbackServer::Ok(feed, "text/xml");
              // This name and broken.png have to be matched before the general .png rule, which
              // would answer both with a good picture. The reply promises 500 bytes and carries
              // none, so the download stays unfinished.
              if (path == "/stall.png")
                  return LoopbackServer::Reply{"HTTP/1.1 200 OK\r\nContent-Length: 500\r\n\r\n", 60};
              // Only the first 70 bytes of a PNG: the download succeeds and the decoding is what
              // fails.
              if (path == "/broken.png") return LoopbackServer::Ok(testing::Png(32, 32).substr(0, 70));
              if (path.ends_with(".png")) return LoopbackServer::Ok(testing::Png(4, 4), "image/png");
              return LoopbackServer::Status(404);
          }) {
        Log::SetEcho(false);
        Log::Clear();
        scenes::AddPromoTestbedScenes(catalog);
        scenes::RegisterGameTypes();
    }

    void SetFeed(const std::string& games, std::optional<LoopbackServer::Reply> reply = std::nullopt) {
        std::lock_guard lock(mutex);
        feed = games;
        // Left out, the reply is cleared, so a plain SetFeed(good) after a 404 serves the feed
        // normally again.
        feedReply = std::move(reply);
    }
    std::string Thumb(const std::string& name) const { return server.base() + "/" + name; }

    // Boots the scene with every promotion pointed at the server, and lets the first fetches settle.
    void Boot(const std::string& address = "/feed.xml", bool settle = true) {
        EngineOptions o;
        o.scenes = &catalog;
        auto opener = std::make_unique<RecordingUrlOpener>();
        // The engine takes ownership of the opener; this plain pointer is good only until that
        // engine is reset.
        opened = opener.get();
        o.urlOpener = std::move(opener);
        engine = std::make_unique<Engine>(std::move(o));
        std::string url = server.base() + address;
        // Must be in place before Boot loads the scene. All three platform addresses are set, so
        // the outcome doesn't depend on which one the build reads.
        engine->systems().sceneLoaded = [this, url] {
            std::vector<Component*> all;
            for (const TypeInfo* t : {&TypeOf<CrossPromo>(), &TypeOf<PromoBanner>(), &TypeOf<PromoIcon>()})
                engine->world().AllOfType(*t, all, false);
            for (Component* c : all) {
                auto* p = static_cast<PromoFeed*>(c);
                p->crossPromoXMLUrlAndroid = p->crossPromoXMLUrlIOS = p->crossPromoXMLUrlWeb = url;
            }
        };
        engine->Boot("PromoTestbed");
        // With settle off a single frame runs: a test with a stalled picture would otherwise wait
        // out Settle's deadline and fail there.
        if (settle) Settle();
        else engine->Frame(1.0 / 60);
        cross = FindObjectOfType<CrossPromo>();
        banner = FindObjectOfType<PromoBanner>();
        icon = FindObjectOfType<PromoIcon>();
    }

    // Runs frames until no download has been in flight for a few frames running: a download that finishes on its
    // thread after a frame is taken up (its picture shown, its routine resumed) only by a later frame, which a
    // loaded machine can put off past a single check. The deadline only keeps a fault from hanging the suite.
    void Settle() {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        int idle = 0;
        do {
            engine->Frame(1.0 / 60);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            idle = engine->downloadsInFlight() ? 0 : idle + 1;
        } while (idle < 5 && std::chrono::steady_clock::now() < deadline);
        // A fatal assertion in a helper only leaves the helper; the calling test goes on after the
        // failure is recorded.
        ASSERT_FALSE(engine->downloadsInFlight());
    }

    // For a state reached while a download is still in flight, where Settle cannot be used. The
    // condition is tested before each frame, so no frame runs if it already holds, and once more
    // at the end, so it must not change anything.
    void RunUntil(const std::function<bool()>& done) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            engine->Frame(1.0 / 60);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_TRUE(done());
    }

    // Reads a field by name through the type's reflection data. V must be exactly the type the
    // value is held as, since std::get does not convert.
    template <class V>
    static V Read(const Component& c, const char* field) {
        return std::get<V>(c.type().Field(field)->get(c, 0));
    }
    static float Alpha(const Component& c) { return c.GetComponent<CanvasGroup>()->alpha; }
    // Matches by prefix over every line since the last Log::Clear, so an old line can satisfy it
    // unless the log is cleared first.
    bool Logged(const std::string& prefix) const {
        for (auto& l : Log::Lines())
            if (l.starts_with(prefix)) return true;
        return false;
    }

    // Members are destroyed in reverse order: the lock, the feed and the reply stand before the
    // server because its handler uses them until it is gone.
    std::mutex mutex;
    std::string feed = "<games/>";
    std::optional<LoopbackServer::Reply> feedReply;
    LoopbackServer server;
    // The engine's options point at this catalog, so it too has to outlive the engine.
    SceneCatalog catalog;
    RecordingUrlOpener* opened = nullptr;
    std::unique_ptr<Engine> engine;  // goes before the server, dropping what it still downloads
    Ref<CrossPromo> cross;
    Ref<PromoBanner> banner;
    Ref<PromoIcon> icon;
};

// The interstitial's rotation, fetch after fetch, against feeds that change between fetches.
TEST_F(PromoTest, TheRotationRunsOverTheFeedsCount) {
    auto games = [&](int n) {
        std::string g;
        for (int i = 1; i <= n; ++i)
            g += Game(std::to_string(i), "Game " + std::to_string(i), Thumb("g.png"), "https://x/" + std::to_string(i));
        return g;
    };
    struct Fetch {
        std::string feed;
        // Where the interstitial's counter must stand after this fetch.
        double pick;
        const char* text;  // the picked game's text afterwards
    };
    struct Case {
        const char* name;
        std::vector<Fetch> fetches;
    };
    const std::string c3 = "<games><count id=\"3\"/>" + games(3) + "</games>";
    const std::string c5 = "<games><count id=\"5\"/>" + games(5) + "</games>";
    // Count 2 over five listed games: the count, not the number of games, bounds the rotation.
    const std::string c2 = "<games><count id=\"2\"/>" + games(5) + "</games>";
    // Five games and no count: the expected places run 1, 2, 3 and back to 1, so a missing count
    // acts as 3.
    const std::string none = "<games>" + games(5) + "</games>";
    const std::string zero = "<games><count id=\"0\"/>" + games(3) + "</games>";
    // Under another root element the count of 2 goes unread: the counter still runs to 3, and no
    // game is picked.
    const std::string other = "<feed><count id=\"2\"/>" + games(3) + "</feed>";
    // Ids are compared as numbers, so "01" is place 1 and " 2 " is place 2.
    const std::string ids = "<games><count id=\"2\"/>" + Game("01", "Zero one", Thumb("g.png"), "https://x/a") +
                            Game(" 2 ", "Blank two", Thumb("g.png"), "https://x/b") + "</games>";
    // In the shrinking case the counter stands at 4 when the count drops to 2; the next place
    // would be 5, which is past the count, so it goes back to 1.
    const Case cases[] = {
        {"count 3", {{c3, 1, "Game 1"}, {c3, 2, "Game 2"}, {c3, 3, "Game 3"}, {c3, 1, "Game 1"}}},
        {"no count", {{none, 1, "Game 1"}, {none, 2, "Game 2"}, {none, 3, "Game 3"}, {none, 1, "Game 1"}}},
        {"count shrinks from 5 to 2 at place 4",
         {{c5, 1, "Game 1"}, {c5, 2, "Game 2"}, {c5, 3, "Game 3"}, {c5, 4, "Game 4"}, {c2, 1, "Game 1"}}},
        {"count 0", {{zero, 1, "Game 1"}, {zero, 1, "Game 1"}, {zero, 1, "Game 1"}}},
        {"ids as numbers", {{ids, 1, "Zero one"}, {ids, 2, "Blank two"}}},
        {"another root", {{other, 1, ""}, {other, 2, ""}, {other, 3, ""}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetFeed(c.fetches[0].feed);
        Boot();
        for (std::size_t i = 0; i < c.fetches.size(); ++i) {
            // Boot has already made the first fetch, so only the later ones are asked for here.
            if (i > 0) {
                SetFeed(c.fetches[i].feed);
                cross->requestVantroAds();
                Settle();
            }
            EXPECT_EQ(CrossPromo::pickGame.get(), c.fetches[i].pick) << "fetch " << i + 1;
            EXPECT_EQ(Read<std::string>(*cross, "promoText"), c.fetches[i].text) << "fetch " << i + 1;
            // Holds even for the feed with another root, so this flag doesn't mean that a game was
            // picked.
            EXPECT_TRUE(cross->network);
        }
        // The counter is static; ending the engine puts it back to 0, which the next case's first
        // expected place relies on.
        engine.reset();
        EXPECT_EQ(CrossPromo::pickGame.get(), 0) << "every launch starts the rotation anew";
    }
}

// The failed second fetch leaves both place 1 and its text; the good one after it moves to 2, not
// 3.
TEST_F(PromoTest, AFailedDownloadLeavesTheCounterWhereItWas) {
    SetFeed("<games><count id=\"3\"/>" + Game("1", "One", Thumb("1.png"), "https://x/1") +
            Game("2", "Two", Thumb("2.png"), "https://x/2") + "</games>");
    Boot();
    EXPECT_EQ(CrossPromo::pickGame.get(), 1);
    std::string good = feed;
    SetFeed(good, LoopbackServer::Status(404));
    cross->requestVantroAds();
    Settle();
    EXPECT_TRUE(Logged("Vantro Interstitial ERROR: HTTP 404"));
    EXPECT_EQ(CrossPromo::pickGame.get(), 1);
    EXPECT_EQ(Read<std::string>(*cross, "promoText"), "One");
    SetFeed(good);
    cross->requestVantroAds();
    Settle();
    EXPECT_EQ(CrossPromo::pickGame.get(), 2);
    // Each kind has its own counter.
    EXPECT_EQ(PromoBanner::pickGame.get(), 1);
    // Banner and icon fetched only at boot, so they stay at 1 while the interstitial has moved on.
    EXPECT_EQ(PromoIcon::pickGame.get(), 1);
}

// Every failed fetch says so in its own component's words, the error text after them.
TEST_F(PromoTest, EveryFailedFetchLogsItsComponentsErrorLine) {
    // Counts whole lines, not prefixes, so the status code has to match as well.
    auto count = [](const std::string& line) { return std::count(Log::Lines().begin(), Log::Lines().end(), line); };
    const std::string good = "<games>" + Game("1", "One", Thumb("1.png"), "https://x/1") + "</games>";
    SetFeed(good, LoopbackServer::Status(503));
    Boot();
    EXPECT_EQ(count("Vantro Interstitial ERROR: HTTP 503"), 1);
    EXPECT_EQ(count("Vantro icon ERROR: HTTP 503"), 1);
    EXPECT_EQ(count("ICON ERROR: HTTP 503"), 1);
    cross->requestVantroAds();
    Settle();
    EXPECT_EQ(count("Vantro Interstitial ERROR: HTTP 503"), 2) << "the same failure again is said again";
    SetFeed(good, LoopbackServer::Status(404));
    // Starts the banner's fetch alone, without a tap, so that neither of the others has a reason
    // to log the 404.
    banner->StartCoroutine(banner->Fetch());
    Settle();
    EXPECT_EQ(count("Vantro icon ERROR: HTTP 404"), 1);
    EXPECT_EQ(count("Vantro Interstitial ERROR: HTTP 404"), 0) << "only the component that fetched";
}

// A build that names no promotion server: the promotions stay hidden, nothing is requested, nothing is said.
TEST_F(PromoTest, WithNoFeedAddressThePromotionsStayHiddenAndAskForNothing) {
    // Built by hand because Boot() would point the promotions at the server; here the hook gives
    // them an empty address.
    EngineOptions o;
    o.scenes = &catalog;
    engine = std::make_unique<Engine>(std::move(o));
    engine->systems().sceneLoaded = [this] { PromoFeed::UseFeed(engine->world(), ""); };
    engine->Boot("PromoTestbed");
    Settle();
    cross = FindObjectOfType<CrossPromo>();
    banner = FindObjectOfType<PromoBanner>();
    icon = FindObjectOfType<PromoIcon>();
    EXPECT_EQ(Alpha(*banner), 0);
    EXPECT_EQ(Alpha(*icon), 0);
    cross->requestVantroAds();
    cross->showVantroAds();
    Settle();
    EXPECT_EQ(Alpha(*cross), 0);
    // Covers the explicit request above as well as the fetches at boot.
    EXPECT_EQ(server.requests(), 0);
    for (const char* prefix : {"Vantro Interstitial ERROR: ", "Vantro icon ERROR: ", "ICON ERROR: "})
        EXPECT_FALSE(Logged(prefix)) << prefix;
}

TEST_F(PromoTest, TheRunningGameIsPassedOverAndTheSkipsAreBounded) {
    const std::string self = "market://details?id=" + std::string(kApp);
    SetFeed("<games><count id=\"3\"/>" + Game("1", "One", Thumb("1.png"), "https://x/1") +
            Game("2", "Us", Thumb("2.png"), self) + Game("3", "Three", Thumb("3.png"), "https://x/3") + "</games>");
    Boot();
    // Each kind passes over the running game and says so in its own words.
    cross->requestVantroAds();
    // After boot all three stand at 1. The next fetch lands on 2, the running game, and goes on to
    // 3, so one request or tap moves each counter by two.
    banner->goPromoGame();
    icon->goPromoGame();
    Settle();
    for (const char* skipped : {"name matched intersitial", "vantro icon name matched", "ICON name matched"})
        EXPECT_TRUE(Logged(skipped)) << skipped;
    EXPECT_EQ(CrossPromo::pickGame.get(), 3);
    EXPECT_EQ(PromoBanner::pickGame.get(), 3);
    EXPECT_EQ(PromoIcon::pickGame.get(), 3);
    EXPECT_EQ(Read<std::string>(*cross, "promoText"), "Three");
    EXPECT_EQ(banner->bannerText->text, "Three");

    // Every place is the running game: one full rotation of skips, then it stops.
    SetFeed("<games><count id=\"3\"/>" + Game("1", "Us", Thumb("1.png"), self) + Game("2", "Us", Thumb("2.png"), self) +
            Game("3", "Us", Thumb("3.png"), self) + "</games>");
    // The counter stands at 3, so the fetches land on 1, 2 and 3, each the running game, and stop.
    // That makes three feed requests, and the counter ends at 3 again. A thumbnail fetched for a
    // skipped game would raise the difference.
    int before = server.requests();
    Log::Clear();
    cross->requestVantroAds();
    Settle();
    EXPECT_EQ(server.requests() - before, 3) << "three feeds, no picture";
    EXPECT_TRUE(Logged("CrossPromo skipped the running game 3 times in a row"));
    EXPECT_EQ(CrossPromo::pickGame.get(), 3);
}

TEST_F(PromoTest, TheInterstitialFindsItsPartsAndClimbsAboveEveryCanvas) {
    SetFeed("<games>" + Game("1", "One", Thumb("1.png"), "https://x/1") + "</games>");
    Boot();
    ASSERT_TRUE(cross->txtTitle);
    EXPECT_EQ(cross->txtTitle->object().name(), "_t8t_title");
    ASSERT_TRUE(cross->imgPromo512);
    EXPECT_EQ(cross->imgPromo512->object().name(), "_promo512");
    // Canvases of orders 0, 5 and 5, and the interstitial's at 2.
    auto mine = cross->object().parent()->GetComponent<Canvas>();
    // The highest order among the other canvases is 5, so anything from 6 up lies above them all.
    EXPECT_GE(mine->sortingOrder, 6);
    for (auto& c : FindObjectsOfType<Canvas>())
        if (c != mine) {
            EXPECT_GT(mine->sortingOrder, c->sortingOrder);
        }
    EXPECT_FALSE(mine->enabled());
    EXPECT_EQ(Alpha(*cross), 0);

    cross->showVantroAds();
    EXPECT_TRUE(mine->enabled());
    EXPECT_EQ(Alpha(*cross), 1);
    EXPECT_EQ(cross->txtTitle->text, "One");
    EXPECT_EQ(cross->imgPromo512->textureWidth(), 4);
    // Following the promotion also closes it: the link is opened and the canvas is switched off.
    cross->goPromoGame();
    EXPECT_EQ(opened->opened, std::vector<std::string>{"https://x/1"});
    EXPECT_FALSE(mine->enabled());
}

TEST_F(PromoTest, ShowingBeforeThePictureArrivedShowsNothing) {
    SetFeed("<games>" + Game("1", "One", Thumb("stall.png"), "https://x/1") + "</games>");
    Boot("/feed.xml", false);
    // Waits until the feed has arrived while the picture is still stalled, the one moment this
    // test is about.
    RunUntil([&] { return cross && cross->network; });
    cross->showVantroAds();
    EXPECT_TRUE(Logged("no ads available"));
    EXPECT_FALSE(cross->object().parent()->GetComponent<Canvas>()->enabled());
    EXPECT_EQ(Alpha(*cross), 0);
    EXPECT_EQ(Alpha(*banner), 0);
}

// Game 1's link opens and the banner hides at once, before any frame runs; game 2 appears only
// after its feed and picture have settled. The icon keeps its own place and still shows game 1.
TEST_F(PromoTest, ABannerTapOpensItsGameAndShowsTheNext) {
    SetFeed("<games><count id=\"2\"/>" + Game("1", "One", Thumb("1.png"), "https://x/1") +
            Game("2", "Two", Thumb("2.png"), "market://details?id=com.vantro.two") + "</games>");
    Boot();
    EXPECT_EQ(Alpha(*banner), 1);
    EXPECT_EQ(banner->bannerText->text, "One");
    EXPECT_EQ(banner->promoImage->textureWidth(), 4);
    EXPECT_TRUE(Logged("starting thumb setting : " + Thumb("1.png")));
    banner->goPromoGame();
    EXPECT_EQ(opened->opened, std::vector<std::string>{"https://x/1"});
    EXPECT_EQ(Alpha(*banner), 0) << "hidden while the next game comes";
    EXPECT_EQ(ui::WhyUntappable(CurrentWorld(), banner->object()), "not interactable (its group)");
    banner->goPromoGame();  // at opacity 0 it takes no taps
    EXPECT_EQ(opened->opened.size(), 1u);
    Settle();
    EXPECT_EQ(Alpha(*banner), 1);
    EXPECT_EQ(banner->bannerText->text, "Two");
    EXPECT_EQ(icon->gameName->text, "One");
}

// Whatever goes wrong with the feed or the picture: a log line, nothing shown, nothing opened.
TEST_F(PromoTest, BrokenFeedsAndPicturesShowNothing) {
    struct Case {
        const char* name;
        std::string feed;
        std::optional<LoopbackServer::Reply> reply;
        std::string log;  // the line it leaves, by its start
    };
    // The expected lines are the banner's, standing for all three; the interstitial and icon are
    // checked only for staying hidden.
    const std::string failed = "Vantro icon ERROR: ";
    const std::string good = Game("1", "One", Thumb("1.png"), "https://x/1");
    // The oversized feed is otherwise valid: 300 << 10 is 307200 spaces of padding, so size alone
    // gets it refused. The stalled one promises 900 bytes and sends only the opening tag. 40000
    // would fit an unsigned 16-bit number, so its refusal pins the signed limit of 32767.
    const Case cases[] = {
        {"garbage", "\x01\x02PK not xml", std::nullopt, "PromoBanner feed not used: the feed does not parse"},
        {"cut short", "<games>" + good + "<game id=\"2\"><promo", std::nullopt,
         "PromoBanner feed not used: the feed does not parse"},
        {"too large", "<games>" + good + std::string(300 << 10, ' ') + "</games>", std::nullopt,
         failed + "the answer is larger than"},
        {"stalled", "", LoopbackServer::Reply{"HTTP/1.1 200 OK\r\nContent-Length: 900\r\n\r\n<games>", 0.3}, failed},
        {"a game without an id", "<games><game><promoText>x</promoText></game>" + good + "</games>", std::nullopt,
         "PromoBanner feed not used: a game without an id"},
        {"an id out of range", "<games><count id=\"40000\"/>" + good + "</games>", std::nullopt,
         "PromoBanner feed not used: a count id that is not a 16-bit number"},
        {"the picked game has no link",
         "<games><game id=\"1\"><promoText>x</promoText><thumbURL>y</thumbURL></game></games>", std::nullopt,
         "PromoBanner feed not used: the picked game has no Link"},
        {"a broken picture", "<games>" + Game("1", "One", Thumb("broken.png"), "https://x/1") + "</games>",
         std::nullopt, "starting thumb setting : "},
        {"a missing picture", "<games>" + Game("1", "One", Thumb("gone.jpg"), "https://x/1") + "</games>", std::nullopt,
         "starting thumb setting : "},
        {"a place with no game", "<games>" + Game("2", "Two", Thumb("2.png"), "https://x/2") + "</games>", std::nullopt,
         ""},  // nothing to say: nothing was picked
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Several cases expect the same line, so one left by an earlier case must not count for
        // this one.
        Log::Clear();
        SetFeed(c.feed, c.reply);
        Boot();
        EXPECT_TRUE(c.log.empty() || Logged(c.log)) << c.log;
        EXPECT_EQ(Alpha(*banner), 0);
        EXPECT_EQ(Alpha(*icon), 0);
        cross->showVantroAds();
        EXPECT_EQ(Alpha(*cross), 0);
        // A tap on the hidden banner must open nothing.
        banner->goPromoGame();
        EXPECT_TRUE(opened->opened.empty());
        EXPECT_FALSE(Logged("Error in"));
        engine.reset();
    }
}

TEST_F(PromoTest, OnlyWebAndStoreLinksAreOpened) {
    SetFeed("<games>" + Game("1", "One", Thumb("1.png"), "javascript:alert(1)") + "</games>");
    Boot();
    // The banner is shown despite its link, as the link is judged only on the tap. A hidden banner
    // ignores taps, so without this check the test could find nothing opened for the wrong reason.
    ASSERT_EQ(Alpha(*banner), 1);
    banner->goPromoGame();
    EXPECT_TRUE(opened->opened.empty());
    EXPECT_TRUE(Logged("Refused to open \"javascript:alert(1)\""));
}

}  // namespace
}  // namespace drev::game
