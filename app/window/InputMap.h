#pragma once

#include <SDL.h>

#include <map>
#include <string>

#include "engine/input/Input.h"

namespace drev::window {

// What the window does with events beyond feeding the input model.
class InputSink {
public:
    virtual ~InputSink() = default;
    // A press of the pointer at a point in screen pixels; true when the interface took it.
    virtual bool PointerDown(Vec2 point) = 0;
    virtual void PointerUp(Vec2 point) = 0;
    // The pointer moves while the interface holds its press; the press ends without a release (play took the
    // mouse over).
    virtual void PointerMove(Vec2 /*point*/) {}
    virtual void PointerCancel() {}
    virtual void Focus(bool gained) = 0;
    // Tab: the mouse stops or starts looking, so the on-screen controls can be clicked during play.
    virtual void ToggleLook() = 0;
    virtual void Quit() = 0;
};

// From SDL events to the engine's input model: keys by their names, the pointer in the screen's pixels (the
// size the interface is drawn at, origin bottom left, whatever the window's own size in points), mouse buttons 0 left,
// 1 right, 2 middle, relative motion to the "Mouse X" and "Mouse Y" axes while the mouse looks or drags with the left
// button, the wheel to the kit's weapon keys, and the touch screen's fingers to the input model's fingers (SDL's own
// mouse events made from touches are dropped: a touch counts once). Losing the focus cancels every finger down.
class InputMapper {
public:
    static constexpr float kLookPerPixel = 0.05f;  // axis units per pixel of mouse motion at sensitivity 1

    bool looking = false;  // during play: relative mouse, presses go to the game, not the interface
    float sensitivity = 1;
    bool invertY = false;
    int windowWidth = 1280, windowHeight = 720;  // SDL's window size, in the points its events use
    int screenWidth = 1280, screenHeight = 720;  // the screen drawn in it (World::screen), in pixels

    void Handle(const SDL_Event& e, InputState& input, InputSink& sink);
    // Before each frame: the motion gathered since the last one becomes the look axes.
    void BeginFrame(InputState& input);

    // Where a point of the window (SDL's, from the top left) is on the screen, in pixels, y up.
    Vec2 ToScreen(int x, int y) const;
    // Where a finger at SDL's normalised (0..1 from the top left) position is on the screen.
    Vec2 FingerToScreen(float x, float y) const;

private:
    int fingerId(SDL_FingerID sdl, bool allocate);
    std::map<SDL_FingerID, int> fingers_;  // SDL's finger ids to the small ones of the input model
    Vec2 look_;
    bool takenByInterface_[3] = {};
    bool dragging_ = false;  // the game holds the left button outside play's look
};

// The engine's name for a key ("a", "alpha1", "escape", "leftshift"), or empty for keys it has no name for.
std::string KeyName(SDL_Keycode key);

}  // namespace drev::window
