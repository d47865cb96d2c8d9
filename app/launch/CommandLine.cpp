/*
 * Turns the program's arguments into a CommandLine, and builds the help text from the same option
 * table that drives the parsing. Parse walks the words once, applying each option as it meets it,
 * and only afterwards settles the mode and checks that the options given belong to it. The value
 * readers throw a Fault on bad input; the public functions catch it and return an error text or
 * none, so no Fault leaves them. An option added to kOptions is therefore parsed, checked against
 * the mode and listed in the help without further code.
 */
#include "app/launch/CommandLine.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdint>

#include "app/launch/Words.h"
#include "engine/core/Log.h"

namespace drev::launch {

namespace {

// The modes an option belongs to.
enum : unsigned { kWindow = 1, kShot = 2, kHeadless = 4, kCheck = 8 };

// Thrown by the readers and by Parse to abandon the reading; reason is the complete sentence the
// user gets to see.
struct Fault {
    std::string reason;
};

// Reads the whole text or throws: "60fps" stops early, "" has no digits, and a value too large for
// N reports an error code. With an unsigned N a minus sign is refused too. Only the lower bound is
// checked, so options with an upper limit test it themselves.
template <class N>
N Number(std::string_view option, std::string_view text, N min) {
    N v{};
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size() || v < min)
        throw Fault{std::string(option) + " takes a whole number from " + std::to_string(min) + ", not '" +
                    std::string(text) + "'"};
    return v;
}

// A file name as an option takes it: an empty one would quietly mean the default (the player's own store).
std::string FileName(std::string_view option, std::string_view text) {
    if (text.empty()) throw Fault{std::string(option) + " takes a file name, not an empty one"};
    return std::string(text);
}

// The longest side a picture may have: the screenshot reads the whole picture back into memory (4 bytes a
// pixel, 256 MiB at this size) and its PNG encoder counts the bytes in an int.
constexpr int kMaxSide = 8192;

// "WxH", each from 64 to kMaxSide pixels.
void Size(std::string_view option, std::string_view v, int& width, int& height) {
    // Splits at the first x: "1280x720" gives 1280 and 720, while "1280x720x2" leaves "720x2" for
    // the height, which Number refuses.
    auto x = v.find('x');
    if (x == std::string_view::npos)
        throw Fault{std::string(option) + " takes WIDTHxHEIGHT, not '" + std::string(v) + "'"};
    width = Number<int>(option, v.substr(0, x), 64);
    height = Number<int>(option, v.substr(x + 1), 64);
    // Both sides are already stored when this throws; that does no harm, as the caller of Parse
    // drops the half-filled CommandLine.
    for (const int side : {width, height})
        if (side > kMaxSide)
            throw Fault{std::string(option) + " takes at most " + std::to_string(kMaxSide) + " pixels a side, not " +
                        std::to_string(side)};
}

// An http or https address with a host: anything else would reach the resolver as a name of its own (curl
// reads a bare word as a host) or be refused only once the game runs.
std::string FeedUrl(std::string_view text) {
    // The text may still contain control characters when it is refused, so the message quotes it
    // through Log::Escape.
    const auto fault = [&] {
        return Fault{"--feed-url takes an http or https address with a host, not '" + Log::Escape(text) + "'"};
    };
    const auto lower = [](std::string_view s) {
        std::string out(s);
        for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return out;
    };
    // A bare "localhost:8080" has no "://" and is refused here.
    const std::size_t colon = text.find("://");
    if (colon == std::string_view::npos) throw fault();
    const std::string scheme = lower(text.substr(0, colon));
    if (scheme != "http" && scheme != "https") throw fault();
    // No spaces or control characters anywhere: an address as it reads.
    for (const char c : text)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) throw fault();
    std::string_view authority = text.substr(colon + 3);
    // The authority ends at the first slash, question mark or hash; with none of them
    // find_first_of gives npos and substr keeps everything.
    authority = authority.substr(0, authority.find_first_of("/?#"));
    // User information goes before the port is looked for, or its colon would be taken for the
    // port's: "user:pw@host:80" becomes "host:80".
    if (const std::size_t at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
    std::string_view host = authority, port;
    // A bracketed IPv6 address has colons of its own, so it is handled before the plain split at a
    // colon. "[::1]:8080" gives the host "::1" and the port "8080".
    if (authority.starts_with('[')) {
        const std::size_t close = authority.find(']');
        if (close == std::string_view::npos) throw fault();
        host = authority.substr(1, close - 1);
        const std::string_view after = authority.substr(close + 1);
        // Only a port may follow the closing bracket; "[::1]x" is refused.
        if (!after.empty() && !after.starts_with(':')) throw fault();
        port = after.empty() ? after : after.substr(1);
        if (!after.empty() && port.empty()) throw fault();
    } else if (const std::size_t c = authority.find(':'); c != std::string_view::npos) {
        host = authority.substr(0, c);
        port = authority.substr(c + 1);
        if (port.empty()) throw fault();
    }
    if (host.empty()) throw fault();
    // An absent port passes, since all_of is true for an empty range. "host:80:90" fails here,
    // because its port reads "80:90".
    if (!std::all_of(port.begin(), port.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
        throw fault();
    // The address is returned as typed; the lowered scheme served only for the comparison.
    return std::string(text);
}

// "L,T,R,B": whole pixels at each edge.
Insets SafeArea(std::string_view text) {
    std::string_view v = text;
    float sides[4];
    for (int i = 0; i < 4; ++i) {
        auto comma = v.find(',');
        // A comma must follow each of the first three numbers and none the fourth. "1,2,3" fails
        // at the third, where the comma is missing, and "1,2,3,4,5" at the fourth, where there is
        // one too many.
        if ((comma == std::string_view::npos) != (i == 3))
            throw Fault{"--safe-area takes LEFT,TOP,RIGHT,BOTTOM in pixels, not '" + std::string(text) + "'"};
        // For the last side comma is npos, so substr takes all that is left. Number refuses an
        // empty piece, as in "1,,2,3", and a negative one.
        sides[i] = static_cast<float>(Number<int>("--safe-area", v.substr(0, comma), 0));
        v = i == 3 ? std::string_view() : v.substr(comma + 1);
    }
    return {sides[0], sides[1], sides[2], sides[3]};
}

// One row of the option table. Parse uses value to decide whether the next argument is consumed,
// so an option with an empty value text never receives one. apply is a plain function pointer,
// which lets the table be constexpr; its lambdas must capture nothing.
struct Option {
    std::string_view name;
    std::string_view value;  // what it takes, as usage names it; empty for a switch
    unsigned modes;
    std::string_view help;
    void (*apply)(CommandLine& c, std::string_view value);
};

// Every option, in the order usage lists them; usage groups them by the modes they belong to.
constexpr Option kOptions[] = {
    {"--store", "FILE", kWindow | kShot | kHeadless,
     "the store's database file (default $XDG_DATA_HOME/drevmark/store.db,\n"
     "                  or ~/.local/share/drevmark/store.db)",
     [](CommandLine& c, std::string_view v) { c.run.store = FileName("--store", v); }},
    {"--seed", "N", kWindow | kShot | kHeadless, "the random generator's seed",
     [](CommandLine& c, std::string_view v) { c.run.seed = Number<std::uint32_t>("--seed", v, 0); }},
    {"--scene", "NAME", kWindow | kShot | kHeadless, "start in that scene instead of the splash",
     [](CommandLine& c, std::string_view v) { c.run.scene = std::string(v); }},
    {"--log", "FILE", kWindow | kShot | kHeadless, "write the game log to FILE as well",
     [](CommandLine& c, std::string_view v) { c.run.log = FileName("--log", v); }},
    {"--feed-url", "URL", kWindow | kShot | kHeadless,
     "where the promotions fetch their feed, an http or https address (default: the server the build names,\n"
     "                  if any)",
     [](CommandLine& c, std::string_view v) { c.run.feedUrl = FeedUrl(v); }},
    {"--quiet", "", kWindow | kShot | kHeadless, "print nothing but errors",
     [](CommandLine& c, std::string_view) { c.run.quiet = true; }},
    {"--script", "FILE", kShot | kHeadless, "play the scenario FILE (docs/scenarios.md)",
     [](CommandLine& c, std::string_view v) { c.run.script = FileName("--script", v); }},
    {"--autoplay", "", kHeadless, "the built-in bot plays from the splash to a won level and sums up the run",
     [](CommandLine& c, std::string_view) { c.run.autoplay = true; }},
    {"--fps", "N", kHeadless, "frames per second of play (default 60)",
     [](CommandLine& c, std::string_view v) { c.run.fps = Number<int>("--fps", v, 1); }},
    {"--frames", "N", kShot,
     "frames to run after the scenario before the picture is taken (default 1, at most 5184000)",
     [](CommandLine& c, std::string_view v) {
         // 0 is accepted. The upper limit needs its own test, as Number knows only a minimum.
         c.frames = Number<int>("--frames", v, 0);
         if (c.frames > words::kMaxFrames)
             throw Fault{"--frames takes at most " + std::to_string(words::kMaxFrames) + ", not " + std::string(v)};
     }},
    {"--size", "WxH", kWindow | kShot | kHeadless,
     "the window's size, the picture's, or the screen a headless run lays out on (default 1280x720,\n"
     "                  each side from 64 to 8192)",
     [](CommandLine& c, std::string_view v) {
         // The size is kept twice, for the window or picture and for the screen the interface lays
         // out on; both must stay equal.
         Size("--size", v, c.width, c.height);
         c.run.screen.width = c.width;
         c.run.screen.height = c.height;
     }},
    {"--safe-area", "L,T,R,B", kWindow | kShot | kHeadless | kCheck,
     "pixels at each edge that a cut-out or the system's bars take (default 0,0,0,0)",
     [](CommandLine& c, std::string_view v) { c.run.screen.safeArea = SafeArea(v); }},
    {"--font", "FILE", kWindow | kShot, "the font the texts are drawn in (default DejaVu Sans)",
     [](CommandLine& c, std::string_view v) { c.font = std::filesystem::path(FileName("--font", v)); }},
    {"--gl", "core|es", kWindow | kShot, "the OpenGL context: desktop 3.3 core (default) or ES 3.0, as on the phone",
     [](CommandLine& c, std::string_view v) {
         if (v != "core" && v != "es") throw Fault{"--gl takes core or es, not '" + std::string(v) + "'"};
         c.glEs = v == "es";
     }},
    {"--no-vsync", "", kWindow | kShot, "do not wait for the display's refresh",
     [](CommandLine& c, std::string_view) { c.vsync = false; }},
    {"--fps-cap", "N", kWindow,
     "draw at most N frames a second; 0: no cap (default: the display's refresh rate, or 60)",
     [](CommandLine& c, std::string_view v) { c.fpsCap = Number<int>("--fps-cap", v, 0); }},
};

std::string ModeName(Mode m) {
    switch (m) {
        case Mode::Window: return "the window";
        case Mode::Screenshot: return "--screenshot";
        case Mode::Headless: return "--headless";
        case Mode::CheckLayout: return "--check-layout";
        default: return "--list-buttons";
    }
}

// The mask an option's modes are tested against. Modes that take no table options give 0, which
// matches no option.
unsigned ModeBit(Mode m) {
    switch (m) {
        case Mode::Window: return kWindow;
        case Mode::Screenshot: return kShot;
        case Mode::Headless: return kHeadless;
        case Mode::CheckLayout: return kCheck;
        default: return 0;
    }
}

// Names the modes in a mask for messages and headings: kWindow | kShot gives "the window or
// --screenshot".
std::string ModesText(unsigned modes) {
    std::string s;
    for (Mode m : {Mode::Window, Mode::Screenshot, Mode::Headless, Mode::CheckLayout})
        if (modes & ModeBit(m)) s += (s.empty() ? "" : " or ") + ModeName(m);
    return s;
}

// The masks are compared whole, so a new combination of modes gets the general "With ..." title
// unless it is added here.
std::string GroupTitle(unsigned modes) {
    if (modes == (kWindow | kShot | kHeadless)) return "Options of every mode:";
    if (modes == (kWindow | kShot | kHeadless | kCheck)) return "Options of every mode, --check-layout's too:";
    return "With " + ModesText(modes) + ":";
}

// Throws Fault at the first thing wrong. Mode switches are only noted in the loop, so their place
// among the arguments does not matter: "--fps 30 --headless" is as good as the reverse.
CommandLine Parse(const std::vector<std::string_view>& args) {
    CommandLine c;
    bool headless = false, listButtons = false;
    std::optional<std::string> screenshot, checkLayout;
    std::vector<const Option*> given;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view a = args[i];
        // Takes the next argument whatever it looks like, even one starting with "--", and moves i
        // along so that the loop does not read it again as an option.
        auto value = [&]() -> std::string_view {
            if (i + 1 >= args.size()) throw Fault{std::string(a) + " needs a value"};
            return args[++i];
        };
        // Returns before the checks after the loop, so conflicting modes do not hinder the help. A
        // fault in an earlier argument has already been thrown by then and wins.
        if (a == "--help" || a == "-h") {
            c.mode = Mode::Help;
            return c;
        }
        if (a == "--version") {
            c.mode = Mode::Version;
            return c;
        }
        if (a == "--headless") {
            headless = true;
            continue;
        }
        if (a == "--list-buttons") {
            listButtons = true;
            continue;
        }
        if (a == "--screenshot") {
            screenshot = std::string(value());
            continue;
        }
        if (a == "--check-layout") {
            checkLayout = std::string(value());
            continue;
        }
        const Option* option = nullptr;
        for (const Option& s : kOptions)
            if (s.name == a) option = &s;
        if (!option) throw Fault{"unknown option '" + std::string(a) + "'"};
        // The conditional calls value() only for an option that takes one; a switch leaves the
        // next argument alone. A repeated option is applied again, so its last value stands.
        option->apply(c, option->value.empty() ? std::string_view() : value());
        given.push_back(option);
    }
    if (headless && screenshot) throw Fault{"--headless and --screenshot do not go together"};
    if (checkLayout && (headless || screenshot))
        throw Fault{"--check-layout goes with neither --headless nor --screenshot"};
    // An option from the table counts as another option too, which is why given is tested as well
    // as the mode switches.
    if (listButtons) {
        if (headless || screenshot || checkLayout || !given.empty())
            throw Fault{"--list-buttons takes no other options"};
        c.mode = Mode::ListButtons;
        return c;
    }
    // The conflicts refused above leave at most one of the three set, so the order of this chain
    // decides nothing. With none set the game plays in the window.
    c.mode = headless ? Mode::Headless : screenshot ? Mode::Screenshot : checkLayout ? Mode::CheckLayout : Mode::Window;
    if (checkLayout) {
        // Only width and height are written, so a safe area already read from --safe-area stays in
        // the screen. --size cannot compete with this size, as the loop below refuses it in this
        // mode.
        Size("--check-layout", *checkLayout, c.run.screen.width, c.run.screen.height);
        c.width = c.run.screen.width;
        c.height = c.run.screen.height;
    }
    if (screenshot) c.screenshot = *screenshot;
    // Possible only now that the mode is known. "--fps 30" alone means the window, and gives
    // "--fps is not an option of the window (it goes with --headless)".
    for (const Option* s : given)
        if (!(s->modes & ModeBit(c.mode)))
            throw Fault{std::string(s->name) + " is not an option of " + ModeName(c.mode) + " (it goes with " +
                        ModesText(s->modes) + ")"};
    return c;
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string_view>& args) {
    try {
        return Parse(args);
    } catch (const Fault& f) {
        // A fresh CommandLine, so that a refused line carries the defaults and the reason, with
        // nothing half applied.
        CommandLine c;
        c.error = f.reason;
        return c;
    }
}

CommandLine ParseCommandLine(int argc, char** argv) {
    std::vector<std::string_view> args;
    // Starts at 1 to leave out the program's name. The views point into argv, while the
    // CommandLine keeps copies of its own.
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    return ParseCommandLine(args);
}

std::string Usage() {
    std::string u =
        "usage: drevmark [OPTION ...]                    play in a window (headless autoplay where no display exists)\n"
        "       drevmark --headless [OPTION ...]         play without a window: a scenario, the bot, or until the game "
        "quits\n"
        "       drevmark --screenshot FILE [OPTION ...]  play a scenario in the window and save its last frame as a "
        "PNG\n"
        "       drevmark --list-buttons                  print every scene's buttons by path\n"
        "       drevmark --check-layout WxH [--safe-area L,T,R,B]\n"
        "                                                lay every screen out at that size and name what overlaps\n"
        "       drevmark --help | -h | --version\n";
    // The distinct masks in order of first appearance in the table, which is also the order of the
    // groups in the help. --size comes late in the table but joins the first group, opened by
    // --store.
    std::vector<unsigned> groups;
    for (const Option& s : kOptions)
        if (std::find(groups.begin(), groups.end(), s.modes) == groups.end()) groups.push_back(s.modes);
    for (unsigned g : groups) {
        // Appended piece by piece: `"literal" + temporary` trips GCC 12's false -Wrestrict in release builds.
        u += "\n";
        u += GroupTitle(g);
        u += "\n";
        for (const Option& s : kOptions) {
            if (s.modes != g) continue;
            std::string left = "  ";
            left += s.name;
            if (!s.value.empty()) {
                left += ' ';
                left += s.value;
            }
            // Help texts start at column 18, where the table also indents its continuation lines,
            // or two spaces after a longer option. "  --seed N" is padded from 10 to 18, while "
            // --safe-area L,T,R,B" has 21 characters and ends at 23.
            left.resize(std::max<std::size_t>(left.size() + 2, 18), ' ');
            u += left + std::string(s.help) + "\n";
        }
    }
    u += "\nExit status: 0 when the run ends and every expectation held, 1 when one failed, 2 for a bad command\n"
         "line or script, 3 when --screenshot has no window. --check-layout: 0 when nothing overlaps, 1 when\n"
         "something does. Scenarios: docs/scenarios.md; the layout: docs/architecture.md.\n";
    return u;
}

// Shares SafeArea with the option, so both accept exactly the same form; the reason for a refusal
// is dropped.
std::optional<Insets> InsetsFromText(std::string_view text) {
    try {
        return SafeArea(text);
    } catch (const Fault&) {
        return std::nullopt;
    }
}

// Starting from a std::string makes + join the parts even when DREV_VERSION is a plain literal.
std::string VersionLine() { return std::string("drevmark ") + DREV_VERSION + "\n"; }

}  // namespace drev::launch
