#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/desktop/InputMap.h"

namespace drev::desktop {
namespace {

SDL_Event Key(SDL_Keycode key, bool down, bool repeat = false) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = key;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

SDL_Event Motion(int x, int y, int dx, int dy) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.xrel = dx;
    e.motion.yrel = dy;
    return e;
}

SDL_Event Click(Uint8 button, bool down, int x = 640, int y = 360) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
}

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
    bool takes = false;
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

struct Case {
    const char* what = "";
    SDL_Event event{};
    bool looking = false;
    bool interfaceTakes = false;
    float sensitivity = 1;
    bool invertY = false;
    std::vector<std::string> keysDown{};  // KeyDown in the next frame
    int pointerDown = -1;                // the mouse button the game sees go down, -1 none
    Vec2 look{};                         // the "Mouse X" and "Mouse Y" axes of the next frame
    std::string calls{};                 // what the window was asked
    Vec2 pointer{-1, -1};                // the pointer position, when the case moves it
};

TEST(InputMap, EachEventReachesTheGameAsTheInputModelNamesIt) {
    const float k = InputMapper::kLookPerPixel;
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
    };
    const char* watched[] = {"w", "alpha7", "space", "r", "escape", "tab", "e", "q"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        InputState input;
        input.SetPointerPosition({-1, -1});
        InputMapper mapper;
        mapper.looking = c.looking;
        mapper.sensitivity = c.sensitivity;
        mapper.invertY = c.invertY;
        RecordingSink sink;
        sink.takes = c.interfaceTakes;
        mapper.Handle(c.event, input, sink);
        mapper.BeginFrame(input);
        input.Sample();
        for (const char* key : watched) {
            bool expected = std::find(c.keysDown.begin(), c.keysDown.end(), key) != c.keysDown.end();
            EXPECT_EQ(input.KeyDown(key), expected) << key;
        }
        for (int b = 0; b < 3; ++b) EXPECT_EQ(input.PointerButtonDown(b), b == c.pointerDown) << "button " << b;
        EXPECT_FLOAT_EQ(input.Axis("Mouse X"), c.look.x);
        EXPECT_FLOAT_EQ(input.Axis("Mouse Y"), c.look.y);
        EXPECT_EQ(sink.calls, c.calls);
        EXPECT_EQ(input.pointerPosition(), c.pointer);
    }
}

TEST(InputMap, APressTheInterfaceTookIsReleasedThereAndNeverReachesTheGame) {
    InputState input;
    InputMapper mapper;
    RecordingSink sink;
    sink.takes = true;
    mapper.Handle(Click(SDL_BUTTON_LEFT, true), input, sink);
    mapper.Handle(Click(SDL_BUTTON_LEFT, false), input, sink);
    input.Sample();
    EXPECT_EQ(sink.calls, "down 640,360; up");
    EXPECT_FALSE(input.PointerButtonDown(0));
    EXPECT_FALSE(input.PointerButton(0));

    // Play starts while the button is held: its release still belongs to the interface.
    sink.calls.clear();
    mapper.Handle(Click(SDL_BUTTON_LEFT, true), input, sink);
    mapper.looking = true;
    mapper.Handle(Click(SDL_BUTTON_LEFT, false), input, sink);
    input.Sample();
    EXPECT_FALSE(input.PointerButton(0));
}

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
    mapper.BeginFrame(input);
    EXPECT_FLOAT_EQ(input.Axis("Mouse X"), 0);
    EXPECT_FLOAT_EQ(input.Axis("Mouse Y"), 0);
}

TEST(InputMap, KeysHaveTheEngineNames) {
    const std::pair<SDL_Keycode, const char*> names[] = {
        {SDLK_a, "a"},           {SDLK_z, "z"},         {SDLK_0, "alpha0"},     {SDLK_9, "alpha9"},
        {SDLK_F1, "f1"},         {SDLK_F12, "f12"},     {SDLK_RETURN, "return"}, {SDLK_BACKSPACE, "backspace"},
        {SDLK_LSHIFT, "leftshift"}, {SDLK_UP, "up"},    {SDLK_LEFT, "left"},    {SDLK_PRINTSCREEN, ""},
        {SDLK_AC_BACK, "back"},
    };
    for (auto [key, name] : names) EXPECT_EQ(KeyName(key), name) << SDL_GetKeyName(key);
}

}  // namespace
}  // namespace drev::desktop
