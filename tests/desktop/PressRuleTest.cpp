#include <gtest/gtest.h>

#include <SDL.h>

#include <string>

#include "app/window/InputMap.h"
#include "app/window/PlayerSink.h"
#include "engine/ui/Layout.h"
#include "tests/driver/DriverSupport.h"

namespace drev::driver {
namespace {

class PressRuleTest : public ::testing::Test, public DriverFixture {
protected:
    void SetUp() override { Prepare(true); }

    // Sets the case's scene up from a fresh launch; the button's presses are counted from then on.
    Ref<GameObject> Arrange(const std::string& setup, const std::string& path) {
        Launch("Testbed");
        // The window's screen: the interface lays out on it, and the window's points are its pixels.
        session->engine().world().screen().width = width;
        session->engine().world().screen().height = height;
        auto [status, message] = Play(setup);
        EXPECT_EQ(status, 0) << message;
        auto o = session->engine().world().FindPath(path);
        EXPECT_TRUE(o) << path;
        presses = 0;
        if (o)
            if (auto b = o->GetComponent<Button>()) b->onClick.AddListener([this] { ++presses; });
        return o;
    }

    // Where the object's centre is placed on the screen, in pixels from the top left.
    Vec2 Centre(const GameObject& o) const {
        const Vec2 c = ui::Placed(o, session->engine().world().screen()).center();
        return {c.x, static_cast<float>(height) - c.y};
    }
    window::InputMapper Mapper() const {
        window::InputMapper mapper;
        mapper.windowWidth = mapper.screenWidth = width;
        mapper.windowHeight = mapper.screenHeight = height;
        return mapper;
    }

    // A left click at the object's placed centre as SDL delivers it to the window (origin top left), each
    // event followed by a frame, in which the engine routes the press.
    void Click(const GameObject& o) {
        const Vec2 c = Centre(o);
        window::PlayerSink sink(session->engine());
        window::InputMapper mapper = Mapper();
        for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
            SDL_Event e{};
            e.type = type;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = static_cast<Sint32>(c.x);
            e.button.y = static_cast<Sint32>(c.y);
            mapper.Handle(e, session->engine().input(), sink);
            session->Frame();
        }
    }

    // A finger's tap there, as SDL reports a touch screen's (positions from 0 to 1, from the top left).
    void Touch(const GameObject& o) {
        const Vec2 c = Centre(o);
        window::PlayerSink sink(session->engine());
        window::InputMapper mapper = Mapper();
        for (Uint32 type : {SDL_FINGERDOWN, SDL_FINGERUP}) {
            SDL_Event e{};
            e.type = type;
            e.tfinger.fingerId = 7;
            e.tfinger.x = c.x / static_cast<float>(width);
            e.tfinger.y = c.y / static_cast<float>(height);
            mapper.Handle(e, session->engine().input(), sink);
            session->Frame();
        }
    }

    // The driver's finger down and up at the object's centre, a frame apart.
    std::string TouchSteps(const GameObject& o) const {
        const Vec2 c = Centre(o);
        const std::string at = std::to_string(c.x) + " " + std::to_string(c.y);
        return "touch down 4 " + at + "\nframes 1\ntouch up 4\nframes 1";
    }

    int presses = 0;
    int width = 1280, height = 720;
};

// Whatever a scenario says of a button, a player's click in the window does, and the other way round, on the
// reference screen and on a phone's wider one, where corner buttons move out to the corners.
TEST_F(PressRuleTest, TheDriverAndTheWindowAgreeOnWhatAPressReaches) {
    struct Case {
        const char* what;
        const char* setup;
        const char* path;
        bool reached;
    };
    const Case cases[] = {
        {"a plain button", "", "Canvas/btnCount", true},
        {"a later sibling drawn over it on the same canvas", "", "Canvas/btnUnder", false},
        {"a canvas of a higher order over it", "", "Canvas/btnCovered", false},
        {"a later canvas of the same order over it", "", "Overlay/btnOverlaid", false},
        {"a sheet over it that lets presses through", "", "Canvas/btnBehindGlass", true},
        {"at opacity 0", "", "Canvas/pnFaded/btnFaded", false},
        {"a disabled canvas over it", "", "Canvas/btnUnderOff", true},
        {"on a disabled canvas", "", "OffCanvas/btnOnOff", false},
        {"the briefing over the HUD", "load GamePlay", "Canvas/pnGamePlay/btnPause", false},
        {"the HUD once the briefing is closed", "load GamePlay\ntap btnCloseBriefing", "Canvas/pnGamePlay/btnPause",
         true},
        {"the exit question on the menu", "pref PolicyAgreed 1\nload MainMenu\ntap btnExit", "Canvas/pnExit/btnNo",
         true},
        {"the menu with its settings closed", "pref PolicyAgreed 1\nload MainMenu", "Canvas/pnMain/btnPlay", true},
        {"the settings panel over the menu", "pref PolicyAgreed 1\nload MainMenu\ntap btnSettings",
         "Canvas/pnMain/btnPlay", false},
        {"the settings panel over the menu's corner, clear of the panel itself",
         "pref PolicyAgreed 1\nload MainMenu\ntap btnSettings", "Canvas/pnMain/btnExit", false},
        {"the settings panel over its own opening button", "pref PolicyAgreed 1\nload MainMenu\ntap btnSettings",
         "Canvas/pnMain/btnSettings", false},
        {"the settings panel's own buttons", "pref PolicyAgreed 1\nload MainMenu\ntap btnSettings",
         "Canvas/pnSettings/btnCloseSettings", true},
        {"the menu once the settings are closed again",
         "pref PolicyAgreed 1\nload MainMenu\ntap btnSettings\ntap btnCloseSettings", "Canvas/pnMain/btnExit", true},
        {"the consent panel over the menu", "load MainMenu", "Canvas/pnMain/btnPlay", false},
        {"the splash advert's close button, in its top right corner",
         "pref PolicyAgreed 1\npref UserConsent 1\nload MainMenu\nuntil object Advertisements/HouseSplash active",
         "Advertisements/HouseSplash/btnCloseSplash", true},
    };
    for (auto [w, h] : {std::pair{1280, 720}, {2340, 1080}})
        for (const Case& c : cases) {
            width = w;
            height = h;
            SCOPED_TRACE(std::string(c.what) + " at " + std::to_string(w) + "x" + std::to_string(h));
            const std::string path = c.path;

            Arrange(c.setup, path);
            auto [expectStatus, expectMessage] = Play("expect tappable " + path);
            EXPECT_EQ(expectStatus == 0, c.reached) << expectMessage;
            auto [untappableStatus, untappableMessage] = Play("expect untappable " + path);
            EXPECT_EQ(untappableStatus == 0, !c.reached) << untappableMessage;

            auto o = Arrange(c.setup, path);
            ASSERT_TRUE(o);
            Click(*o);
            EXPECT_EQ(presses, c.reached ? 1 : 0) << "the window's click";

            o = Arrange(c.setup, path);
            ASSERT_TRUE(o);
            Touch(*o);
            EXPECT_EQ(presses, c.reached ? 1 : 0) << "the window's touch";

            o = Arrange(c.setup, path);
            ASSERT_TRUE(o);
            auto [fingerStatus, fingerMessage] = Play(TouchSteps(*o));
            EXPECT_EQ(fingerStatus, 0) << fingerMessage;
            EXPECT_EQ(presses, c.reached ? 1 : 0) << "the driver's touch";

            Arrange(c.setup, path);
            auto [tapStatus, tapMessage] = Play("tap " + path);
            EXPECT_EQ(tapStatus == 0, c.reached) << tapMessage;
            EXPECT_EQ(presses, c.reached ? 1 : 0) << "the driver's tap";
        }
}

}  // namespace
}  // namespace drev::driver
