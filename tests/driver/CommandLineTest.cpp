/*
 * Pins the command line in two layers. The first test feeds argument lists to ParseCommandLine and
 * turns each result into one line of text, so a lost option, a wrong value or a changed error
 * message all show up as a string difference. The second calls the program's Main with standard
 * output and error redirected and a callback in place of the window, to check the printed text,
 * the exit status and whether the window front end was reached.
 */
#include <gtest/gtest.h>

#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "app/driver/Driver.h"
#include "app/launch/CommandLine.h"

namespace drev::launch {
namespace {

// What a line asks for, naming only what differs from a bare `drevmark`.
std::string Describe(const CommandLine& c) {
    // An error hides everything else, so the tables don't depend on what the parser had already
    // stored when it gave up.
    if (!c.error.empty()) return "error: " + c.error;
    // Indexed by the numeric value of the mode, so the names must stay in the order of the enum; a
    // mode added in the middle there would shift the names after it.
    const char* modes[] = {"window", "screenshot", "headless", "list-buttons", "help", "version", "check-layout"};
    std::ostringstream s;
    s << modes[static_cast<int>(c.mode)];
    const Options& r = c.run;
    // A default-constructed line supplies the defaults to compare with, so a changed default needs
    // no edit here. It also means that an option set to its default value leaves no trace: "--gl
    // es --gl core" reads as just "window".
    const CommandLine plain;
    if (!c.screenshot.empty()) s << " shot=" << c.screenshot.string();
    // Optional fields are printed whenever they are set, even if the value is 0 or empty, unlike
    // the fields compared with plain.
    if (r.script) s << " script=" << *r.script;
    if (r.autoplay) s << " autoplay";
    if (!r.store.empty()) s << " store=" << r.store.string();
    if (r.fps != plain.run.fps) s << " fps=" << r.fps;
    if (r.seed) s << " seed=" << *r.seed;
    if (r.log) s << " log=" << *r.log;
    if (r.scene) s << " scene=" << *r.scene;
    if (r.quiet) s << " quiet";
    if (r.feedUrl) s << " feed=" << *r.feedUrl;
    if (c.frames != plain.frames) s << " frames=" << c.frames;
    if (c.fpsCap != plain.fpsCap) s << " fps-cap=" << c.fpsCap;
    if (!c.vsync) s << " no-vsync";
    if (c.glEs) s << " gl=es";
    if (c.font) s << " font=" << c.font->string();
    if (c.width != plain.width || c.height != plain.height) s << " size=" << c.width << "x" << c.height;
    // Compared with this line's own size and not with the default: the layout screen should follow
    // --size, so a " screen=" in the output means that the two have drifted apart.
    if (r.screen.width != c.width || r.screen.height != c.height)
        s << " screen=" << r.screen.width << "x" << r.screen.height;
    if (r.screen.safeArea != Insets{}) {
        const Insets& i = r.screen.safeArea;
        s << " safe=" << i.left << "," << i.top << "," << i.right << "," << i.bottom;
    }
    return s.str();
}

// Works as a table: each case is parsed from scratch, and a failure prints the whole line as it
// would be typed.
TEST(CommandLine, OneParserReadsTheLinesOfBothFrontEnds) {
    struct Case {
        std::vector<std::string_view> args;
        // The expected text of Describe, either the mode with its differing options or "error: "
        // and the message.
        std::string reads;
    };
    // Options appear in the order Describe prints them, not the order typed: "--scene MainMenu
    // --log g.log" reads as "log=g.log scene=MainMenu". Values are checked as they are met, from
    // left to right, which is why "--fps 0" before --help is an error and after it is never looked
    // at. Whether an option suits the mode can only be decided once the line is read, since
    // "--autoplay --headless" is valid. Limits are tested on both sides, as with 5184000 and
    // 5184001 frames; 4294967296 is 2^32, one more than 32 unsigned bits hold. Control characters
    // in a refused address are shown escaped, which keeps the message on one line.
    const Case cases[] = {
        {{}, "window"},
        {{"--store", "s.db", "--seed", "7", "--scene", "MainMenu", "--log", "g.log", "--quiet", "--fps-cap", "30",
          "--no-vsync", "--font", "f.ttf", "--size", "800x600"},
         "window store=s.db seed=7 log=g.log scene=MainMenu quiet fps-cap=30 no-vsync font=f.ttf size=800x600"},
        {{"--headless", "--script", "a.scen", "--autoplay", "--fps", "30", "--store", "s.db", "--quiet"},
         "headless script=a.scen autoplay store=s.db fps=30 quiet"},
        {{"--autoplay", "--headless"}, "headless autoplay"},  // the mode may come last
        {{"--screenshot", "p.png", "--frames", "0", "--script", "a.scen", "--size", "640x480", "--font", "f.ttf"},
         "screenshot shot=p.png script=a.scen frames=0 font=f.ttf size=640x480"},
        {{"--store", "--quiet"}, "window store=--quiet"},  // a value is taken as it is
        {{"--seed", "1", "--seed", "2"}, "window seed=2"},
        {{"--list-buttons"}, "list-buttons"},
        {{"--gl", "es"}, "window gl=es"},
        {{"--gl", "es", "--gl", "core"}, "window"},
        {{"--screenshot", "p.png", "--gl", "es"}, "screenshot shot=p.png gl=es"},
        // The screen the interface lays out on: the window's follows its size, a headless run's is --size.
        {{"--headless", "--size", "2340x1080", "--safe-area", "80,0,80,40"}, "headless size=2340x1080 safe=80,0,80,40"},
        {{"--safe-area", "0,30,0,0"}, "window safe=0,30,0,0"},
        {{"--check-layout", "1024x768"}, "check-layout size=1024x768"},
        {{"--safe-area", "10,0,10,0", "--check-layout", "2560x1280"}, "check-layout size=2560x1280 safe=10,0,10,0"},

        // --help and --version answer at once, whatever the rest says; a fault before them still counts.
        {{"--help"}, "help"},
        {{"-h"}, "help"},
        {{"--version"}, "version"},
        {{"--headless", "--fps", "0", "--help"}, "error: --fps takes a whole number from 1, not '0'"},
        {{"--headless", "--help", "--fps", "0"}, "help"},
        {{"--frobnicate", "--version"}, "error: unknown option '--frobnicate'"},

        {{"-q"}, "error: unknown option '-q'"},
        {{"--headless", "--seed"}, "error: --seed needs a value"},
        {{"--screenshot"}, "error: --screenshot needs a value"},
        {{"--seed", "-1"}, "error: --seed takes a whole number from 0, not '-1'"},
        {{"--seed", "4294967296"}, "error: --seed takes a whole number from 0, not '4294967296'"},
        {{"--headless", "--fps", "6o"}, "error: --fps takes a whole number from 1, not '6o'"},
        {{"--size", "800"}, "error: --size takes WIDTHxHEIGHT, not '800'"},
        // An empty file name would quietly fall back to a default: the player's own store, say.
        {{"--headless", "--store", ""}, "error: --store takes a file name, not an empty one"},
        {{"--headless", "--script", ""}, "error: --script takes a file name, not an empty one"},
        {{"--headless", "--log", ""}, "error: --log takes a file name, not an empty one"},
        {{"--font", ""}, "error: --font takes a file name, not an empty one"},
        {{"--size", "800x10"}, "error: --size takes a whole number from 64, not '10'"},
        // The picture is read back whole into memory: a side has a bound it can hold.
        {{"--size", "8192x8192"}, "window size=8192x8192"},
        {{"--size", "16384x16384"}, "error: --size takes at most 8192 pixels a side, not 16384"},
        {{"--screenshot", "p.png", "--size", "1280x8193"}, "error: --size takes at most 8192 pixels a side, not 8193"},
        {{"--check-layout", "9000x600"}, "error: --check-layout takes at most 8192 pixels a side, not 9000"},
        {{"--screenshot", "p.png", "--frames", "5184000"}, "screenshot shot=p.png frames=5184000"},
        {{"--screenshot", "p.png", "--frames", "5184001"}, "error: --frames takes at most 5184000, not 5184001"},
        // A feed address is http or https with a host, and nothing else reaches a lookup.
        {{"--feed-url", "http://example.com/games.xml"}, "window feed=http://example.com/games.xml"},
        {{"--feed-url", "HTTPS://user@[::1]:8080/feed?x=1#top"}, "window feed=HTTPS://user@[::1]:8080/feed?x=1#top"},
        {{"--feed-url", "http://127.0.0.1:80"}, "window feed=http://127.0.0.1:80"},
        {{"--feed-url", "games"}, "error: --feed-url takes an http or https address with a host, not 'games'"},
        {{"--feed-url", ""}, "error: --feed-url takes an http or https address with a host, not ''"},
        {{"--feed-url", "ftp://example.com/games.xml"},
         "error: --feed-url takes an http or https address with a host, not 'ftp://example.com/games.xml'"},
        {{"--feed-url", "file:///etc/passwd"},
         "error: --feed-url takes an http or https address with a host, not 'file:///etc/passwd'"},
        {{"--feed-url", "http:///games.xml"},
         "error: --feed-url takes an http or https address with a host, not 'http:///games.xml'"},
        {{"--feed-url", "http://user@:80/"},
         "error: --feed-url takes an http or https address with a host, not 'http://user@:80/'"},
        {{"--feed-url", "http://example.com:/"},
         "error: --feed-url takes an http or https address with a host, not 'http://example.com:/'"},
        {{"--feed-url", "http://example.com:8o/"},
         "error: --feed-url takes an http or https address with a host, not 'http://example.com:8o/'"},
        {{"--feed-url", "http://[::1/"},
         "error: --feed-url takes an http or https address with a host, not 'http://[::1/'"},
        {{"--feed-url", "http://exa mple.com/"},
         "error: --feed-url takes an http or https address with a host, not 'http://exa mple.com/'"},
        {{"--feed-url", "http://x/\r\nstore: forged"},
         "error: --feed-url takes an http or https address with a host, not 'http://x/\\r\\nstore: forged'"},
        {{"--gl", "gles"}, "error: --gl takes core or es, not 'gles'"},
        {{"--gl", "ES"}, "error: --gl takes core or es, not 'ES'"},

        // An option of another mode is a mistake, not a silent no-op.
        {{"--headless", "--font", "f.ttf"},
         "error: --font is not an option of --headless (it goes with the window or --screenshot)"},
        {{"--headless", "--gl", "es"},
         "error: --gl is not an option of --headless (it goes with the window or --screenshot)"},
        {{"--autoplay"}, "error: --autoplay is not an option of the window (it goes with --headless)"},
        {{"--script", "a.scen"},
         "error: --script is not an option of the window (it goes with --screenshot or --headless)"},
        {{"--frames", "2"}, "error: --frames is not an option of the window (it goes with --screenshot)"},
        {{"--screenshot", "p.png", "--fps", "30"},
         "error: --fps is not an option of --screenshot (it goes with --headless)"},
        {{"--screenshot", "p.png", "--fps-cap", "30"},
         "error: --fps-cap is not an option of --screenshot (it goes with the window)"},
        {{"--headless", "--screenshot", "p.png"}, "error: --headless and --screenshot do not go together"},
        {{"--list-buttons", "--quiet"}, "error: --list-buttons takes no other options"},
        {{"--safe-area", "1,2,3"}, "error: --safe-area takes LEFT,TOP,RIGHT,BOTTOM in pixels, not '1,2,3'"},
        {{"--safe-area", "1,2,3,4,5"}, "error: --safe-area takes LEFT,TOP,RIGHT,BOTTOM in pixels, not '1,2,3,4,5'"},
        {{"--safe-area", "0,-2,0,0"}, "error: --safe-area takes a whole number from 0, not '-2'"},
        {{"--check-layout", "wide"}, "error: --check-layout takes WIDTHxHEIGHT, not 'wide'"},
        {{"--check-layout", "800x600", "--store", "s.db"},
         "error: --store is not an option of --check-layout (it goes with the window or --screenshot or --headless)"},
        {{"--headless", "--check-layout", "800x600"},
         "error: --check-layout goes with neither --headless nor --screenshot"},
        {{"--headless", "--list-buttons"}, "error: --list-buttons takes no other options"},
    };
    for (const Case& c : cases) {
        std::string line;
        // The space goes before each argument, so the line joins onto "drevmark" below, and an
        // empty list leaves the bare program name.
        for (auto a : c.args) line += " " + std::string(a);
        EXPECT_EQ(Describe(ParseCommandLine(c.args)), c.reads) << "drevmark" << line;
    }
}

// The program's entry: what it prints where, its status, and which front end plays.
TEST(CommandLine, MainAnswersHelpAndVersionAndHandsTheWindowItsLine) {
    // One call of Main with what it should print, return and hand over.
    struct Case {
        // Owned strings, because argv needs pointers to writable characters, which literals and
        // views can't give.
        std::vector<std::string> args;
        int status;
        std::string out;  // all of standard output
        std::string err;  // the first line of standard error
        // Whether Main should call the window callback; the screenshot case expects it too, so
        // that mode goes through the same front end.
        bool window;
    };
    // Answers to --help and --version go to standard output with status 0, faults go to standard
    // error with status 2, and neither reaches the callback. Status 7 comes from the callback
    // alone, so seeing it shows that Main passes on the front end's own result.
    const Case cases[] = {
        {{"--help"}, 0, Usage(), "", false},
        {{"-h"}, 0, Usage(), "", false},
        {{"--version"}, 0, VersionLine(), "", false},
        {{"--bogus"}, 2, "", "drevmark: unknown option '--bogus'", false},
        {{"--autoplay"}, 2, "", "drevmark: --autoplay is not an option of the window (it goes with --headless)", false},
        {{"--seed", "3"}, 7, "", "", true},
        {{"--screenshot", "p.png"}, 7, "", "", true},
    };
    for (const Case& c : cases) {
        // Main gets the program name as its first argument, as from the system, so the case's
        // options start at index 1.
        std::vector<std::string> args{"drevmark"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        std::vector<char*> argv;
        // Taken by reference, as a copy would leave argv pointing into a destroyed string. The
        // pointers hold only while args is neither resized nor changed, so it has to be complete
        // before this loop.
        for (auto& a : args) argv.push_back(a.data());
        std::ostringstream out, err;
        // Swaps the buffers of the global streams and keeps the old ones, so everything Main
        // writes through std::cout and std::cerr lands in out and err.
        auto* oldOut = std::cout.rdbuf(out.rdbuf());
        auto* oldErr = std::cerr.rdbuf(err.rdbuf());
        bool window = false;
        int status = driver::Main(static_cast<int>(argv.size()), argv.data(), [&](const CommandLine& line) {
            window = true;
            // Main must deal with a faulty line itself; the front end should only ever be given
            // one that parsed.
            EXPECT_TRUE(line.error.empty());
            return 7;
        });
        // The old buffers go back before out and err are destroyed at the end of the round;
        // otherwise the global streams would be left pointing at dead buffers.
        std::cout.rdbuf(oldOut);
        std::cerr.rdbuf(oldErr);
        // Names the case by its last argument in any failure below, for instance "--bogus" or "3".
        SCOPED_TRACE(args.back());
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(out.str(), c.out);
        // Only the first line is compared, so more text may follow the message. With no newline,
        // find gives npos and substr keeps the whole text, which makes an empty expectation demand
        // that nothing was printed, or at most a text starting with a newline.
        EXPECT_EQ(err.str().substr(0, err.str().find('\n')), c.err);
        EXPECT_EQ(window, c.window);
    }
}

}  // namespace
}  // namespace drev::launch
