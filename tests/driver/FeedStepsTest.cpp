#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <tuple>

#include "app/driver/Domains.h"
#include "app/driver/Runner.h"
#include "scenes/Catalog.h"
#include "tests/driver/DriverSupport.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/Pictures.h"

namespace drev::driver {
namespace {

class FeedStepsTest : public ::testing::Test, public DriverFixture {
protected:
    void SetUp() override { Prepare(false); }
    // Each script on a game of its own.
    std::pair<int, std::string> Play(const std::string& text) {
        Launch("Testbed");
        return DriverFixture::Play(text);
    }
};

TEST_F(FeedStepsTest, MiswrittenFeedStepsAreScriptErrors) {
    for (const char* bad :
         {"feed", "feed serve", "feed serve a b", "feed fail now", "feed url", "feed stop", "expect promo tank hidden",
          "expect promo banner shows", "expect promo banner visible", "expect feed requests", "expect feed requests -1",
          "expect feed requests two", "expect feed answers 2", "expect feed settled now"})
        EXPECT_THROW(ParseScript(bad, "t.scen", vocabulary), ScriptError) << bad;
}

// `feed url` points the promotions at a server outside the driver; the driver's own server saw nothing.
TEST_F(FeedStepsTest, AnOutsideFeedServerServesTheScenesLoadedAfterwards) {
    testing::LoopbackServer outside([&](const std::string& path) {
        if (path == "/games.xml")
            return testing::LoopbackServer::Ok("<games><game id='1'><promoText>Sky Raid</promoText><thumbURL>" +
                                               std::string("/pic.png") +
                                               "</thumbURL><Link>https://x</Link></game></games>");
        return testing::LoopbackServer::Status(404);
    });
    auto [status, errors] = Play("feed url " + outside.base() +
                                 "/games.xml\n"
                                 "load PromoTestbed\n"
                                 "until CrossPromo.network true within 5\n"
                                 "expect CrossPromo.promoText \"Sky Raid\"\n"
                                 "expect promo banner hidden\n"
                                 "expect feed requests 0\n"
                                 "expect promo icon shows \"Sky Raid\"\n");
    EXPECT_EQ(status, 1);
    // The relative picture address is not one: the icon stays hidden, and says so.
    EXPECT_EQ(errors, "t.scen:7: expected promo icon shows \"Sky Raid\", got hidden\n");
}

// `feed settled` waits for every fetch to end, however it ends: a stalled feed keeps all three in flight.
TEST_F(FeedStepsTest, SettledHoldsOnceNoDownloadIsInFlight) {
    testing::LoopbackServer stalling([](const std::string&) {
        return testing::LoopbackServer::Reply{"HTTP/1.1 200 OK\r\nContent-Length: 500\r\n\r\n<games>", 0.3};
    });
    const std::string use = "feed url " + stalling.base() + "/games.xml\nload PromoTestbed\n";
    auto [status, errors] = Play(use + "expect feed settled\n");
    EXPECT_EQ(status, 1);
    EXPECT_EQ(errors, "t.scen:3: expected feed settled, got 3 downloads in flight\n");
    std::tie(status, errors) = Play(use + "until feed settled within 5\nexpect log-prefix \"ICON ERROR: \"\n");
    EXPECT_EQ(status, 0) << errors;
}

// The driver's own server serves the feed and the pictures beside it. In process, so that the thread
// sanitizer build watches the server's threads answer while the game's transfer thread fetches.
TEST_F(FeedStepsTest, TheDriversServerServesTheFeedAndThePicturesBesideIt) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("drev-feed-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::ofstream(dir / "feed.xml") << "<games><count id='1'/><game id='1'><promoText>Sky Raid</promoText>"
                                       "<thumbURL>{server}/pic.png</thumbURL><Link>https://x</Link></game></games>";
    std::ofstream(dir / "pic.png", std::ios::binary) << testing::Png(4, 4);
    auto [status, errors] = Play("feed serve " + (dir / "feed.xml").string() +
                                 "\nload PromoTestbed\n"
                                 "until feed settled within 5\n"
                                 "expect feed requests 6\n"
                                 "expect promo banner shows \"Sky Raid\"\n"
                                 "expect promo icon shows \"Sky Raid\"\n"
                                 "expect CrossPromo.prepared true\n");
    fs::remove_all(dir);
    EXPECT_EQ(status, 0) << errors;
}

}  // namespace
}  // namespace drev::driver
