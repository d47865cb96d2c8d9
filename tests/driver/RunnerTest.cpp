/*
 * Runs small scenario scripts against a live game and checks what comes back: status, message,
 * frame counts, key state, log lines and stored values. Tests on RunnerTest play text into a
 * session that is already launched, so several Play calls in one test carry on from the same
 * engine state and log cursor. Tests on DriverMainTest start from a command line instead: Main
 * writes the script into a temporary folder, runs the driver inside this process and hands back
 * its status with the first line of standard error. Two of them also keep a helper busy on the
 * store meanwhile, and release it before reading the store again.
 */
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <sstream>

#include "app/driver/Driver.h"
#include "app/driver/Runner.h"
#include "engine/core/Log.h"
#include "engine/loop/Engine.h"
#include "scenes/Catalog.h"
#include "tests/driver/DriverSupport.h"
#include "tests/support/HoldingChild.h"
#include "tests/support/LoopbackServer.h"

namespace drev::driver {
namespace {

namespace fs = std::filesystem;

class RunnerTest : public ::testing::Test, public DriverFixture {
protected:
    void SetUp() override {
        Prepare(false);
        Launch("Testbed");
    }
};

// In each script the last line is the one that fails. The number after "t.scen:" therefore also
// shows that the steps before it passed and that lines count from 1.
TEST_F(RunnerTest, FailuresSayWhatWasExpectedAndWhatWasFound) {
    struct Case {
        const char* script;
        const char* message;
    };
    // A message repeats the expectation as the script put it, then says what was found. Text is
    // quoted ("Testbed") while an enumeration's name is not (Idle), and an index past the end
    // reports the array's size. The log cases show the cursor: a match moves it past the matched
    // line, so one written "one" cannot satisfy two `expect log one` steps in a row.
    const Case cases[] = {
        {"expect scene Testbed2", "t.scen:1: expected scene Testbed2, got Testbed\n"},
        {"frames 2\nexpect TestbedProbe.number 4", "t.scen:2: expected TestbedProbe.number 4, got 0\n"},
        {"expect TestbedProbe.speed < 1", "t.scen:1: expected TestbedProbe.speed < 1, got 1.5\n"},
        {"expect TestbedProbe.mode Busy", "t.scen:1: expected TestbedProbe.mode Busy, got Idle\n"},
        {"expect TestbedProbe.title Pressed", "t.scen:1: expected TestbedProbe.title Pressed, got \"Testbed\"\n"},
        {"expect TestbedProbe.hidden active", "t.scen:1: expected TestbedProbe.hidden active, got inactive\n"},
        {"expect TestbedProbe.values[5] 1",
         "t.scen:1: expected TestbedProbe.values[5] 1, got no element 5 (the array holds 3)\n"},
        {"expect pref coins 3", "t.scen:1: expected pref coins 3, got absent\n"},
        {"expect Camera present", "t.scen:1: expected Camera present, got none active\n"},
        {"expect Button absent", "t.scen:1: expected Button absent, got one on Canvas/btnCount\n"},
        {"tap btnLocked", "t.scen:1: expected tappable btnLocked, got not interactable\n"},
        {"tap btnHidden", "t.scen:1: expected tappable btnHidden, got not shown\n"},
        {"tap btnDisabled", "t.scen:1: expected tappable btnDisabled, got its button element is disabled\n"},
        {"tap btnNowhere", "t.scen:1: expected tappable btnNowhere, got missing\n"},
        {"tap btnTwin",
         "t.scen:1: expected tappable btnTwin, got 2 shown objects named btnTwin (Canvas/pnLeft/btnTwin, "
         "Canvas/pnRight/btnTwin): name it by its path\n"},
        {"expect tappable btnCovered", "t.scen:1: expected tappable btnCovered, got under Overlay/pnCover\n"},
        {"expect tappable btnFaded", "t.scen:1: expected tappable btnFaded, got at opacity 0\n"},
        {"expect untappable btnCount", "t.scen:1: expected untappable btnCount, got tappable\n"},
        {"expect object Canvas/btnLocked interactable",
         "t.scen:1: expected object Canvas/btnLocked interactable, got not-interactable\n"},
        {"expect quit", "t.scen:1: expected quit, got the game still running\n"},
        {"expect audio paused", "t.scen:1: expected audio paused, got playing\n"},
        {"call TestbedProbe.Play a\nexpect sound b", "t.scen:2: expected sound b, got a\n"},
        {"call TestbedProbe.Log one\nexpect log one\nexpect log one",
         "t.scen:3: expected log one, got no such line after \"one\"\n"},
        {"call TestbedProbe.Log one\nexpect no-log one",
         "t.scen:2: expected no-log one, got it at line 2 of the log\n"},
        {"until TestbedProbe.flag true within 0.5",
         "t.scen:1: expected TestbedProbe.flag true within 0.5 s, got false\n"},
        {"load Testbed2\ncall TestbedProbe.Reveal\nexpect TestbedProbe.label \"\"",
         "t.scen:3: expected TestbedProbe.label \"\", got \"second\"\n"},
        {"call TestbedProbe.Quit\nframes 1\nexpect quit\nframes 1",
         "t.scen:4: expected the game running, got it quit\n"},
    };
    for (const Case& c : cases) {
        // A fresh launch for each case, since some scripts load another scene, write to the log or
        // quit the game, and the next case's message would then show what they left behind.
        Launch("Testbed");
        auto [status, message] = Play(c.script);
        // Status 1 means that the script ran and an expectation did not hold. A script that cannot
        // be read or parsed gives 2, as the cases of ExitStatusesAndMessages show.
        EXPECT_EQ(status, 1) << c.script;
        EXPECT_EQ(message, c.message) << c.script;
    }
}

TEST_F(RunnerTest, UntilStopsAsSoonAsItHoldsAndWaitCoversRealTime) {
    // The limit of 3 seconds is longer than the countdown of 2 on purpose: a step that waited out
    // its whole limit would pass too, and only the frame count tells the two apart.
    auto [status, message] = Play("call TestbedProbe.Countdown 2\nuntil TestbedProbe.mode Done within 3\n");
    ASSERT_EQ(status, 0) << message;
    std::uint64_t frames = session->engine().frameCount();
    // At 60 frames a second the countdown takes 2 * 60 = 120 frames, while the full limit would
    // take 180. A count from 121 to 124 shows that the step ended when the mode became Done.
    EXPECT_GE(frames, 121u);
    EXPECT_LE(frames, 124u) << "two seconds of frames, give or take the one that resumed it";
    std::uint64_t before = frames;
    ASSERT_EQ(Play("wait 0.5").first, 0);
    // Half a second is 0.5 * 60 = 30 frames exactly. The count is taken as a difference because
    // frameCount already includes the countdown's frames.
    EXPECT_EQ(session->engine().frameCount() - before, 30u);
}

TEST_F(RunnerTest, ExpectLogKeepsItsPlaceWhenMemoryHasDroppedTheLinesBehindIt) {
    // The match puts the cursor just past "first", and the later Play calls go on from there.
    ASSERT_EQ(Play("call TestbedProbe.Log first\nexpect log first").first, 0);
    // As many lines as the log keeps, so that "first" and the place the cursor points to are both
    // pushed out of memory.
    for (std::size_t i = 0; i < Log::kKeptLines; ++i) Log::Write("filler");
    ASSERT_GT(Log::Dropped(), 0u) << "\"first\" is out of memory";
    // "third" comes after the match on a full tail: the oldest line goes, and the kept ones move up one.
    auto [status, message] = Play("call TestbedProbe.Log second\nexpect log second\nexpect no-log first\n"
                                  "call TestbedProbe.Log third");
    EXPECT_EQ(status, 0) << message;
    // "third" was the script's last step, so the total written so far is that line's own number.
    // It is read before anything else is logged, and the messages below are built from it.
    const std::string third = std::to_string(Log::Written());
    EXPECT_EQ(Play("expect no-log third").second,
              "t.scen:1: expected no-log third, got it at line " + third + " of the log\n")
        << "lines are numbered from the start, not from the oldest kept";
    // The failed `expect no-log third` has not moved the cursor, so "third" can still be matched
    // here. This match then carries the cursor past it.
    EXPECT_EQ(Play("expect log third").second, "");
    EXPECT_EQ(Play("expect log second").second, "t.scen:1: expected log second, got no such line after \"third\"\n")
        << "the cursor stays past the match";

    // Now the matched line itself is dropped. Its text can no longer be quoted, so the next
    // message names it by its number and adds the last line written.
    for (std::size_t i = 0; i < Log::kKeptLines; ++i) Log::Write("filler");
    EXPECT_EQ(Play("expect log third").second,
              "t.scen:1: expected log third, got no such line after line " + third + " (last: \"filler\")\n");
}

TEST_F(RunnerTest, KeysGoDownTogetherInTheNextFrameAndUpAfterIt) {
    // Two key steps with no frames between them: both presses wait for the same frame, and playing
    // the steps runs none by itself.
    ASSERT_EQ(Play("key escape\nkey alpha1\n").first, 0);
    EXPECT_FALSE(session->engine().input().KeyDown("escape")) << "nothing before the next frame";
    ASSERT_EQ(Play("frames 1").first, 0);
    EXPECT_TRUE(session->engine().input().KeyDown("escape"));
    EXPECT_TRUE(session->engine().input().KeyDown("alpha1"));
    ASSERT_EQ(Play("frames 1").first, 0);
    // One more frame has passed with no key step, so the key is up without the script having to
    // release it.
    EXPECT_FALSE(session->engine().input().Key("escape"));
}

// The whole program: the exit status and the first line of what it says on standard error.
class DriverMainTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        // The process id keeps test processes that run side by side out of each other's files.
        // Tests within one process use the same path one after another, which works because
        // TearDown removes the folder.
        dir = fs::temp_directory_path() / ("drev-driver-" + std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // `storePatience`: the headless run of that command line, waiting only so long for a store held elsewhere.
    std::pair<int, std::string> Main(std::vector<std::string> args, const std::string& script = {},
                                     std::optional<std::chrono::milliseconds> storePatience = {}) {
        // An empty script adds no --script argument, so a case can name its own file, or none. The
        // stream is a temporary: it is flushed and closed at the end of the statement, before the
        // driver opens the file.
        if (!script.empty()) {
            std::ofstream(dir / "s.scen") << script;
            args.insert(args.end(), {"--script", (dir / "s.scen").string()});
        }
        // The parser expects a program name first, as a real argv has.
        args.insert(args.begin(), "drevmark");
        std::vector<char*> argv;
        // These pointers lead into the strings of args, which must not grow or change from here
        // on. Taking args by value gives each call its own copy to point into.
        for (auto& a : args) argv.push_back(a.data());
        std::ostringstream captured;
        // Standard error is redirected for the length of the run. The old buffer has to go back
        // before `captured` is destroyed, or std::cerr would be left writing into a dead buffer.
        auto* old = std::cerr.rdbuf(captured.rdbuf());
        int status = 0;
        // The patience is set here on the parsed command line rather than by an argument, so this
        // branch parses the line itself and calls RunHeadless directly, past driver::Main.
        if (storePatience) {
            CommandLine line = ParseCommandLine(static_cast<int>(argv.size()), argv.data());
            line.run.storeOpenPatience = *storePatience;
            status = driver::RunHeadless(line.run);
        } else {
            // The callback is the way to the window. A headless run has no business there, so
            // reaching it fails the test and returns a status that no case expects.
            status = driver::Main(static_cast<int>(argv.size()), argv.data(), [](const CommandLine&) {
                ADD_FAILURE() << "a headless run went to the window";
                return -1;
            });
        }
        std::cerr.rdbuf(old);
        std::string text = captured.str();
        // Without a newline, find gives npos and substr keeps the whole text, so a silent run
        // yields an empty string.
        return {status, text.substr(0, text.find('\n'))};
    }

    fs::path dir;
};

TEST_F(DriverMainTest, ExitStatusesAndMessages) {
    std::string store = (dir / "store.db").string();
    // Has to match the name Main gives the script file, because the expected messages begin with
    // this path.
    std::string file = (dir / "s.scen").string();
    struct Case {
        std::vector<std::string> args;
        std::string script;
        int status;
        std::string message;
    };
    const std::vector<Case> cases = {
        {{"--headless", "--quiet", "--store", store}, "load Testbed\nexpect TestbedProbe present\n", 0, ""},
        {{"--headless", "--quiet", "--store", store},
         "load Testbed\nexpect scene Testbed2\n",
         1,
         file + ":2: expected scene Testbed2, got Testbed"},
        {{"--headless", "--quiet", "--store", store},
         "load Testbed\nfrobnicate\n",
         2,
         file + ":2: unknown command 'frobnicate'"},
        {{"--headless", "--script", (dir / "none.scen").string()},
         "",
         2,
         (dir / "none.scen").string() + ":0: cannot read the script"},
        // A folder reads as nothing: it must not pass as an empty scenario.
        {{"--headless", "--quiet", "--store", store, "--script", dir.string()},
         "",
         2,
         dir.string() + ":0: is a folder, not a script"},
        {{"--headless", "--fps", "0"}, "", 2, "drevmark: --fps takes a whole number from 1, not '0'"},
        {{"--headless", "--seed"}, "", 2, "drevmark: --seed needs a value"},
        {{"--headless", "--scene", "Nowhere"}, "", 2, "drevmark: unknown scene 'Nowhere'"},
        // Refused before any lookup: a bare word would have gone to the resolver as a host's name.
        {{"--headless", "--feed-url", "games"},
         "",
         2,
         "drevmark: --feed-url takes an http or https address with a host, not 'games'"},
    };
    for (const Case& c : cases) {
        auto [status, message] = Main(c.args, c.script);
        EXPECT_EQ(status, c.status) << c.script;
        EXPECT_EQ(message, c.message) << c.script;
    }
}

// --feed-url points every scene's promotions at that feed, instead of the port that refuses headless runs.
TEST_F(DriverMainTest, TheFeedAddressOnTheCommandLineIsWhereThePromotionsFetch) {
    // Only /games.xml is answered, with a feed that lists no games. A request for another path
    // gets 404.
    testing::LoopbackServer server([](const std::string& path) {
        return path == "/games.xml" ? testing::LoopbackServer::Ok("<games><count id=\"0\"/></games>", "text/xml")
                                    : testing::LoopbackServer::Status(404);
    });
    std::string store = (dir / "store.db").string();
    auto [status,
          message] = Main({"--headless", "--quiet", "--store", store, "--feed-url", server.base() + "/games.xml"},
                          "pref PolicyAgreed 1\nload MainMenu\nuntil feed settled within 5\n"
                          "expect no-log-prefix \"Vantro Interstitial ERROR: \"\n");
    EXPECT_EQ(status, 0) << message;
    // A feed can settle without this server having been asked. The request count is what shows
    // that the address given was the one used.
    EXPECT_GE(server.requests(), 1);
}

TEST_F(DriverMainTest, TheStoreOutlivesTheRunAndTheLogGoesToItsFile) {
    std::string store = (dir / "store.db").string();
    std::string log = (dir / "game.log").string();
    // One tap in the first run is the one press that the second run must find in the store.
    ASSERT_EQ(
        Main({"--headless", "--quiet", "--scene", "Testbed", "--store", store, "--log", log}, "tap btnCount\n").first,
        0);
    // This run passes no --log, so game.log still holds what the first run wrote when it is read
    // below.
    auto [status, message] = Main({"--headless", "--quiet", "--store", store},
                                  "load Testbed\nexpect pref testbed.presses 1\n");
    EXPECT_EQ(status, 0) << message;
    std::ifstream in(log);
    std::string first;
    std::getline(in, first);
    EXPECT_EQ(first, "Testbed started in Testbed");
}

// One game per store: a second one is turned away at start (after the store's patience, in case the first
// was only quitting), and the first plays and saves on as if nothing happened.
TEST_F(DriverMainTest, ASecondGameOnTheStoreIsRefused) {
    const std::string store = (dir / "store.db").string();
    // The child plays the first game. What stands before held() happens ahead of the second game's
    // attempt, and what follows it is the proof that the attempt did no harm. Failures travel back
    // as text, because an EXPECT in another process would not reach this one.
    testsupport::HoldingChild first([&](const auto& held) {
        std::string report;
        Store game(store);
        game.SetInt("Coins", 1234);
        if (!game.Flush()) report += "the first game cannot save\n";
        held();
        game.SetInt("levelUnlock", 2);
        if (!game.Flush()) report += "the first game cannot save after the second tried\n";
        return report;
    });
    // If the child never got as far as holding the store, its report says why, and the rest of the
    // test would prove nothing.
    ASSERT_TRUE(first.holding()) << first.Release();

    // The first game holds the store throughout: the second need not wait the full patience to be refused.
    auto [status, message] = Main({"--headless", "--quiet", "--store", store}, "load Testbed\ntap btnCount\n",
                                  std::chrono::milliseconds{200});
    EXPECT_EQ(status, kStoreInUseStatus);
    EXPECT_EQ(message, "drevmark: another Drevmark is already running on " + store);
    // An empty report means that both saves worked, the one before the second game's attempt and
    // the one after it.
    EXPECT_EQ(first.Release(), "");

    // Opened only after Release, as this is one more holder of the same store.
    Store after(store);
    EXPECT_EQ(after.GetInt("Coins"), 1234);
    EXPECT_EQ(after.GetInt("levelUnlock"), 2);
    // A tap on btnCount stores testbed.presses. Its absence shows that the refused game left no
    // press behind.
    EXPECT_FALSE(after.HasKey("testbed.presses"));
}

// A tool writing the store keeps the run's last save out: the line that says so is written as the session
// ends, after the script, and reaches the --log file as every other line does.
TEST_F(DriverMainTest, TheLineAboutUnsavedChangesAtTheEndReachesTheLogFile) {
    const std::string store = (dir / "store.db").string();
    const std::string log = (dir / "game.log").string();
    // The temporary Store is gone at the end of the statement, so the value is on disk before the
    // tool takes its lock.
    Store(store).SetInt("Coins", 1234);
    testsupport::HoldingChild tool([&](const auto& held) {
        sqlite3* db = nullptr;
        std::string report;
        if (sqlite3_open(store.c_str(), &db) != SQLITE_OK ||
            sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
            report = "cannot take the write lock";
        held();
        // Closing the connection ends the open transaction and gives up the lock. The transaction
        // wrote nothing, so the file is as it was.
        sqlite3_close(db);
        return report;
    });
    ASSERT_TRUE(tool.holding()) << tool.Release();
    auto [status, message] = Main({"--headless", "--quiet", "--scene", "Testbed", "--store", store, "--log", log},
                                  "pref Coins 5\nframes 2\n");
    // Failing to save is reported in the log and does not change the exit status: the script
    // itself passed.
    EXPECT_EQ(status, 0) << message;
    EXPECT_EQ(tool.Release(), "");
    std::ifstream in(log);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_NE(text.find("store: cannot save to " + store), std::string::npos) << text;
    EXPECT_NE(text.find("store: closing " + store + " with 1 unsaved changes\n"), std::string::npos) << text;
    // The script set Coins to 5, the one unsaved change of the log line. The value from before the
    // run is still there.
    EXPECT_EQ(Store(store).GetInt("Coins"), 1234);
}

// The restart step makes the next engine on the same store in the same process: it gets the store, not a
// refusal or a run from memory.
TEST_F(DriverMainTest, ARestartKeepsTheStore) {
    const std::string store = (dir / "store.db").string();
    // The second half expects 2 presses and not 1. The engine made by the first restart must
    // therefore have read the old count and saved its own on top of it.
    auto [status, message] = Main({"--headless", "--quiet", "--scene", "Testbed", "--store", store},
                                  "tap btnCount\nrestart\nload Testbed\nexpect pref testbed.presses 1\n"
                                  "tap btnCount\nrestart\nload Testbed\nexpect pref testbed.presses 2\n");
    EXPECT_EQ(status, 0) << message;
    EXPECT_EQ(Store(store).GetInt("testbed.presses"), 2);
}

}  // namespace
}  // namespace drev::driver
