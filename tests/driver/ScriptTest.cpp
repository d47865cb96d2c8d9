/*
 * Checks how scenario text becomes words and then typed steps, and how each fault is reported,
 * without running a game. SplitWords turns one line into words, and ParseScript turns a whole text
 * into steps, checking them against a Vocabulary of scenes and the registered component types.
 * Both report a fault by throwing ScriptError with a line number, so the tables of bad input catch
 * that exception and treat a normal return as the failure.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/driver/Script.h"
#include "engine/loop/Engine.h"
#include "scenes/Catalog.h"

namespace drev::driver {
namespace {

// The types are registered first, as component names, fields and operations are looked up among
// them. Each ParseScript test calls this again in the same process, so registration has to bear
// being repeated. The scenes are listed by hand, which makes "Nowhere" an unknown one.
Vocabulary TestbedVocabulary() {
    RegisterEngineTypes();
    scenes::RegisterGameTypes();
    Vocabulary v;
    v.scenes = {"Testbed", "Testbed2"};
    return v;
}

TEST(SplitWords, QuotesEscapesCommentsAndEnvironment) {
    ::setenv("DREV_TEST_WORD", "from env", 1);
    struct Case {
        const char* line;
        std::vector<std::string> words;
    };
    // Quotes group text but do not end a word: glued"part two" is one word, and "" is a word of
    // its own with nothing in it. A # starts a comment only outside quotes. ${NAME} is replaced
    // inside and outside quotes, and its value is not split again, so "from env" stays one word in
    // spite of its space.
    const Case cases[] = {
        {"  tap   Canvas/btnPlay  ", {"tap", "Canvas/btnPlay"}},
        {"expect log \"two words\"", {"expect", "log", "two words"}},
        {R"(call X.Log "a \"q\" \\ \t|\n|\r")", {"call", "X.Log", "a \"q\" \\ \t|\n|\r"}},
        {"expect log \"\"", {"expect", "log", ""}},
        {"frames 3 # and a comment", {"frames", "3"}},
        {"# only a comment", {}},
        {"call X.Log \"# not a comment\"", {"call", "X.Log", "# not a comment"}},
        {"pref ${DREV_TEST_WORD}", {"pref", "from env"}},
        {"x \"in ${DREV_TEST_WORD} quotes\"", {"x", "in from env quotes"}},
        {"glued\"part two\"", {"gluedpart two"}},
    };
    for (const Case& c : cases) EXPECT_EQ(SplitWords(c.line, 1), c.words) << c.line;
}

TEST(SplitWords, MalformedLinesAreScriptErrors) {
    ::unsetenv("DREV_TEST_UNSET");
    struct Case {
        const char* line;
        const char* reason;
    };
    const Case cases[] = {
        {"expect log \"open", "unterminated quote"},
        {"expect log \"bad \\q\"", "unknown escape \\q"},
        {"pref ${DREV_TEST_UNSET} 1", "the environment variable 'DREV_TEST_UNSET' is not set"},
        {"pref ${OPEN 1", "unterminated ${"},
    };
    for (const Case& c : cases) {
        try {
            SplitWords(c.line, 7);
            // Reached only when nothing was thrown, which means that the malformed line was
            // accepted.
            ADD_FAILURE() << c.line;
        } catch (const ScriptError& e) {
            EXPECT_EQ(e.line, 7);
            EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << c.line << ": " << e.what();
        }
    }
}

// Every fault is found before anything runs, on the line it is on.
TEST(ParseScript, FaultsNameTheirLineAndReason) {
    Vocabulary v = TestbedVocabulary();
    struct Case {
        const char* step;
        const char* reason;
    };
    // Each reason is a part of the message, searched for within it, so text around it may change
    // freely. The bounds belong together: 86400 seconds at 60 frames each are 5184000 frames, and
    // 5184001 is the first count refused.
    const Case cases[] = {
        {"jump 3", "unknown command 'jump'"},
        {"load Nowhere", "unknown scene 'Nowhere'"},
        {"frames -1", "bad frame count '-1'"},
        {"frames two", "bad frame count 'two'"},
        {"wait soon", "bad seconds 'soon'"},
        {"call Nobody.Count", "unknown component type 'Nobody'"},
        {"call TestbedProbe.Explode", "TestbedProbe has no operation 'Explode'"},
        {"call TestbedProbe.Countdown", "TestbedProbe.Countdown takes 1 argument(s), not 0"},
        {"call TestbedProbe.Countdown soon", "argument 1: expected an integer, got 'soon'"},
        {"call TestbedProbe.PauseAudio yes", "argument 1: expected true or false, got 'yes'"},
        {"set TestbedProbe.colour 1", "TestbedProbe has no field 'colour'"},
        {"set TestbedProbe.presses 3", "TestbedProbe.presses is read-only"},
        {"set TestbedProbe.number 1.5", "expected an integer, got '1.5'"},
        {"set TestbedProbe.mode Sleeping", "expected one of Idle Busy Done, got 'Sleeping'"},
        {"set TestbedProbe.offset 1,2", "bad vector '1,2'"},
        {"set TestbedProbe.button active", "refers to an object: a script cannot set it"},
        {"expect TestbedProbe.values 3", "is an array: name an element, TestbedProbe.values[0]"},
        {"expect TestbedProbe.number[0] 3", "TestbedProbe.number is not an array"},
        {"expect TestbedProbe.label >= 3", "is not a number: compare it with a value only"},
        {"expect TestbedProbe.button shown", "refers to an object: expected active, inactive"},
        {"expect TestbedProbe.toggle true", "refers to a toggle: expected on or off"},
        {"expect TestbedProbe present now", "expected `TestbedProbe present` or `TestbedProbe absent`"},
        {"expect happiness", "unknown expectation 'happiness'"},
        {"expect object btnCount pressed", "unknown object state 'pressed'"},
        {"expect pref coins many", "bad stored integer 'many'"},
        {"expect audio loud", "expected `audio paused` or `audio playing`"},
        {"until scene Testbed within ever", "bad seconds 'ever' after within"},
        // Numbers are decimal and bounded: no hexadecimal, and no stretch of time whose frames cannot be counted.
        {"wait 0x10", "bad seconds '0x10'"},
        {"wait 1e300", "too many seconds '1e300': at most 86400"},
        {"wait 1.6e17", "too many seconds '1.6e17': at most 86400"},
        {"wait inf", "bad seconds 'inf'"},
        {"until scene Testbed within 1e17", "too many seconds '1e17' after within: at most 86400"},
        // A count of frames has the same day of game as its bound, 60 frames a second.
        {"frames 5184001", "too many frames '5184001': at most 5184000"},
        {"frames 2000000000", "too many frames '2000000000': at most 5184000"},
        {"set TestbedProbe.speed 0x1p3", "expected a number, got '0x1p3'"},
        {"key hyperspace", "unknown key 'hyperspace'"},
        {"focus regained", "expected `focus lost` or `focus gained`"},
        {"restart now", "expected `restart`"},
        {"fly away", "unknown command 'fly'"},
    };
    for (const Case& c : cases) {
        std::string text = std::string("load Testbed\n# a comment\n\n") + c.step + "\nframes 1\n";
        SCOPED_TRACE(c.step);
        try {
            ParseScript(text, "case.scen", v);
            ADD_FAILURE() << c.step << " was accepted";
        } catch (const ScriptError& e) {
            EXPECT_EQ(e.line, 4) << c.step;
            EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << c.step << ": " << e.what();
        }
    }
}

// A huge word is quoted cut short: an error message must not repeat megabytes of a damaged file.
TEST(ParseScript, AHugeWordIsCutShortInItsError) {
    Vocabulary v = TestbedVocabulary();
    // Fifty million characters, so that an error which quoted the word in full would be impossible
    // to miss.
    const std::string huge(50 * 1000 * 1000, 'x');
    try {
        ParseScript("load Testbed\nexpect " + huge + "\n", "case.scen", v);
        ADD_FAILURE() << "accepted";
    } catch (const ScriptError& e) {
        const std::string what = e.what();
        // The bound covers the whole message, with its place and reason. The two checks below make
        // sure that the start of the word is still quoted and that dots mark the cut.
        EXPECT_LT(what.size(), 200u);
        EXPECT_NE(what.find("unknown expectation 'xxxx"), std::string::npos) << what.substr(0, 200);
        EXPECT_NE(what.find("...'"), std::string::npos) << what.substr(0, 200);
    }
}

TEST(ParseScript, StepsKeepTheirLinesAndValues) {
    Vocabulary v = TestbedVocabulary();
    Script s = ParseScript("load Testbed\n\nuntil TestbedProbe.mode Done within 2.5\nexpect TestbedProbe.speed >= 1\n"
                           "call TestbedProbe.SetTimeScale 1\nuntil quit\n",
                           "x.scen", v);
    ASSERT_EQ(s.steps.size(), 5u);
    EXPECT_EQ(s.steps[1].line, 3);
    EXPECT_DOUBLE_EQ(s.steps[1].seconds, 2.5);
    // The names are Idle, Busy, Done, counted from 0, so Done is stored as 2.
    EXPECT_EQ(std::get<int>(s.steps[1].expectation.value), 2) << "enumerations by their names";
    EXPECT_EQ(s.steps[2].expectation.compare, Compare::GreaterEqual);
    // std::get throws if the variant holds another type, so this also checks that the word "1" was
    // converted to the parameter's type while parsing.
    EXPECT_FLOAT_EQ(std::get<float>(s.steps[3].args[0]), 1.0f) << "an integer passed to a float parameter";
    EXPECT_DOUBLE_EQ(s.steps[4].seconds, 30) << "until waits 30 s unless told";
}

}  // namespace
}  // namespace drev::driver
