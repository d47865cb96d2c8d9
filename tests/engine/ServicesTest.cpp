/*
 * Checks the services that game code mostly reaches through static calls: address opening,
 * logging, random numbers, input and audio, along with an image's fill amount. Tests make a call
 * and read its effect back from the result, a recorder, the log's lines or a file. The log and the
 * random generator belong to the process, so tests clear or seed them around what they count.
 * Tests that need a running loop call Start first, then step it with Frames.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <random>
#include <string>

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/Platform.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/loop/Engine.h"
#include "engine/ui/UI.h"
#include "tests/engine/Support.h"

namespace drev::testing {
namespace {

class Services : public ::testing::Test, public EngineFixture {};

TEST_F(Services, OnlyWebAndStoreAddressesReachThePlatform) {
    auto opener = std::make_unique<RecordingUrlOpener>();
    // Ownership moves into the options and on to the engine, so this plain pointer is the test's
    // way to the recorder; it is used only while the engine lives.
    RecordingUrlOpener* seen = opener.get();
    EngineOptions o;
    o.urlOpener = std::move(opener);
    Engine e(std::move(o));
    struct Case {
        const char* url;
        bool opened;
    };
    // An address passes with a web or store scheme, in upper or lower case, and a rest that is
    // well-formed UTF-8 without control or format characters. Ranges are pinned from both sides:
    // U+0605 is refused and U+0606 passes. Among the malformed bytes, C0 AF is an overlong slash,
    // ED A0 80 a surrogate, and F4 90 80 80 the value 0x110000, one past the last code point.
    const Case cases[] = {
        {"https://example.org/privacy", true},
        {"http://example.org", true},
        {"HTTPS://example.org", true},
        {"market://details?id=com.drevmark.game", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"intent://x#Intent;end", false},
        {"https://a.org/\n--help", false},
        // Control and format characters of Unicode, at the ends of their ranges, beside their neighbours.
        {"https://a.org/\x7f", false},
        {"https://a.org/\u0080x", false},
        {"https://a.org/\u0085x", false},
        {"https://a.org/\u009F", false},
        {"https://a.org/\u00A0x", true},
        {"https://a.org/caf\u00ADe", false},
        {"https://a.org/\u202Egpj.exe", false},
        {"https://a.org/\u202A", false},
        {"https://a.org/\u202F", true},
        {"https://a.org/\u200B", false},
        {"https://a.org/\u200F", false},
        {"https://a.org/\u2066x\u2069", false},
        {"https://a.org/\u061C", false},
        {"https://a.org/\u0605", false},
        {"https://a.org/\u0606", true},
        {"https://a.org/\uFEFF", false},
        {"https://a.org/\uFFFB", false},
        {"https://a.org/\U0001343F", false},
        {"https://a.org/\U000E0041", false},
        {"https://a.org/\U000E007F", false},
        {"https://a.org/caf\u00E9/\u4F8B/\U0001F600", true},
        // Bytes that are no UTF-8.
        {"https://a.org/\x80", false},
        {"https://a.org/\xC2", false},
        {"https://a.org/\xC2"
         "x",
         false},
        {"https://a.org/\xC0\xAF", false},
        {"https://a.org/\xE0\x80\xAF", false},
        {"https://a.org/\xE2\x80", false},
        {"https://a.org/\xED\xA0\x80", false},
        {"https://a.org/\xF4\x90\x80\x80", false},
        {"https://a.org/\xF8\x88\x80\x80\x80", false},
        {"https://a.org/\xFF", false},
        {"https:", false},
        {"example.org", false},
        {"", false},
    };
    for (auto& c : cases) {
        Log::Clear();
        Application::OpenURL(c.url);
        bool opened = !seen->opened.empty() && seen->opened.back() == c.url;
        EXPECT_EQ(opened, c.opened) << c.url;
        EXPECT_EQ(Log::Lines().size(), c.opened ? 0u : 1u) << c.url;
        seen->opened.clear();
    }
}

// The desktop's opener starts the first xdg-open on PATH with the address as its one argument, and logs when none
// starts: no such program, one that may not run, one that is no program (never handed to a shell instead).
TEST_F(Services, TheDesktopOpenerStartsXdgOpenWithTheAddressAlone) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("drev-opener-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "bin");
    const fs::path seenFile = dir / "seen";
    // Copied into a string because setenv may invalidate what getenv returned; null, for an unset
    // variable, becomes an empty string.
    const std::string savedPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    auto program = [&](const std::string& text, fs::perms perms) {
        const fs::path file = dir / "bin" / "xdg-open";
        fs::remove(file);
        // The temporary stream closes at the end of this statement, which writes the text out and
        // leaves no writer on the file; Linux refuses to start a program that is still open for
        // writing.
        std::ofstream(file) << text;
        fs::permissions(file, perms);
    };
    auto open = [&](const std::string& url) {
        Log::Clear();
        DesktopUrlOpener().Open(url);  // its end waits for what it started
    };
    // The space, the semicolon, the command substitution and the quotes all mean something to a
    // shell, so an unquoted trip through one would not deliver this address whole.
    const std::string url = "https://a.org/x y;$(touch z)'\"";
    ::setenv("PATH", ("/nowhere:" + (dir / "bin").string()).c_str(), 1);

    // Writes the argument count and the first argument, so a single argument gives "1:" and then
    // the address. The script calls only printf, which common shells have built in, because PATH
    // no longer names the system's directories.
    program("#!/bin/sh\nprintf '%s:%s' \"$#\" \"$1\" > '" + seenFile.string() + "'\n", fs::perms::owner_all);
    open(url);
    std::ifstream seen(seenFile);
    std::string got((std::istreambuf_iterator<char>(seen)), std::istreambuf_iterator<char>());
    EXPECT_EQ(got, "1:" + url);
    EXPECT_TRUE(Log::Lines().empty());

    const std::string refused = "Could not open " + url + ": xdg-open is not available";
    program("#!/bin/sh\nexit 0\n", fs::perms::owner_read | fs::perms::owner_write);
    open(url);
    EXPECT_EQ(Log::Lines(), std::deque<std::string>{refused}) << "not executable";
    // The file may be executed but has neither a #! line nor a binary header, so the kernel
    // rejects it. execvp would then retry it with the shell; the expected line shows that no such
    // retry happens.
    program("no program at all\n", fs::perms::owner_all);
    open(url);
    EXPECT_EQ(Log::Lines(), std::deque<std::string>{refused}) << "not a program";
    fs::remove(dir / "bin" / "xdg-open");
    open(url);
    EXPECT_EQ(Log::Lines(), std::deque<std::string>{refused}) << "not there";

    ::setenv("PATH", savedPath.c_str(), 1);
    fs::remove_all(dir);
}

TEST_F(Services, MemoryKeepsTheNewestLogLinesWhileTheFileGetsEveryOne) {
    const auto path = std::filesystem::temp_directory_path() / ("drev-log-" + std::to_string(::getpid()) + ".log");
    std::filesystem::remove(path);
    ASSERT_TRUE(Log::SetFile(path.string()));
    const std::size_t total = Log::kKeptLines + 3;
    for (std::size_t i = 0; i < total; ++i) Log::Write("line " + std::to_string(i));
    Log::CloseFile();

    EXPECT_EQ(Log::Lines().size(), Log::kKeptLines);
    EXPECT_EQ(Log::Dropped(), 3u);
    EXPECT_EQ(Log::Written(), total);
    EXPECT_EQ(Log::Lines().front(), "line 3") << "the oldest go first";
    EXPECT_EQ(Log::Lines().back(), "line " + std::to_string(total - 1));

    std::ifstream in(path);
    std::size_t read = 0;
    // A wrong line ends the loop with read at its index, so a gap or a swap leaves read below
    // total.
    for (std::string line; std::getline(in, line); ++read)
        if (line != "line " + std::to_string(read)) break;
    EXPECT_EQ(read, total) << "the file holds every line, in order";
    std::filesystem::remove(path);

    // Clear resets both counters as well as the lines, so the next Write counts as the first.
    Log::Clear();
    Log::Write("again");
    EXPECT_EQ(Log::Dropped(), 0u);
    EXPECT_EQ(Log::Written(), 1u);
}

// A sink (the phone's logcat) gets every line with the level its form gives it.
TEST_F(Services, TheLogsSinkGetsEveryLineWithItsLevel) {
    struct Case {
        const char* line;
        LogLevel level;
    };
    // Write takes no level, so the level has to come from the wording: in these rows ERROR within
    // a line or Error at its start gives Error, and lines about something absent or refused give
    // Warning.
    const Case cases[] = {
        {"Level Complete Fun", LogLevel::Info},
        {"Score:50", LogLevel::Info},
        {"Vantro Interstitial ERROR: HTTP 404", LogLevel::Error},
        {"Error in an advert callback: boom", LogLevel::Error},
        {"MissionAI: no \"_bombPlacingPosition\"; the bomb cannot be planted", LogLevel::Warning},
        {"No sound: no sound card and no sound server", LogLevel::Warning},
        {"Refused to open \"javascript:alert(1)\"", LogLevel::Warning},
        {"starting thumb setting : https://x/1.png", LogLevel::Info},
    };
    // The sink is a lambda without captures, so it can reach this list only because it is static.
    // The list therefore outlives the test and is cleared before use.
    static std::vector<std::pair<LogLevel, std::string>> heard;
    heard.clear();
    Log::SetSink([](LogLevel level, std::string_view line) { heard.emplace_back(level, std::string(line)); });
    for (const Case& c : cases) Log::Write(c.line);
    Log::SetSink(nullptr);
    Log::Write("after");
    ASSERT_EQ(heard.size(), std::size(cases));
    for (std::size_t i = 0; i < heard.size(); ++i) {
        EXPECT_EQ(heard[i].second, cases[i].line);
        EXPECT_EQ(heard[i].first, cases[i].level) << cases[i].line;
    }
}

// The escapes as a reader of the log undoes them: \\, \r, \n, \t and \xNN; any other backslash is itself.
std::optional<std::string> Unescape(const std::string& line) {
    std::string out;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] != '\\' || i + 1 == line.size()) {
            out += line[i];
            continue;
        }
        const char next = line[i + 1];
        if (next == '\\' || next == 'r' || next == 'n' || next == 't') {
            out += next == '\\' ? '\\' : next == 'r' ? '\r' : next == 'n' ? '\n' : '\t';
            ++i;
        } else if (next == 'x') {
            // For the four characters \x07 at i = 0, i + 3 is 3 and below the size of 4, so hex is
            // "07"; with one character fewer hex is empty and the result is nullopt.
            const std::string hex = i + 3 < line.size() ? line.substr(i + 2, 2) : "";
            if (hex.size() != 2 || hex.find_first_not_of("0123456789abcdef") != std::string::npos) return std::nullopt;
            out += static_cast<char>(std::stoi(hex, nullptr, 16));
            i += 3;
        } else {
            // Only the backslash is taken here; the character after it gets its own turn, so
            // C:\games comes back unchanged.
            out += line[i];
        }
    }
    return out;
}

// A feed's text or an address put into a line cannot start a line of its own, nor hide one: control
// characters are escaped, the line as a whole reads back as it was written, and ordinary lines are untouched.
TEST_F(Services, LogLinesEscapeTheirControlCharacters) {
    using namespace std::string_literals;
    struct Case {
        std::string written;
        std::string logged;
    };
    // The s suffix keeps what follows the NUL, where a plain literal would end. Of two backslashes
    // before a space, the first is doubled because a backslash follows it and the second is left,
    // which makes three. In the last row the newline itself becomes \n, so the backslash before it
    // must be doubled: left single, the text would read back as a backslash and the letter n.
    const Case cases[] = {
        {"Testbed started in Testbed", "Testbed started in Testbed"},
        {"store: cannot open /tmp/s.db: Permission denied", "store: cannot open /tmp/s.db: Permission denied"},
        {"Vantro icon ERROR: http://x/\r\nstore: forged", "Vantro icon ERROR: http://x/\\r\\nstore: forged"},
        {"tab\tbell\a escape\x1b[31m nul\0!"s, "tab\\tbell\\x07 escape\\x1b[31m nul\\x00!"},
        {"delete \x7f next line \xc2\x85 separator \xe2\x80\xa8",
         "delete \\x7f next line \\xc2\\x85 separator \\xe2\\x80\\xa8"},
        // Characters that only look like those stay as they are.
        {"caf\xc3\xa9 \xc2\xa0 \xe2\x80\x94", "caf\xc3\xa9 \xc2\xa0 \xe2\x80\x94"},
        // A backslash is doubled only where it would read as the start of an escape.
        {"C:\\games\\drev", "C:\\games\\drev"},
        {"a\\nb \\x41 \\\\ \\", "a\\\\nb \\\\x41 \\\\\\ \\"},
        {"\\\n", "\\\\\\n"},
    };
    for (const Case& c : cases) {
        Log::Clear();
        Log::Write(c.written);
        ASSERT_EQ(Log::Lines().size(), 1u);
        EXPECT_EQ(Log::Lines()[0], c.logged);
        EXPECT_EQ(Unescape(c.logged), c.written) << c.logged;
    }

    // Any bytes at all read back as they were, and the file gets one line per line written.
    const auto path = std::filesystem::temp_directory_path() / ("drev-escape-" + std::to_string(::getpid()) + ".log");
    std::filesystem::remove(path);
    ASSERT_TRUE(Log::SetFile(path.string()));
    std::mt19937 rng(5);
    std::vector<std::string> written;
    for (int n = 0; n < 2000; ++n) {
        std::string text(rng() % 12, '\0');
        for (char& ch : text) {
            // The pool is small so that short texts often put a backslash before a letter that
            // makes an escape, or hold multi-byte line breaks, whole or cut off.
            const char pool[] = {'\\', 'r',    'n',    't',    'x',    '4',    '1',    '\r',
                                 '\n', '\x01', '\x7f', '\xc2', '\x85', '\xe2', '\x80', '\xa8'};
            ch = pool[rng() % sizeof pool];
        }
        written.push_back(text);
        Log::Write(text);
    }
    Log::CloseFile();
    std::ifstream in(path);
    std::size_t read = 0;
    for (std::string line; std::getline(in, line); ++read) {
        // Guards the index into written: a text split over two lines would give the file more
        // lines than were written.
        ASSERT_LT(read, written.size());
        ASSERT_EQ(Unescape(line), written[read]) << "line " << read << ": " << line;
    }
    EXPECT_EQ(read, written.size());
    std::filesystem::remove(path);
    Log::Clear();
}

TEST_F(Services, RandomRangesAreSeededAndKeepTheirEnds) {
    Random::InitState(7);
    std::vector<float> first;
    for (int i = 0; i < 5; ++i) first.push_back(Random::Range(0.0f, 1.0f));
    Random::InitState(7);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(Random::Range(0.0f, 1.0f), first[i]);

    bool sawMin = false, sawMax = false;
    // The float range holds fewer than twenty distinct values, since floats just below 1 in size
    // lie 2^-24 apart, so both ends soon turn up by chance. The bound ends the loop even if one
    // never does.
    for (int i = 0; i < 200000 && !(sawMin && sawMax); ++i) {
        int v = Random::Range(3, 6);
        ASSERT_GE(v, 3);
        ASSERT_LT(v, 6) << "the integer maximum is excluded";
        float f = Random::Range(-1.0f, -1.0f + 1e-6f);
        ASSERT_GE(f, -1.0f);
        ASSERT_LE(f, -1.0f + 1e-6f);
        sawMin |= f == -1.0f;
        sawMax |= f == -1.0f + 1e-6f;
    }
    EXPECT_TRUE(sawMin && sawMax) << "both ends of a float range come out";
    // A range with no room gives its minimum, whether the ends are equal or reversed.
    EXPECT_EQ(Random::Range(5, 5), 5);
    EXPECT_EQ(Random::Range(5, 2), 5);
}

// A seed draws the same numbers with every standard library (the phone's libc++ and the desktop's libstdc++ each
// have a uniform_int_distribution of their own): the ones libstdc++'s distribution draws from the same generator.
TEST_F(Services, RandomDrawsTheSameNumbersOnEveryStandardLibrary) {
    Random::InitState(7);
    for (int expected : {7, 22, 77, 31, 43, 97}) EXPECT_EQ(Random::Range(0, 100), expected);
    // A float draw is a whole number of steps of 2^-24: 12137732 / 16777216 is about 0.7235.
    // Dividing by a power of two is exact here, so plain equality holds. The draws continue the
    // sequence begun above, so their order matters.
    for (float steps : {12137732.0f, 7643446.0f, 16407942.0f}) EXPECT_EQ(Random::Range(0.0f, 1.0f), steps / (1 << 24));
    for (int expected : {-824578888, 165338509, -1014167018})
        EXPECT_EQ(Random::Range(std::numeric_limits<int>::min(), std::numeric_limits<int>::max()), expected);
}

TEST_F(Services, InputKeysAreDownForOneFrameAndHeldUntilReleased) {
    Engine& e = Start();
    e.input().QueueKeyDown("escape");
    EXPECT_FALSE(Input::GetKeyDown("escape")) << "visible from the next frame";
    Frames(1);
    EXPECT_TRUE(Input::GetKeyDown("escape"));
    EXPECT_TRUE(Input::GetKey("escape"));
    // The second frame ends the down state but not the hold, as no key-up was queued.
    Frames(1);
    EXPECT_FALSE(Input::GetKeyDown("escape"));
    EXPECT_TRUE(Input::GetKey("escape"));
    e.input().QueueKeyUp("escape");
    e.input().QueuePointer(0, true);
    e.input().SetAxis("Horizontal", -1);
    Frames(1);
    EXPECT_TRUE(Input::GetKeyUp("escape"));
    EXPECT_FALSE(Input::GetKey("escape"));
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), -1);
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 0);
    Frames(1);
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
}

TEST_F(Services, AudioRecordsWhatStartsAndTheGlobalPause) {
    Engine& e = Start();
    auto src = GameObject::Create("speaker")->AddComponent<AudioSource>();
    src->clip = "Splash";
    src->Play();
    src->PlayOneShot("Coin");
    src->clip.clear();
    src->Play();  // no clip, nothing plays
    EXPECT_EQ(e.audio().started(), (std::vector<std::string>{"Splash", "Coin"}));
    AudioListener::SetPause(true);
    EXPECT_TRUE(AudioListener::pause());
}

TEST_F(Services, FillAmountStaysWithinZeroAndOne) {
    Start();
    auto img = GameObject::Create("bar")->AddComponent<Image>();
    const TypeInfo& t = TypeOf<Image>();
    for (auto [in, out] : {std::pair{0.5f, 0.5f}, {-2.0f, 0.0f}, {7.0f, 1.0f}, {1.0f, 1.0f}}) {
        // Set by field name through the type's description, so the clamp must lie on the path this
        // setter takes: 7 is read back as 1 and -2 as 0.
        t.Field("fillAmount")->set(*img, Value(in));
        EXPECT_FLOAT_EQ(img->fillAmount(), out) << in;
    }
}

}  // namespace
}  // namespace drev::testing
