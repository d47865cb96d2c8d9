/*
 * Hands built SDL events to an InputMapper and checks both places where the result comes out: the
 * InputState the game reads and the InputSink calls the window receives. Events go through Handle,
 * BeginFrame then gives the gathered look to the axes, and Sample makes the frame's keys, buttons
 * and fingers readable. The mapper remembers held presses, finger ids and gathered motion between
 * events, so the tests with several events depend on their order. Window positions count y
 * downwards and screen positions upwards, which is why the expected values are flipped.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/window/InputMap.h"

namespace drev::window {
namespace {

// SDL marks the key-downs it sends while a key is held with the repeat flag; a row uses it to show
// that they are not new presses.
SDL_Event Key(SDL_Keycode key, bool down, bool repeat = false) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = key;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

// Carries both the position in the window and the distance moved: the rows that look are judged by
// the distance, those that point by the position.
SDL_Event Motion(int x, int y, int dx, int dy) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.xrel = dx;
    e.motion.yrel = dy;
    return e;
}

// The default place is the middle of a 1280 by 720 window, where turning y over changes nothing:
// 720 - 360 is 360 again.
SDL_Event Click(Uint8 button, bool down, int x = 640, int y = 360) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
}

// Here x and y are shares of the window from 0 to 1, as SDL reports touches, not pixels as in the
// mouse events.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// The mouse event SDL makes from a touch.
SDL_Event FromTouch(SDL_Event e) {
    // Motion and button events are different members of the SDL_Event union, so the mark has to be
    // written through the member that matches the type.
    if (e.type == SDL_MOUSEMOTION) e.motion.which = SDL_TOUCH_MOUSEID;
    else e.button.which = SDL_TOUCH_MOUSEID;
    return e;
}

// The fingers of the frame as "ID PHASE X,Y", in the order they went down.
std::string Fingers(const InputState& input) {
    // Indexed by the number of the touch's phase, so the order here must stay that of the phase
    // enumeration.
    static const char* const phases[] = {"began", "moved", "stationary", "ended", "cancelled"};
    std::string out;
    for (const Touch& t : input.touches())
        out += (out.empty() ? "" : "; ") + std::to_string(t.id) + " " + phases[static_cast<int>(t.phase)] + " " +
               std::to_string(static_cast<int>(t.position.x)) + "," + std::to_string(static_cast<int>(t.position.y));
    return out;
}

// SDL counts a turn away from the user as positive, so 1 is forward and -1 is back.
SDL_Event Wheel(int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.y = y;
    return e;
}

SDL_Event WindowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

SDL_Event Quit() {
    SDL_Event e{};
    e.type = SDL_QUIT;
    return e;
}

// Writes down what the window was asked to do.
class RecordingSink final : public InputSink {
public:
    // The answer PointerDown gives: true claims the press for the interface, false lets it go on
    // to the game.
    bool takes = false;
    // The calls in order, joined by "; ", so that one comparison also catches a call too many or
    // in the wrong place. PointerMove and PointerCancel are not overridden here, so they leave no
    // entry.
    std::string calls;
    bool PointerDown(Vec2 p) override {
        note("down " + std::to_string(static_cast<int>(p.x)) + "," + std::to_string(static_cast<int>(p.y)));
        return takes;
    }
    void PointerUp(Vec2) override { note("up"); }
    void Focus(bool gained) override { note(gained ? "focus gained" : "focus lost"); }
    void ToggleLook() override { note("toggle look"); }
    void Quit() override { note("quit"); }

private:
    void note(const std::string& s) { calls += (calls.empty() ? "" : "; ") + s; }
};

// The defaults stand for nothing happening. A row names only what its event changes, and the
// fields it leaves out are still checked, so an unexpected side effect fails too.
struct Case {
    const char* what = "";
    SDL_Event event{};
    bool looking = false;
    bool interfaceTakes = false;
    float sensitivity = 1;
    bool invertY = false;
    std::vector<std::string> keysDown{};  // KeyDown in the next frame
    int pointerDown = -1;                 // the mouse button the game sees go down, -1 none
    Vec2 look{};                          // the "Mouse X" and "Mouse Y" axes of the next frame
    std::string calls{};                  // what the window was asked
    Vec2 pointer{-1, -1};                 // the pointer position, when the case moves it
    std::string fingers{};                // the fingers of the next frame
};

TEST(InputMap, EachEventReachesTheGameAsTheInputModelNamesIt) {
    // Ties the expected look to the mapper's own scale. A motion of 10 right and 4 down gives 10 *
    // k and -4 * k, since SDL's y grows downwards and the axis upwards; a sensitivity of 2 doubles
    // both.
    const float k = InputMapper::kLookPerPixel;
    // A table laid out by hand, a case a line or two.
    // clang-format off
    const Case cases[] = {
        {.what = "a letter", .event = Key(SDLK_w, true), .keysDown = {"w"}},
        {.what = "a digit is alpha N", .event = Key(SDLK_7, true), .keysDown = {"alpha7"}},
        {.what = "space jumps", .event = Key(SDLK_SPACE, true), .looking = true, .keysDown = {"space"}},
        {.what = "r reloads", .event = Key(SDLK_r, true), .looking = true, .keysDown = {"r"}},
        {.what = "a held key's repeat is no new press", .event = Key(SDLK_w, true, true)},
        {.what = "a key the game has no name for", .event = Key(SDLK_PRINTSCREEN, true)},
        {.what = "escape goes to the game, whose level pauses on it", .event = Key(SDLK_ESCAPE, true), .looking = true,
         .keysDown = {"escape"}},
        {.what = "escape in a menu reaches the screen's own key handling (the shop's back)", .event = Key(SDLK_ESCAPE, true),
         .keysDown = {"escape"}},
        {.what = "tab frees or captures the mouse", .event = Key(SDLK_TAB, true), .looking = true,
         .keysDown = {"tab"}, .calls = "toggle look"},
        {.what = "the left button fires while looking", .event = Click(SDL_BUTTON_LEFT, true), .looking = true,
         .pointerDown = 0},
        {.what = "the right button is button 1", .event = Click(SDL_BUTTON_RIGHT, true), .pointerDown = 1,
         .pointer = {640, 360}},
        {.what = "the middle button is button 2", .event = Click(SDL_BUTTON_MIDDLE, true), .pointerDown = 2,
         .pointer = {640, 360}},
        {.what = "a click on the interface is the interface's", .event = Click(SDL_BUTTON_LEFT, true, 320, 180),
         .interfaceTakes = true, .calls = "down 320,540", .pointer = {320, 540}},
        {.what = "a click beside the interface reaches the game", .event = Click(SDL_BUTTON_LEFT, true, 320, 180),
         .pointerDown = 0, .calls = "down 320,540", .pointer = {320, 540}},
        {.what = "motion looks while looking", .event = Motion(0, 0, 10, 4), .looking = true, .look = {10 * k, -4 * k}},
        {.what = "sensitivity scales the look", .event = Motion(0, 0, 10, 4), .looking = true, .sensitivity = 2,
         .look = {20 * k, -8 * k}},
        {.what = "invert Y turns the vertical look over", .event = Motion(0, 0, 10, 4), .looking = true,
         .invertY = true, .look = {10 * k, 4 * k}},
        {.what = "motion points when not looking", .event = Motion(1280, 0, 10, 4), .pointer = {1280, 720}},
        {.what = "the wheel forward is the next weapon", .event = Wheel(1), .looking = true, .keysDown = {"e"}},
        {.what = "the wheel back is the previous weapon", .event = Wheel(-1), .looking = true, .keysDown = {"q"}},
        {.what = "focus lost", .event = WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST), .looking = true,
         .calls = "focus lost"},
        {.what = "focus gained", .event = WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED), .calls = "focus gained"},
        {.what = "closing the window", .event = Quit(), .calls = "quit"},
        // A touch screen's fingers: positions from 0 to 1 from the top left, SDL's ids made small.
        {.what = "a finger down is a finger, and the first is button 0", .event = Finger(SDL_FINGERDOWN, 9001, 0.5f, 0.5f),
         .looking = true, .pointerDown = 0, .pointer = {640, 360}, .fingers = "0 began 640,360"},
        {.what = "a finger at the top left corner", .event = Finger(SDL_FINGERDOWN, 1, 0, 0), .pointerDown = 0,
         .pointer = {0, 720}, .fingers = "0 began 0,720"},
        {.what = "a finger that went down before the window saw it", .event = Finger(SDL_FINGERMOTION, 5, 0.5f, 0.5f)},
        {.what = "the mouse's click made from a touch counts only as the finger",
         .event = FromTouch(Click(SDL_BUTTON_LEFT, true, 320, 180)), .interfaceTakes = true},
        {.what = "the mouse's motion made from a touch does not look", .event = FromTouch(Motion(0, 0, 10, 4)),
         .looking = true},
    };
    // clang-format on
    const char* watched[] = {"w", "alpha7", "space", "r", "escape", "tab", "e", "q"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        InputState input;
        // The same off-screen place as the default of Case::pointer, so a row that names no
        // pointer checks that the event left it alone.
        input.SetPointerPosition({-1, -1});
        InputMapper mapper;
        // Set before Handle, because looking decides where an event goes: the same motion turns
        // the view or moves the pointer.
        mapper.looking = c.looking;
        mapper.sensitivity = c.sensitivity;
        mapper.invertY = c.invertY;
        RecordingSink sink;
        // With the click made from a touch this is true and yet no call is expected: the window
        // must not even be asked about it.
        sink.takes = c.interfaceTakes;
        mapper.Handle(c.event, input, sink);
        // The look reaches the axes here and the presses become readable in Sample below, so the
        // checks have to come after both.
        mapper.BeginFrame(input);
        input.Sample();
        // Checks the keys that should stay up as well. A row that expects a key missing from
        // `watched` would pass without that key being looked at, so add new names there too.
        for (const char* key : watched) {
            bool expected = std::find(c.keysDown.begin(), c.keysDown.end(), key) != c.keysDown.end();
            EXPECT_EQ(input.KeyDown(key), expected) << key;
        }
        // With -1 no button matches, so the three of them are expected not to go down.
        for (int b = 0; b < 3; ++b) EXPECT_EQ(input.PointerButtonDown(b), b == c.pointerDown) << "button " << b;
        EXPECT_FLOAT_EQ(input.Axis("Mouse X"), c.look.x);
        EXPECT_FLOAT_EQ(input.Axis("Mouse Y"), c.look.y);
        EXPECT_EQ(sink.calls, c.calls);
        // A click at 320,180 in the window lands at 320,540, as 720 - 180 is 540.
        EXPECT_EQ(input.pointerPosition(), c.pointer);
        EXPECT_EQ(Fingers(input), c.fingers);
    }
}

TEST(InputMap, FingersKeepTheirIdsUntilLiftedAndLosingTheFocusCancelsThem) {
    InputState input;
    InputMapper mapper;
    RecordingSink sink;
    // Events passed together share one Sample and so make one frame. The mapper and the input live
    // on between calls, which lets each expectation build on the frame before. BeginFrame is left
    // out, as no look is checked.
    auto frame = [&](std::initializer_list<SDL_Event> events) {
        for (const SDL_Event& e : events) mapper.Handle(e, input, sink);
        input.Sample();
        return Fingers(input);
    };
    // SDL's ids 700 and 800 become 0 and 1 in the order they went down. The shares scale to the
    // screen: 0.1 * 1280 is 128 and 0.9 * 1280 is 1152.
    EXPECT_EQ(frame({Finger(SDL_FINGERDOWN, 700, 0.1f, 0.5f), Finger(SDL_FINGERDOWN, 800, 0.9f, 0.5f)}),
              "0 began 128,360; 1 began 1152,360");
    // Finger 700 sent no event, yet it stays listed as stationary. For the other, a share of 0.25
    // from the top is 720 - 180, or 540 from the bottom.
    EXPECT_EQ(frame({Finger(SDL_FINGERMOTION, 800, 1, 0.25f)}), "0 stationary 128,360; 1 moved 1280,540");
    // A lifted finger is listed for one more frame as ended and is gone from the next.
    EXPECT_EQ(frame({Finger(SDL_FINGERUP, 700, 0.1f, 0.5f)}), "0 ended 128,360; 1 stationary 1280,540");
    // The list follows the order of going down, not the ids, so the finger that takes over id 0
    // comes after 1.
    EXPECT_EQ(frame({Finger(SDL_FINGERDOWN, 900, 0.5f, 1)}), "1 stationary 1280,540; 0 began 640,0")
        << "a lifted finger's id goes to the next one down";
    // Both fingers are cancelled where they last were, without a lift from SDL.
    EXPECT_EQ(frame({WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST)}), "1 cancelled 1280,540; 0 cancelled 640,0");
    EXPECT_EQ(sink.calls, "focus lost");
    EXPECT_EQ(frame({Finger(SDL_FINGERUP, 800, 1, 0.25f)}), "") << "a lift after the cancel is no finger's";
}

// The pointer and the fingers land in the screen's pixels, y up, whatever the window's points are: on a
// high-density display the window is half as many points as the screen it draws is pixels.
TEST(InputMap, PointsOfTheWindowAreThePixelsOfTheScreenDrawnInIt) {
    struct Case {
        const char* what;
        int windowWidth, windowHeight, screenWidth, screenHeight;
        Vec2 at;      // window points from the top left; for a finger, the share of the window
        Vec2 screen;  // where it lands
    };
    // The last row tells points from pixels: the screen has twice as many each way, so 585 becomes
    // 1170, and 135 from the top is 405 from the bottom, which becomes 810.
    const Case cases[] = {
        {"the reference window", 1280, 720, 1280, 720, {1280, 0}, {1280, 720}},
        {"a phone's screen", 2340, 1080, 2340, 1080, {2340, 1080}, {2340, 0}},
        {"a window of half as many points", 1170, 540, 2340, 1080, {585, 135}, {1170, 810}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        InputMapper mapper;
        mapper.windowWidth = c.windowWidth;
        mapper.windowHeight = c.windowHeight;
        mapper.screenWidth = c.screenWidth;
        mapper.screenHeight = c.screenHeight;
        const Vec2 p = mapper.ToScreen(static_cast<int>(c.at.x), static_cast<int>(c.at.y));
        EXPECT_FLOAT_EQ(p.x, c.screen.x);
        EXPECT_FLOAT_EQ(p.y, c.screen.y);
        // The same place given as a finger's share of the window must land on the same pixel as
        // the mouse.
        const Vec2 f = mapper.FingerToScreen(c.at.x / static_cast<float>(c.windowWidth),
                                             c.at.y / static_cast<float>(c.windowHeight));
        // Dividing by the window's size and scaling up again may round, hence the tolerance.
        EXPECT_NEAR(f.x, c.screen.x, 0.01f);
        EXPECT_NEAR(f.y, c.screen.y, 0.01f);
    }
}

TEST(InputMap, APressOnTheInterfaceMovesAndEndsThroughTheWindow) {
    // The window's sink makes the mouse's finger of such a press; here the calls are written down.
    class Moves final : public InputSink {
    public:
        std::string calls;
        // The comma writes the call down and then returns true, so each press is claimed for the
        // interface.
        bool PointerDown(Vec2) override { return note("down"), true; }
        void PointerUp(Vec2) override { note("up"); }
        void PointerMove(Vec2 p) override { note("move " + std::to_string(static_cast<int>(p.x))); }
        void PointerCancel() override { note("cancel"); }
        // Leaves no entry, so the loss of focus below shows only in what it does to the press.
        void Focus(bool) override {}
        void ToggleLook() override {}
        void Quit() override {}
        void note(const std::string& s) { calls += (calls.empty() ? "" : "; ") + s; }
    } sink;
    InputState input;
    InputMapper mapper;
    // Comes before the press and must leave no move; the same holds for the motion after the
    // release.
    mapper.Handle(Motion(100, 100, 0, 0), input, sink);
    mapper.Handle(Click(SDL_BUTTON_LEFT, true, 100, 100), input, sink);
    mapper.Handle(Motion(200, 100, 100, 0), input, sink);
    mapper.Handle(Click(SDL_BUTTON_LEFT, false, 200, 100), input, sink);
    mapper.Handle(Motion(300, 100, 100, 0), input, sink);
    EXPECT_EQ(sink.calls, "down; move 200; up") << "motion with no press held moves nothing";

    sink.calls.clear();
    mapper.Handle(Click(SDL_BUTTON_LEFT, true), input, sink);
    // Switched on between press and release, as when play starts with the button held. The release
    // then arrives as a cancel instead of an up, so the control under the pointer is not pressed.
    mapper.looking = true;
    mapper.Handle(Click(SDL_BUTTON_LEFT, false), input, sink);
    EXPECT_EQ(sink.calls, "down; cancel") << "play took the mouse: the press presses nothing";

    sink.calls.clear();
    mapper.looking = false;
    mapper.Handle(Click(SDL_BUTTON_LEFT, true), input, sink);
    // The focus goes while the button is held. Together with the late release this must give
    // exactly one cancel and no up.
    mapper.Handle(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST), input, sink);
    mapper.Handle(Click(SDL_BUTTON_LEFT, false), input, sink);
    EXPECT_EQ(sink.calls, "down; cancel");
}

// The mapper has to remember who took the press: the release goes to the same side, even if
// looking has changed in between.
TEST(InputMap, APressTheInterfaceTookIsReleasedThereAndNeverReachesTheGame) {
    InputState input;
    InputMapper mapper;
    RecordingSink sink;
    sink.takes = true;
    mapper.Handle(Click(SDL_BUTTON_LEFT, true), input, sink);
    mapper.Handle(Click(SDL_BUTTON_LEFT, false), input, sink);
    input.Sample();
    EXPECT_EQ(sink.calls, "down 640,360; up");
    // Neither the press nor a held button may show in the game's input, although Sample ran after
    // both events.
    EXPECT_FALSE(input.PointerButtonDown(0));
    EXPECT_FALSE(input.PointerButton(0));

    // Play starts while the button is held: its release still belongs to the interface.
    sink.calls.clear();
    mapper.Handle(Click(SDL_BUTTON_LEFT, true), input, sink);
    mapper.looking = true;
    mapper.Handle(Click(SDL_BUTTON_LEFT, false), input, sink);
    input.Sample();
    // The game never saw this press, so its release must not leave button 0 held either.
    EXPECT_FALSE(input.PointerButton(0));
}

// Motion adds up until BeginFrame hands it over: 3 + 5 gives 8 across, and 0 - 2 turned over gives
// 2 upwards.
TEST(InputMap, LookGatheredOverSeveralEventsIsOneFramesAxisAndThenClears) {
    InputState input;
    InputMapper mapper;
    mapper.looking = true;
    RecordingSink sink;
    mapper.Handle(Motion(0, 0, 3, 0), input, sink);
    mapper.Handle(Motion(0, 0, 5, -2), input, sink);
    mapper.BeginFrame(input);
    EXPECT_FLOAT_EQ(input.Axis("Mouse X"), 8 * InputMapper::kLookPerPixel);
    EXPECT_FLOAT_EQ(input.Axis("Mouse Y"), 2 * InputMapper::kLookPerPixel);
    // A frame with no motion must read zero; if the last sum stayed, the view would go on turning
    // with the mouse at rest.
    mapper.BeginFrame(input);
    EXPECT_FLOAT_EQ(input.Axis("Mouse X"), 0);
    EXPECT_FLOAT_EQ(input.Axis("Mouse Y"), 0);
}

TEST(InputMap, KeysHaveTheEngineNames) {
    // Takes both ends of the letters, digits and function keys, where a range that is off by one
    // would show, and single keys with names of their own.
    const std::pair<SDL_Keycode, const char*> names[] = {
        {SDLK_a, "a"},
        {SDLK_z, "z"},
        {SDLK_0, "alpha0"},
        {SDLK_9, "alpha9"},
        {SDLK_F1, "f1"},
        {SDLK_F12, "f12"},
        {SDLK_RETURN, "return"},
        {SDLK_BACKSPACE, "backspace"},
        {SDLK_LSHIFT, "leftshift"},
        {SDLK_UP, "up"},
        {SDLK_LEFT, "left"},
        {SDLK_PRINTSCREEN, ""},
        {SDLK_AC_BACK, "back"},
    };
    for (auto [key, name] : names) EXPECT_EQ(KeyName(key), name) << SDL_GetKeyName(key);
}

}  // namespace
}  // namespace drev::window
