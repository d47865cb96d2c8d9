#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "app/driver/Autoplay.h"
#include "engine/core/Math.h"
#include "tests/support/Contrast.h"
#include "tests/support/DocScenarios.h"
#include "tests/support/Xvfb.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct Shot {
    int status = -1;
    std::string output, errors;
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;

    struct Pixel {
        float r, g, b;
    };
    // The colour at a point in reference pixels (1280 × 720, origin bottom left).
    Pixel at(float x, float y) const {
        int px = std::clamp(static_cast<int>(x / 1280 * static_cast<float>(width)), 0, width - 1);
        int py = std::clamp(static_cast<int>((720 - y) / 720 * static_cast<float>(height)), 0, height - 1);
        const unsigned char* p = &rgba[static_cast<std::size_t>((py * width + px) * 4)];
        return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f};
    }
};

::testing::AssertionResult Is(const char* what, bool holds, Shot::Pixel p) {
    if (holds) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "expected " << what << ", got " << p.r << "," << p.g << "," << p.b;
}
auto Red(Shot::Pixel p) { return Is("red", p.r > 0.8f && p.g < 0.25f && p.b < 0.25f, p); }
auto White(Shot::Pixel p) { return Is("white", p.r > 0.9f && p.g > 0.9f && p.b > 0.9f, p); }
auto ButtonBlue(Shot::Pixel p) { return Is("a button's blue", p.b > p.r + 0.15f && p.b > 0.3f, p); }
auto NotButtonBlue(Shot::Pixel p) { return Is("no button", !(p.b > p.r + 0.15f && p.b > 0.3f), p); }
auto HealthGreen(Shot::Pixel p) { return Is("the health bar's green", p.g > 0.6f && p.r < 0.4f && p.b < 0.45f, p); }
auto NotHealthGreen(Shot::Pixel p) { return Is("no health bar", !(p.g > 0.6f && p.r < 0.4f && p.b < 0.45f), p); }
auto Magenta(Shot::Pixel p) { return Is("the feed's magenta", p.r > 0.9f && p.g < 0.1f && p.b > 0.9f, p); }
auto PadlockGold(Shot::Pixel p) { return Is("the padlock's gold", p.r > 0.8f && p.g > 0.6f && p.b < 0.4f, p); }
// The menus' backgrounds lean green or brown; their panels lean blue.
auto Background(Shot::Pixel p) { return Is("the menu background", p.g > p.b, p); }
auto Panel(Shot::Pixel p) { return Is("a panel", p.b > p.g, p); }

// Each case runs in both kinds of context the renderer serves: the desktop's and the phone's (--gl).
class ScreenshotTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        std::string error;
        if (!xvfb_.Start(error)) GTEST_SKIP() << "no display for screenshots: " << error;
        dir_ = fs::temp_directory_path() / ("drev-shots-" + std::to_string(getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override {
        std::error_code ec;
        if (!dir_.empty()) fs::remove_all(dir_, ec);
    }

    // Plays `script` in the real window on a fresh store and reads back the PNG of its last frame. An entry
    // of `extraEnv` without '=' takes that variable out of the game's environment.
    Shot Take(const std::string& name, const std::string& script, std::vector<std::string> extra = {},
              std::vector<std::string> extraEnv = {}) {
        Shot shot;
        fs::path file = dir_ / (name + ".png"), scen = dir_ / (name + ".scen"), err = dir_ / (name + ".err"),
                 out = dir_ / (name + ".out");
        std::ofstream(scen) << script;
        std::vector<std::string> args{DREV_GAME, "--screenshot", file.string(),
                                      "--quiet", "--store",      (dir_ / (name + ".db")).string()};
        if (!script.empty()) args.insert(args.end(), {"--script", scen.string()});
        args.insert(args.end(), {"--gl", GetParam()});
        args.insert(args.end(), extra.begin(), extra.end());
        // In sanitizer builds the system's display and GL libraries leak at exit (D-Bus, Mesa's unloaded
        // driver): leak checks stay with the tests that run the game in-process.
        std::vector<std::string> env{"ASAN_OPTIONS=detect_leaks=0"};
        for (char** e = environ; *e; ++e) {
            std::string_view v(*e);
            if (v.starts_with("DISPLAY=") || v.starts_with("WAYLAND_DISPLAY=")) continue;
            if (v.starts_with("ASAN_OPTIONS=")) env[0] = std::string(v) + ":detect_leaks=0";
            else env.emplace_back(v);
        }
        env.push_back("DISPLAY=" + xvfb_.display());
        env.push_back("SDL_VIDEODRIVER=x11");
        env.push_back("LIBGL_ALWAYS_SOFTWARE=1");
        // No sound card here: SDL's silent driver, unless a test picks one or leaves it to the game.
        bool driverChosen = std::any_of(extraEnv.begin(), extraEnv.end(),
                                        [](const std::string& e) { return e.starts_with("SDL_AUDIODRIVER"); });
        if (!driverChosen) env.push_back("SDL_AUDIODRIVER=dummy");
        for (const std::string& e : extraEnv) {
            if (e.find('=') != std::string::npos) {
                env.push_back(e);
                continue;
            }
            std::erase_if(env, [&](const std::string& v) { return v.starts_with(e + "="); });
        }
        std::vector<char*> argv, envp;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        for (auto& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        pid_t pid = -1;
        int rc = posix_spawn(&pid, DREV_GAME, &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        if (rc != 0) {
            shot.errors = "cannot start the game";
            return shot;
        }
        int status = 0;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(240);
        while (waitpid(pid, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline) {
                kill(pid, SIGKILL);
                waitpid(pid, &status, 0);
                shot.errors = "the game did not finish";
                return shot;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        shot.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::ifstream in(err), said(out);
        shot.errors.assign(std::istreambuf_iterator<char>(in), {});
        shot.output.assign(std::istreambuf_iterator<char>(said), {});
        Read(file, shot);
        return shot;
    }

    static void Read(const fs::path& file, Shot& shot) {
        int channels = 0;
        if (unsigned char* data = stbi_load(file.c_str(), &shot.width, &shot.height, &channels, 4)) {
            shot.rgba.assign(data, data + static_cast<std::size_t>(shot.width * shot.height * 4));
            stbi_image_free(data);
        }
    }

    // The driver's feed server hands out one promotion whose picture is plain magenta; the scenario waits
    // on the main menu until the banner and the icon show it.
    std::string MagentaFeed() {
        std::vector<unsigned char> magenta(32 * 16 * 4);
        for (std::size_t i = 0; i < magenta.size(); i += 4) {
            magenta[i] = 255, magenta[i + 1] = 0, magenta[i + 2] = 255, magenta[i + 3] = 255;
        }
        EXPECT_NE(stbi_write_png((dir_ / "magenta.png").c_str(), 32, 16, 4, magenta.data(), 32 * 4), 0);
        std::ofstream(dir_ / "feed.xml") << R"(<games><count id="1"/><game id="1"><promoText>Sky Raid</promoText>)"
                                         << R"(<thumbURL>{server}/magenta.png</thumbURL>)"
                                         << R"(<Link>market://details?id=com.vantro.skyraid</Link></game></games>)";
        return R"(feed serve feed.xml
pref PolicyAgreed 1
load MainMenu
until promo banner shows "Sky Raid" within 5
until promo icon shows "Sky Raid" within 5
frames 2
)";
    }

    static void Taken(const Shot& shot) {
        ASSERT_EQ(shot.status, 0) << shot.errors;
        ASSERT_EQ(shot.width, 1280);
        ASSERT_EQ(shot.height, 720);
    }

    drev::testing::Xvfb xvfb_;
    fs::path dir_;
};

TEST_P(ScreenshotTest, MainMenuIsCoveredByTheConsentPanelUntilAgreedThenShowsItsButtons) {
    Shot before = Take("consent", "frames 2\n", {"--scene", "MainMenu"});
    ASSERT_NO_FATAL_FAILURE(Taken(before));
    EXPECT_TRUE(Panel(before.at(700, 640)));
    EXPECT_TRUE(ButtonBlue(before.at(510, 210))) << "the consent panel's Continue";

    Shot menu = Take("menu", "tap btnContinue\nframes 2\n", {"--scene", "MainMenu"});
    ASSERT_NO_FATAL_FAILURE(Taken(menu));
    EXPECT_TRUE(Background(menu.at(700, 640))) << "the consent panel is gone";
    EXPECT_TRUE(ButtonBlue(menu.at(510, 440))) << "Play";
    EXPECT_TRUE(ButtonBlue(menu.at(1050, 510))) << "Settings";
    EXPECT_TRUE(Background(menu.at(300, 540))) << "the hidden exit panel is not drawn";

    Shot exit = Take("exit", "tap btnContinue\ntap btnExit\nframes 2\n", {"--scene", "MainMenu"});
    ASSERT_NO_FATAL_FAILURE(Taken(exit));
    EXPECT_TRUE(Panel(exit.at(300, 540))) << "the exit panel, once shown";
}

TEST_P(ScreenshotTest, SelectionScreenShowsOpenAndLockedEnvironmentsAndNoHiddenLevelPanel) {
    Shot shot = Take("selection", "frames 2\n", {"--scene", "LevelSelection"});
    ASSERT_NO_FATAL_FAILURE(Taken(shot));
    EXPECT_TRUE(ButtonBlue(shot.at(70, 370))) << "environment 1 is open";
    EXPECT_TRUE(PadlockGold(shot.at(484, 317))) << "environment 2 shows its padlock in its corner";
    EXPECT_TRUE(Background(shot.at(150, 510))) << "the level panel of mode 1 stays hidden";
}

// Pixels of a box (reference pixels) that hold, on a grid of 2.
template <class Holds>
int CountIn(const Shot& shot, drev::Rect box, Holds holds) {
    int n = 0;
    for (float x = box.x; x < box.x + box.width; x += 2)
        for (float y = box.y; y < box.y + box.height; y += 2) n += holds(shot.at(x, y));
    return n;
}

bool Ink(Shot::Pixel p) { return p.r > 0.85f && p.g > 0.85f && p.b > 0.85f; }

// A locked level's number stays readable: its white figures fill the middle of the button and the padlock keeps
// to the corner, clear of them.
TEST_P(ScreenshotTest, LockedLevelButtonsShowTheirNumbers) {
    Shot shot = Take("levels", "tap Canvas/pnModeSelection/btn1\nframes 2\n", {"--scene", "LevelSelection"});
    ASSERT_NO_FATAL_FAILURE(Taken(shot));
    // Level 2 (locked) is designed at 340..520 x 440..530, its figure in the middle.
    const drev::Rect figure{410, 465, 40, 40};
    EXPECT_GT(CountIn(shot, figure, Ink), 20) << "the figure 2 shows on its locked button";
    EXPECT_EQ(CountIn(shot, figure, [](Shot::Pixel p) { return bool(PadlockGold(p)); }), 0) << "no padlock over it";
    EXPECT_GT(CountIn(shot, {480, 495, 36, 32}, [](Shot::Pixel p) { return bool(PadlockGold(p)); }), 5)
        << "the padlock in the button's corner";
}

// The five places, each by the first level of its band.
constexpr struct {
    const char* place;
    int level;
} kPlaces[] = {{"desert", 1}, {"harbour", 21}, {"forest", 41}, {"snow", 61}, {"city", 81}};

// The middle value of a sample (its median, for an odd count).
float Middle(std::vector<float> v) {
    std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
    return v[v.size() / 2];
}

// In each of the five places a soldier stands out from what lies behind him as the frame draws him, lit and
// fogged: seen from 7 units with the view on his head, the middle luminance of his chest either side of the
// crosshair's arm against that of the ground beside him, at the same height, is at least 3:1. (Colours alone
// are not enough: the harbour's orange vest and the city's pale uniform met 3:1 as colours and drew at 2.4:1
// and 1.2:1.)
TEST_P(ScreenshotTest, SoldiersStandOutInEveryPlace) {
    for (const auto& p : kPlaces) {
        SCOPED_TRACE(p.place);
        Shot shot = Take(std::string("soldier-") + p.place, "pref level " + std::to_string(p.level) +
                                                                "\nmode 1\nload GamePlay\ntap btnCloseBriefing\n"
                                                                "kit near Flesh 7\nkit aim Flesh\nframes 2\n");
        ASSERT_NO_FATAL_FAILURE(Taken(shot));
        auto luminance = [&](float x, float y) {
            const Shot::Pixel c = shot.at(x, y);
            return drev::testing::Luminance({c.r, c.g, c.b, 1});
        };
        // His chest, either side of the crosshair's lower arm, and the ground beside him at its height.
        std::vector<float> body, behind;
        for (float y = 292; y < 322; y += 3) {
            for (float x : {620.0f, 624.0f, 628.0f, 652.0f, 656.0f, 660.0f}) body.push_back(luminance(x, y));
            for (float x : {540.0f, 550.0f, 560.0f, 720.0f, 730.0f, 740.0f}) behind.push_back(luminance(x, y));
        }
        // Whichever way he stands in his level's layout, a third of his chest shows the dress's dark or its
        // bright part: one of them stands out.
        std::sort(body.begin(), body.end());
        const float dark = body[body.size() / 3], bright = body[body.size() - 1 - body.size() / 3];
        const float ground = Middle(behind);
        EXPECT_GE(std::max(drev::testing::ContrastOfLuminances(dark, ground),
                           drev::testing::ContrastOfLuminances(bright, ground)),
                  3.0f)
            << "body " << dark << " to " << bright << ", behind " << ground;
    }
}

// Three neighbouring levels of the desert, seen from their common start, show three fields: their cover
// stands in other places. The goal shows from the start: its glowing post rises over the horizon with the
// marker's yellow diamond over the goal; a level without a goal shows neither.
TEST_P(ScreenshotTest, NeighbouringLevelsShowTheirOwnFieldsAndTheGoalItsPost) {
    std::vector<Shot> shots;
    for (int level : {2, 3, 4}) {
        shots.push_back(
            Take("field" + std::to_string(level),
                 "pref level " + std::to_string(level) + "\nmode 1\nload GamePlay\ntap btnCloseBriefing\nframes 5\n"));
        ASSERT_NO_FATAL_FAILURE(Taken(shots.back()));
    }
    // The field between the pad and the buttons, from the near ground to the horizon.
    const drev::Rect field{300, 300, 620, 120};
    auto differing = [&](const Shot& a, const Shot& b) {
        int n = 0;
        for (float x = field.x; x < field.x + field.width; x += 2)
            for (float y = field.y; y < field.y + field.height; y += 2) {
                const Shot::Pixel p = a.at(x, y), q = b.at(x, y);
                n += std::fabs(p.r - q.r) + std::fabs(p.g - q.g) + std::fabs(p.b - q.b) > 0.15f;
            }
        return n;
    };
    EXPECT_GT(differing(shots[0], shots[1]), 400) << "levels 2 and 3";
    EXPECT_GT(differing(shots[1], shots[2]), 400) << "levels 3 and 4";
    EXPECT_GT(differing(shots[0], shots[2]), 400) << "levels 2 and 4";

    const auto postGreen = [](Shot::Pixel p) { return p.g > p.r + 0.15f && p.g > p.b + 0.1f; };
    const auto markerYellow = [](Shot::Pixel p) { return p.r > 0.8f && p.g > 0.7f && p.b < 0.3f; };
    const drev::Rect post{630, 420, 20, 140}, diamond{610, 360, 60, 60};
    EXPECT_GT(CountIn(shots[0], post, postGreen), 40) << "level 2: its objective's post";
    EXPECT_GT(CountIn(shots[0], diamond, markerYellow), 20) << "level 2: the marker over its objective";
    EXPECT_EQ(CountIn(shots[1], post, postGreen), 0) << "level 3 has no goal";
    EXPECT_EQ(CountIn(shots[1], diamond, markerYellow), 0) << "level 3 has no goal";
}

// A banner at the top never covers a screen's title: the shop's title lays out below the banner's strip.
TEST_P(ScreenshotTest, TheShopsTitleIsBelowATopBanner) {
    Shot shot = Take("shopbanner", "pref PolicyAgreed 1\npref UserConsent 1\nload CarShop\nads banner top\n"
                                   "expect ads banner top plain\nframes 2\n");
    ASSERT_NO_FATAL_FAILURE(Taken(shot));
    const auto orange = [](Shot::Pixel p) { return p.r > 0.8f && p.g > 0.4f && p.g < 0.8f && p.b < 0.3f; };
    const drev::Rect strip{465, 632, 350, 86}, below{465, 470, 350, 90};
    EXPECT_GT(CountIn(shot, strip, orange), 1000) << "the banner in its strip";
    EXPECT_EQ(CountIn(shot, strip, Ink), 0) << "nothing of the title under it";
    EXPECT_GT(CountIn(shot, below, Ink), 30) << "the title, below the strip";
}

constexpr const char* kLevel = "pref level 1\nmode 1\nload GamePlay\ntap btnCloseBriefing\nframes 30\n";

TEST_P(ScreenshotTest, GameplayCrosshairIsRedOnAnEnemyAndTheHealthBarShowsItsShare) {
    Shot shot = Take("enemy", std::string(kLevel) + "kit hp 50\nkit near Flesh 6\nkit aim Flesh\nframes 2\n");
    ASSERT_NO_FATAL_FAILURE(Taken(shot));
    // The red crosshair (0.099 of the height, 71 pixels) spreads its arms round an open centre.
    EXPECT_TRUE(Red(shot.at(640 + 22, 360))) << "the crosshair's right arm";
    EXPECT_TRUE(Red(shot.at(640, 360 - 22))) << "the crosshair's upper arm";
    EXPECT_FALSE(Red(shot.at(640, 360))) << "the crosshair's centre shows what it rests on";
    // The bar spans 20..320 at the top left; half of it is filled.
    EXPECT_TRUE(HealthGreen(shot.at(20 + 300 * 0.25f, 692)));
    EXPECT_TRUE(NotHealthGreen(shot.at(20 + 300 * 0.75f, 692)));
    EXPECT_TRUE(ButtonBlue(shot.at(1090, 90))) << "the on-screen fire button";
    EXPECT_TRUE(NotButtonBlue(shot.at(640, 250))) << "the hidden pause panel's Main menu";
}

// A hit marks the side of the view it came from: the red chevron at that edge, none at the other.
TEST_P(ScreenshotTest, AHitShowsItsShootersSideAtTheEdgeOfTheView) {
    const struct {
        const char* side;
        const char* from;  // the shooter, with the player at the origin facing +z
        drev::Rect marked, clear;
    } cases[] = {
        {"right", "30,1.6,0", {1100, 250, 180, 220}, {0, 250, 180, 220}},
        {"left", "-30,1.6,0", {0, 250, 180, 220}, {1100, 250, 180, 220}},
    };
    auto chevron = [](Shot::Pixel p) { return bool(Red(p)); };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.side);
        Shot shot = Take(std::string("hurt-") + c.side,
                         std::string(kLevel) +
                             "kit move 0 0 0\ncall Player.SetLook 0 10\ncall Player.ApplyDamageFrom 15 " + c.from +
                             "\nframes 2\n");
        ASSERT_NO_FATAL_FAILURE(Taken(shot));
        EXPECT_GT(CountIn(shot, c.marked, chevron), 20) << "the mark at the shooter's edge";
        EXPECT_EQ(CountIn(shot, c.clear, chevron), 0) << "nothing at the other edge";
    }
}

TEST_P(ScreenshotTest, GameplayCrosshairIsWhiteOnAWall) {
    Shot shot = Take("wall", std::string(kLevel) + "kit move -6 0 -11\ncall Player.SetLook 0 0\nframes 3\n");
    ASSERT_NO_FATAL_FAILURE(Taken(shot));
    // The white crosshair (0.055 of the height, 40 pixels): arms from 8 to 17 pixels out, the centre open.
    EXPECT_TRUE(White(shot.at(640 + 13, 360))) << "the crosshair's right arm";
    EXPECT_FALSE(White(shot.at(640, 360))) << "the crosshair's centre shows the wall";
}

// A soldier 35 units away is 32 pixels tall: the red crosshair's arms spread round him and his colours show at
// its centre, not the reticle's; with a banner at the top the view, the crosshair and the shot all move into
// the part of the screen left to the HUD, and the shot hits what the crosshair covers.
TEST_P(ScreenshotTest, TheCrosshairShowsAFarSoldierAndTheShotHitsWhatItCovers) {
    auto reticle = [](Shot::Pixel p) {
        return (p.r > 0.8f && p.g < 0.25f && p.b < 0.25f) || (p.r > 0.85f && p.g > 0.85f && p.b > 0.85f);
    };
    auto apart = [](Shot::Pixel a, Shot::Pixel b) {
        return drev::testing::ContrastOfLuminances(drev::testing::Luminance({a.r, a.g, a.b, 1}),
                                                   drev::testing::Luminance({b.r, b.g, b.b, 1})) >= 1.5f;
    };
    // He stays in the open when hit, so that what lies beside him is the ground and not a cover he ran to.
    const std::string far = std::string(kLevel) +
                            "set Enemy.coverSearch 0\nkit near Flesh 35\nkit aim Flesh\nframes 2\n";
    const struct {
        const char* name;
        std::string script;
        float middle;  // how high the HUD's middle is, in pixels from the bottom
        float scale;   // the HUD's scale
    } cases[] = {
        {"far", far, 360, 1},
        {"far-banner",
         "pref PolicyAgreed 1\npref UserConsent 1\n" + far +
             "ads banner top\nexpect ads banner top plain\nframes 2\n"
             "kit aim Flesh\nframes 2\n",
         630.0f / 2, 630.0f / 720},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The shot first; the picture once its marks have gone, aimed again after its kick.
        Shot shot = Take(c.name, c.script +
                                     "kit fire\nframes 2\nexpect Weapon.shotsFired 1\nexpect Enemy.hitPoints < 100\n"
                                     "frames 60\nkit aim Flesh\nframes 2\n");
        ASSERT_NO_FATAL_FAILURE(Taken(shot));
        const float arm = 22 * c.scale;
        EXPECT_TRUE(Red(shot.at(640 + arm, c.middle))) << "the crosshair, red on him, round the HUD's middle";
        EXPECT_TRUE(Red(shot.at(640 - arm, c.middle)));
        const Shot::Pixel centre = shot.at(640, c.middle);
        EXPECT_FALSE(reticle(centre)) << "the reticle at the centre";
        EXPECT_TRUE(apart(centre, shot.at(640 + 45, c.middle))) << "him at the centre, not what lies beside him";
    }
}

// The ground is cut where the fog starts and ends each frame: it must still be drawn below the horizon, plain
// at the player's feet and fogged at its far edge, where the sky's dome starts in the same colour (the desert's
// fog is a pale sand; its sky is bluer overhead).
TEST_P(ScreenshotTest, GameplayGroundIsDrawnAndFogsTowardsItsFarEdge) {
    // At the ground's near end, looking along it: its far edge is 220 m away, past most of the fog.
    Shot shot = Take("ground", std::string(kLevel) + "kit move 0 0 -100\ncall Player.SetLook 0 0\nframes 3\n");
    ASSERT_NO_FATAL_FAILURE(Taken(shot));
    auto distance = [](Shot::Pixel a, Shot::Pixel b) {
        return std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b);
    };
    const Shot::Pixel fog{0.88f, 0.8f, 0.64f};
    const Shot::Pixel nearGround = shot.at(540, 100);
    ASSERT_GT(distance(nearGround, fog), 0.1f) << "the ground at the player's feet is not in the fog";
    // Up the column from the feet to the first pixel in the fog's colour: the ground's far edge.
    float y = 100;
    while (y < 450 && distance(shot.at(540, y), fog) > 0.06f) ++y;
    ASSERT_GT(y, 330) << "the ground reaches up to the horizon";
    ASSERT_LT(y, 400) << "the fog is complete at the horizon";
    // The fog thickens over the last few pixels of ground below the horizon.
    EXPECT_LT(distance(shot.at(540, y - 3), fog), distance(nearGround, fog) - 0.05f) << "the far ground is fogged";
    EXPECT_LT(distance(shot.at(540, y + 6), fog), 0.06f) << "the sky meets the far ground in the fog's colour";
    EXPECT_GT(distance(shot.at(540, 700), fog), 0.1f) << "the sky overhead is not the fog";
}

// How rough a patch of the picture is (reference pixels, origin bottom left): the mean change of luminance
// from a point to the next along a row, 3 pixels on. A row of a plain face lies at one depth, under one light
// and in one fog, so it is a single colour; a material's picture makes it vary. Also the patch's mean.
struct Roughness {
    float mean = 0, step = 0;
};
Roughness RoughnessOver(const Shot& shot, float x0, float y0, float x1, float y1) {
    auto luminance = [&](float x, float y) {
        const Shot::Pixel p = shot.at(x, y);
        return 0.2126f * p.r + 0.7152f * p.g + 0.0722f * p.b;
    };
    Roughness r;
    int n = 0;
    for (float y = y0; y < y1; y += 3)
        for (float x = x0; x + 3 < x1; x += 3, ++n) {
            const float here = luminance(x, y);
            r.mean += here;
            r.step += std::fabs(luminance(x + 3, y) - here);
        }
    r.mean /= static_cast<float>(n);
    r.step /= static_cast<float>(n);
    return r;
}

float Distance(Shot::Pixel a, Shot::Pixel b) {
    return std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b);
}

// The world testbed in each environment: a ground and a wall wearing materials (a pool of water at the right),
// two red beacons past the fog's end (the right one glowing), under the environment's sky.
TEST_P(ScreenshotTest, EachEnvironmentsGroundWearsItsMaterialAndGlowingShapesStayOutOfTheFog) {
    const char* names[] = {"desert", "harbour", "forest", "snow", "night"};
    for (int e = 0; e < 5; ++e) {
        SCOPED_TRACE(names[e]);
        Shot shot = Take(std::string("place-") + names[e],
                         "set WorldTestbedView.environment " + std::to_string(e) + "\nframes 2\n",
                         {"--scene", "WorldTestbed"});
        ASSERT_NO_FATAL_FAILURE(Taken(shot));
        const Roughness ground = RoughnessOver(shot, 100, 20, 900, 200);
        EXPECT_GT(ground.step, 0.0015f) << "the ground is one flat colour";
        EXPECT_LT(ground.mean, 0.97f) << "the ground is burnt out to white";
        const Roughness wall = RoughnessOver(shot, 420, 380, 540, 460);
        EXPECT_GT(wall.step, 0.0015f) << "the wall is one flat colour";
        EXPECT_TRUE(Red(shot.at(710, 430))) << "the glowing beacon, past the fog's end";
        EXPECT_LT(Distance(shot.at(570, 430), shot.at(500, 430)), 0.05f) << "the plain beacon is lost in the fog";
        // Along the top, away from the sun's halo wherever it is: the sky there is not its horizon's colour.
        float gradient = 0;
        for (float x : {80.0f, 640.0f, 1240.0f})
            gradient = std::max(gradient, Distance(shot.at(x, 705), shot.at(x, 425)));
        EXPECT_GT(gradient, 0.05f) << "the sky runs from horizon to zenith";
    }
}

// Water drifts as time goes by; the still surfaces around it do not change.
TEST_P(ScreenshotTest, WaterDriftsWhileTheGroundStaysStill) {
    const std::string harbour = "set WorldTestbedView.environment 1\n";
    Shot early = Take("water-early", harbour + "frames 2\n", {"--scene", "WorldTestbed"});
    Shot late = Take("water-late", harbour + "frames 60\n", {"--scene", "WorldTestbed"});
    ASSERT_NO_FATAL_FAILURE(Taken(early));
    ASSERT_NO_FATAL_FAILURE(Taken(late));
    auto change = [&](float x0, float y0, float x1, float y1) {
        float sum = 0;
        int n = 0;
        for (float y = y0; y < y1; y += 2)
            for (float x = x0; x < x1; x += 2, ++n) sum += Distance(early.at(x, y), late.at(x, y));
        return sum / static_cast<float>(n);
    };
    EXPECT_GT(change(1000, 225, 1260, 290), 0.004f) << "the pool";
    EXPECT_EQ(change(100, 20, 900, 200), 0.0f) << "the ground";
}

// The testbed's previews: environment 1 seen from above, and guns 1 and 2 (each a different colour) on a plain
// backdrop, each drawn off screen from a world of its own.
TEST_P(ScreenshotTest, PreviewSpritesShowWorldsOfTheirOwn) {
    Shot shot = Take("previews", "frames 2\n", {"--scene", "WorldTestbed"});
    ASSERT_NO_FATAL_FAILURE(Taken(shot));
    EXPECT_GT(RoughnessOver(shot, 30, 510, 362, 688).step, 0.004f) << "the environment's preview is a picture";
    EXPECT_GT(Distance(shot.at(200, 680), shot.at(200, 540)), 0.1f) << "its sky above its ground";
    // The two gun pictures (256 x 128 at x 400 and 680, y 560): each on the same plain backdrop, its model
    // filling a fair share of it, and the two models not alike.
    const Shot::Pixel backdrop = shot.at(410, 570);
    EXPECT_LT(Distance(backdrop, shot.at(690, 570)), 0.02f) << "both guns on the same plain backdrop";
    int model1 = 0, model2 = 0, unlike = 0, probed = 0;
    for (float dx = 4; dx < 256; dx += 4)
        for (float dy = 4; dy < 128; dy += 4) {
            const Shot::Pixel a = shot.at(400 + dx, 560 + dy), b = shot.at(680 + dx, 560 + dy);
            ++probed;
            model1 += Distance(a, backdrop) > 0.15f;
            model2 += Distance(b, backdrop) > 0.15f;
            unlike += Distance(a, b) > 0.15f;
        }
    EXPECT_GT(model1, probed / 12) << "gun 1's model";
    EXPECT_GT(model2, probed / 12) << "gun 2's model";
    EXPECT_GT(unlike, probed / 12) << "two guns, two pictures";
}

// The gun in hand sits at the lower right, clear of the controls there: the same view with the knife in hand
// (which shows no model) differs there.
TEST_P(ScreenshotTest, GameplayShowsTheGunInHandAtTheLowerRight) {
    Shot gun = Take("gun-in-hand", std::string(kLevel) + "frames 2\n");
    Shot bare = Take("knife-in-hand", std::string(kLevel) + "call WeaponManager.Equip 1\nframes 2\n");
    ASSERT_NO_FATAL_FAILURE(Taken(gun));
    ASSERT_NO_FATAL_FAILURE(Taken(bare));
    int differ = 0, probed = 0;
    for (float x = 800; x < 930; x += 4)
        for (float y = 170; y < 300; y += 4) {
            auto a = gun.at(x, y), b = bare.at(x, y);
            ++probed;
            if (std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b) > 0.3f) ++differ;
        }
    EXPECT_GT(differ, probed / 5) << "the gun covers part of the lower right";
    EXPECT_TRUE(ButtonBlue(gun.at(1090, 90))) << "the fire button stays over it";
}

// The gun in hand reads in every place, the night city's included: where the gun's frame differs from the
// same frame with the knife (which shows nothing) in hand, the gun's middle luminance stands 3:1 against what
// lies behind it there.
TEST_P(ScreenshotTest, TheGunInHandReadsAgainstWhatIsBehindItInEveryPlace) {
    for (const auto& p : kPlaces) {
        SCOPED_TRACE(p.place);
        const std::string level = "pref level " + std::to_string(p.level) +
                                  "\nmode 1\nload GamePlay\ntap btnCloseBriefing\ncall Player.SetLook 0 0\nframes 2\n";
        Shot gun = Take(std::string("held-") + p.place, level + "call WeaponManager.Equip 2\nframes 30\n");
        Shot bare = Take(std::string("bare-") + p.place, level + "call WeaponManager.Equip 1\nframes 30\n");
        ASSERT_NO_FATAL_FAILURE(Taken(gun));
        ASSERT_NO_FATAL_FAILURE(Taken(bare));
        std::vector<float> held, behind;
        for (float x = 760; x < 960; x += 3)
            for (float y = 20; y < 320; y += 3) {
                const auto a = gun.at(x, y), b = bare.at(x, y);
                if (std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b) < 0.1f) continue;
                held.push_back(drev::testing::Luminance({a.r, a.g, a.b, 1}));
                behind.push_back(drev::testing::Luminance({b.r, b.g, b.b, 1}));
            }
        ASSERT_GT(held.size(), 200u) << "the gun in the lower right";
        EXPECT_GE(drev::testing::ContrastOfLuminances(Middle(held), Middle(behind)), 3.0f)
            << "gun " << Middle(held) << ", behind " << Middle(behind);
    }
}

// The frame of a shot at a soldier's head shows the muzzle's flash beside the gun and the head-shot mark on
// the crosshair; the frame before shows neither.
TEST_P(ScreenshotTest, GameplayShotShowsAFlashAndAHitMark) {
    const std::string aim = std::string(kLevel) + "kit near Flesh 6\nkit aim Flesh\nframes 2\n";
    Shot before = Take("before-shot", aim);
    Shot shot = Take("shot", aim + "kit fire\n");
    ASSERT_NO_FATAL_FAILURE(Taken(before));
    ASSERT_NO_FATAL_FAILURE(Taken(shot));
    // The flash's orange blades beside the gun's muzzle: warmer than the sand, the sky and a soldier's skin,
    // less red than his shirt.
    auto flashes = [](const Shot& s) {
        int n = 0;
        for (float x = 700; x < 900; x += 2)
            for (float y = 180; y < 380; y += 2) {
                auto p = s.at(x, y);
                if (p.r > 0.4f && p.g > 0.55f * p.r && p.g < 0.8f * p.r && p.b < 0.45f * p.r) ++n;
            }
        return n;
    };
    EXPECT_EQ(flashes(before), 0);
    EXPECT_GT(flashes(shot), 20) << "the muzzle's flash";
    // The head-shot mark's red strokes on the diagonals, where the crosshair has none.
    auto marked = [](Shot::Pixel p) {
        return Is("the head-shot mark's red", p.r > 0.8f && p.g < 0.3f && p.b < 0.3f, p);
    };
    EXPECT_TRUE(marked(shot.at(640 + 15, 360 + 15)));
    EXPECT_TRUE(marked(shot.at(640 - 15, 360 - 15)));
    EXPECT_FALSE(marked(before.at(640 + 15, 360 + 15))) << "no mark before the shot";
}

// A banner at the top takes its strip of the screen: the HUD beneath it lays out in what is left, so the pause
// button of the top right corner is drawn below the banner, not under it.
TEST_P(ScreenshotTest, TheHudsTopRightButtonIsBelowATopBanner) {
    Shot plain = Take("hud", std::string(kLevel));
    ASSERT_NO_FATAL_FAILURE(Taken(plain));
    EXPECT_TRUE(ButtonBlue(plain.at(1232, 672))) << "the pause button, designed at 1200..1264 x 640..704";
    Shot shot = Take("hudbanner", "pref PolicyAgreed 1\npref UserConsent 1\n" + std::string(kLevel) +
                                      "ads banner top\nexpect ads banner top plain\nframes 2\n");
    ASSERT_NO_FATAL_FAILURE(Taken(shot));
    // 630 pixels are left under the 90 of the banner: the HUD is scaled by 630/720, and the button keeps its
    // distance, so scaled, to the top right corner of what is left.
    const float k = 630.0f / 720, x = 1280 - (1280 - 1232) * k, y = 630 - (720 - 672) * k;
    EXPECT_TRUE(ButtonBlue(shot.at(x, y))) << "the pause button, below the banner";
    EXPECT_LT(y + 32 * k, 630) << "all of it";
    EXPECT_TRUE(NotButtonBlue(shot.at(1232, 700))) << "nothing of the HUD in the banner's strip";
}

TEST_P(ScreenshotTest, GameplayPausePanelShowsOncePaused) {
    Shot shot = Take("paused", std::string(kLevel) + "tap btnPause\nframes 2\n");
    ASSERT_NO_FATAL_FAILURE(Taken(shot));
    EXPECT_TRUE(ButtonBlue(shot.at(640, 250))) << "the pause panel's Main menu";
    EXPECT_TRUE(NotButtonBlue(shot.at(1090, 90))) << "the play controls are hidden while paused";
}

// The crosshair belongs to the HUD: it is drawn beneath every panel, never over one. It is red on the enemy
// just ahead, so that any of its pixels would show through; none shows at its centre or along its arms (the
// arms of an enemy's crosshair reach 35 pixels out) on the pause, failure or success panel.
TEST_P(ScreenshotTest, TheCrosshairNeverShowsOverAPanel) {
    auto reddish = [](Shot::Pixel p) { return p.r > p.g + 0.25f && p.r > p.b + 0.25f; };
    const std::string aimed = std::string(kLevel) + "kit near Flesh 6\nkit aim Flesh\nframes 2\n";
    Shot play = Take("aimed", aimed);
    ASSERT_NO_FATAL_FAILURE(Taken(play));
    ASSERT_TRUE(reddish(play.at(640 + 22, 360))) << "the crosshair's arm shows while playing";
    const std::pair<const char*, const char*> panels[] = {
        {"pause", "tap btnPause\nframes 2\n"},
        {"failure", "call GameManager.GameOver\nframes 2\n"},
        {"success", "call GameManager.LevelComplete\nframes 2\n"},
    };
    for (const auto& [name, step] : panels) {
        SCOPED_TRACE(name);
        Shot shot = Take(name, aimed + step);
        ASSERT_NO_FATAL_FAILURE(Taken(shot));
        for (float d : {0.0f, 8.0f, 16.0f, 24.0f, 32.0f})
            for (auto [x, y] : {std::pair{640 + d, 360.0f}, {640 - d, 360.0f}, {640.0f, 360 + d}, {640.0f, 360 - d}})
                EXPECT_FALSE(reddish(shot.at(x, y))) << x << "," << y;
    }
}

// The rewarded coins fly from the button to the counter: two frames into their flight they crowd round the
// button, ten frames later they have moved on, spread over the screen.
TEST_P(ScreenshotTest, RewardedCoinsFlyFromTheButton) {
    auto gold = [](Shot::Pixel p) { return p.r > 0.85f && p.g > 0.6f && p.b < 0.6f && p.r > p.b + 0.3f; };
    const std::string video =
        "until scene MainMenu within 3.1\ntap btnContinue\nload MainMenu\ntap btnCloseSplash\nads ready\n"
        "until object btnRewardedCoins active within 3\ntap btnRewardedCoins\nads finish\n";
    // The coins' gold below the coin counter (whose icon is gold too), on a grid of 4: how much, and its centre.
    struct Gold {
        int count = 0;
        float x = 0, y = 0;
    };
    auto gathered = [&](const Shot& shot) {
        Gold g;
        for (float y = 0; y < 540; y += 4)
            for (float x = 0; x < 1280; x += 4)
                if (gold(shot.at(x, y))) ++g.count, g.x += x, g.y += y;
        if (g.count > 0) g.x /= static_cast<float>(g.count), g.y /= static_cast<float>(g.count);
        return g;
    };
    Shot early = Take("launched", video + "frames 1\n", {"--seed", "7"});
    ASSERT_NO_FATAL_FAILURE(Taken(early));
    Shot later = Take("flying", video + "frames 11\n", {"--seed", "7"});
    ASSERT_NO_FATAL_FAILURE(Taken(later));
    const Gold a = gathered(early), b = gathered(later);
    ASSERT_GT(a.count, 50) << "the coins show";
    // The button spans 40..300 × 110..190.
    EXPECT_LT(std::hypot(a.x - 170, a.y - 150), 150) << "they start at the button: " << a.x << "," << a.y;
    EXPECT_GT(std::hypot(b.x - a.x, b.y - a.y), 60) << "and move on: " << b.x << "," << b.y;
    EXPECT_GT(b.count, 20) << "still in flight (many scatter off the screen first)";
}

// Every full-screen picture is drawn: none is left as the plain white of a sprite without a picture.
TEST_P(ScreenshotTest, SplashAndLoadingScreensShowTheirPictures) {
    for (const char* scene : {"Splash", "LoadingScene"}) {
        SCOPED_TRACE(scene);
        Shot shot = Take(scene, "frames 2\n", {"--scene", scene});
        ASSERT_NO_FATAL_FAILURE(Taken(shot));
        for (auto [x, y] : {std::pair{100.0f, 600.0f}, {1180.0f, 80.0f}}) {
            auto p = shot.at(x, y);
            EXPECT_TRUE(Is("a dark picture", p.r < 0.5f && p.g < 0.5f && p.b < 0.5f, p)) << x << "," << y;
        }
    }
}

TEST_P(ScreenshotTest, ShopShowsItsPanelsOverADarkBackdropAndTheModelBesideThem) {
    Shot shot = Take("shop", "frames 2\n", {"--scene", "CarShop"});
    ASSERT_NO_FATAL_FAILURE(Taken(shot));
    auto dark = [](Shot::Pixel p) { return Is("dark", p.r < 0.3f && p.g < 0.3f && p.b < 0.35f, p); };
    auto sky = [](Shot::Pixel p) { return Is("the showroom's sky", p.b > 0.7f && p.b > p.r + 0.2f, p); };
    EXPECT_TRUE(dark(shot.at(300, 660))) << "the backdrop behind the item panels";
    EXPECT_TRUE(sky(shot.at(1240, 380))) << "the showroom, clear of the backdrop";
    EXPECT_TRUE(dark(shot.at(1040, 440))) << "the first gun's model in the showroom";
    EXPECT_TRUE(ButtonBlue(shot.at(1040, 165))) << "Continue";
    bool caption = false;
    for (float x = 960; x < 1120 && !caption; x += 1) caption = White(shot.at(x, 180));
    EXPECT_TRUE(caption) << "Continue's caption: white strokes across the button's middle";
}

// The promotion feed's picture is drawn as a texture on the main menu's banner and icon: the driver's feed
// server hands out a magenta picture, and both places show magenta.
TEST_P(ScreenshotTest, TheMainMenuDrawsTheFeedsPictureOnItsBannerAndIcon) {
    Shot shot = Take("promo", MagentaFeed());
    ASSERT_NO_FATAL_FAILURE(Taken(shot));
    EXPECT_TRUE(Magenta(shot.at(640, 150))) << "the banner";
    EXPECT_TRUE(Magenta(shot.at(1185, 195))) << "the icon";
    EXPECT_TRUE(ButtonBlue(shot.at(1010, 395))) << "the promotions' own button beside them";
}

// Android takes the GL context away when the app leaves the screen. The renderer makes all it held on the GPU
// again in the next context (programs, meshes and buffers, sprites, the glyph atlas, pictures) and draws the
// same picture: the frame before the loss and the one after it agree pixel for pixel, within rounding.
TEST_P(ScreenshotTest, TheSamePictureIsDrawnOnceTheContextIsLostAndMadeAgain) {
    struct Case {
        std::string name, script;
        float x, y;  // a piece drawn from what was rebuilt
        ::testing::AssertionResult (*looks)(Shot::Pixel);
    };
    const Case cases[] = {
        // The world and its fog-cut ground dimmed behind a panel of sprites and texts.
        {"lost-level", std::string(kLevel) + "tap btnPause\nframes 2\n", 640, 250, ButtonBlue},
        {"lost-promo", MagentaFeed(), 640, 150, Magenta},
        // Materials, the sky, a glowing shape and previews drawn off screen.
        {"lost-world", "load WorldTestbed\nframes 2\n", 710, 430, Red},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path lost = dir_ / (c.name + "-before.png");
        Shot after = Take(c.name, c.script, {"--frames", "2"}, {"DREV_TEST_LOSE_CONTEXT=" + lost.string()});
        ASSERT_NO_FATAL_FAILURE(Taken(after));
        Shot before;
        Read(lost, before);
        ASSERT_EQ(before.rgba.size(), after.rgba.size()) << "the frame before the loss was not saved";
        EXPECT_TRUE(c.looks(after.at(c.x, c.y)));
        std::size_t differ = 0, first = 0;
        for (std::size_t i = 0; i < after.rgba.size(); ++i) {
            const int d = std::abs(static_cast<int>(after.rgba[i]) - static_cast<int>(before.rgba[i]));
            if (d > 3 && differ++ == 0) first = i / 4;
        }
        EXPECT_EQ(differ, 0u) << "the first at x " << first % 1280 << ", y " << first / 1280 << " from the top";
    }
}

// Low memory frees the sprites' and pictures' textures; the next frame draws them again, the same.
TEST_P(ScreenshotTest, LowMemoryDropsTexturesThatTheNextFrameDrawsAgain) {
    const std::string cases[][2] = {
        {"lowmem-level", std::string(kLevel) + "tap btnPause\nframes 2\n"},
        {"lowmem-promo", MagentaFeed()},
        {"lowmem-world", "load WorldTestbed\nframes 2\n"},
    };
    for (const auto& [name, script] : cases) {
        SCOPED_TRACE(name);
        Shot kept = Take(name + "-kept", script, {"--frames", "2"});
        Shot dropped = Take(name, script + "app low-memory\n", {"--frames", "2"});
        ASSERT_NO_FATAL_FAILURE(Taken(kept));
        ASSERT_NO_FATAL_FAILURE(Taken(dropped));
        ASSERT_EQ(kept.rgba.size(), dropped.rgba.size());
        std::size_t differ = 0;
        for (std::size_t i = 0; i < kept.rgba.size(); ++i)
            if (std::abs(static_cast<int>(kept.rgba[i]) - static_cast<int>(dropped.rgba[i])) > 3) ++differ;
        EXPECT_EQ(differ, 0u);
    }
}

// The sounds reach the audio device: SDL's disk driver writes the mix (32-bit float, stereo) to a file. The
// level's opening sound is heard at the default volumes and not at all with the master volume at zero.
TEST_P(ScreenshotTest, TheLevelsSoundsAreHeardAtThePlayersVolume) {
    for (int master : {80, 0}) {
        SCOPED_TRACE("master volume " + std::to_string(master));
        const fs::path mix = dir_ / ("mix" + std::to_string(master) + ".raw");
        Shot shot = Take("sound" + std::to_string(master),
                         "pref SettingsMasterVolume " + std::to_string(master) + "\n" + kLevel + "frames 60\n", {},
                         {"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + mix.string(), "SDL_DISKAUDIODELAY=0"});
        ASSERT_NO_FATAL_FAILURE(Taken(shot));
        std::ifstream in(mix, std::ios::binary);
        std::vector<char> bytes(std::istreambuf_iterator<char>(in), {});
        ASSERT_GT(bytes.size(), 4096u) << "the mixer wrote nothing";
        std::vector<float> samples(bytes.size() / sizeof(float));
        std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
        float loudest = 0;
        for (float v : samples) loudest = std::max(loudest, std::fabs(v));
        if (master > 0) EXPECT_GT(loudest, 0.05f);
        else EXPECT_EQ(loudest, 0.0f);
    }
}

// --quiet leaves nothing but errors, the window's own lines included. With no audio driver named the game
// picks those that can play here, so a machine without a sound card hears of none of them failing.
TEST_P(ScreenshotTest, AQuietWindowSaysNothing) {
    for (const char* audio : {"SDL_AUDIODRIVER", "SDL_AUDIODRIVER=nonesuch"}) {
        SCOPED_TRACE(audio);
        Shot shot = Take("quiet", "", {"--scene", "MainMenu"}, {audio});
        ASSERT_NO_FATAL_FAILURE(Taken(shot));
        EXPECT_EQ(shot.output, "");
        EXPECT_EQ(shot.errors, "");
    }
}

// The whole road a player takes, in the real window: splash, consent, main menu, shop, selection, loading,
// the level and its win.
TEST_P(ScreenshotTest, PlaysFromTheSplashToAWonLevel) {
    Shot shot = Take("road", std::string(drev::driver::AutoplayRoute()) + "frames 2\n");
    ASSERT_NO_FATAL_FAILURE(Taken(shot));
    EXPECT_TRUE(ButtonBlue(shot.at(425, 335))) << "the success panel's Next";
    EXPECT_TRUE(ButtonBlue(shot.at(425, 235))) << "the success panel's Replay";
    EXPECT_TRUE(NotButtonBlue(shot.at(640, 370))) << "the game-over panel's Replay sits here: not drawn";
    EXPECT_TRUE(NotButtonBlue(shot.at(1090, 90))) << "the play controls are hidden once won";
}

// The road that docs/scenarios.md shows for screenshots plays as written in the real window, on a fresh store.
TEST_P(ScreenshotTest, TheDocumentedRoadPlaysInTheWindow) {
    const auto examples = drev::testing::ReadDocExamples(std::string(DREV_SOURCE_DIR) + "/docs/scenarios.md");
    auto road = std::find_if(examples.scenarios.begin(), examples.scenarios.end(),
                             [](const auto& e) { return e.section == "Screenshots"; });
    ASSERT_NE(road, examples.scenarios.end()) << "no scenario under Screenshots";
    Shot shot = Take("docs-road", road->text);
    ASSERT_NO_FATAL_FAILURE(Taken(shot));
    EXPECT_TRUE(ButtonBlue(shot.at(425, 335))) << "the success panel's Next";
}

INSTANTIATE_TEST_SUITE_P(Contexts, ScreenshotTest, ::testing::Values("core", "es"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace
