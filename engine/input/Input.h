#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/Math.h"

namespace drev {

// Keys by their lower-case names: "escape", "space", "return", "alpha0" … "alpha9", "a" … "z",
// "left", "right", "up", "down", "leftshift", "tab", "r".
using KeyName = std::string;

// How a finger stands in a frame: it went down, moved, stayed put, lifted, or the system took it away (a
// call coming in, a gesture of the system's own).
enum class TouchPhase { Began, Moved, Stationary, Ended, Cancelled };

// One finger on the screen, in the screen's pixels (World::screen, origin bottom left).
struct Touch {
    int id = 0;
    Vec2 position;
    Vec2 deltaPosition;  // since the last frame
    TouchPhase phase = TouchPhase::Began;
};

// What the front end fed in, sampled once at the start of each frame.
class InputState {
public:
    // The id of the mouse when it acts as a finger (a press the interface took), apart from every screen finger.
    static constexpr int kMouseFinger = -1;

    // Front ends: queue events; they become visible at the next frame's sampling.
    void QueueKeyDown(std::string_view key);
    void QueueKeyUp(std::string_view key);
    void QueuePointer(int button, bool down);
    void SetPointerPosition(Vec2 screen) { pointerPosition_ = screen; }
    void SetAxis(std::string_view name, float value);
    // Fingers, by their ids; a finger that goes down and up between two samples is seen down for a frame
    // first, so that nothing misses its press.
    void QueueTouchDown(int id, Vec2 screen);
    void QueueTouchMove(int id, Vec2 screen);
    void QueueTouchUp(int id, Vec2 screen);
    void QueueTouchUp(int id);  // where it last was
    void QueueTouchCancel(int id);

    void Sample();  // start of frame

    // Every finger of this frame, in the order they went down; those ended or cancelled are gone next frame.
    const std::vector<Touch>& touches() const { return touches_; }
    const Touch* FindTouch(int id) const;
    // The interface took the finger: it no longer counts as the pointer's button 0.
    void TakeTouch(int id);
    // A finger of a touch screen (not the mouse acting as one) has gone down since this input began.
    bool touchSeen() const { return touchSeen_; }

    bool KeyDown(std::string_view key) const { return down_.contains(std::string(key)); }
    bool Key(std::string_view key) const { return held_.contains(std::string(key)); }
    bool KeyUp(std::string_view key) const { return up_.contains(std::string(key)); }
    // Button 0 is also the first finger the interface did not take, and the pointer is where that finger is.
    bool PointerButton(int button) const;
    bool PointerButtonDown(int button) const;
    bool PointerButtonUp(int button) const;
    Vec2 pointerPosition() const;
    float Axis(std::string_view name) const;

private:
    std::vector<std::string> queuedDown_, queuedUp_;
    std::vector<std::pair<int, bool>> queuedPointer_;
    struct TouchEvent {
        int id;
        TouchPhase phase;  // Began, Moved, Ended or Cancelled
        Vec2 position;
        bool placed = true;  // false: the finger stays where it was
    };
    std::vector<TouchEvent> queuedTouches_;
    std::vector<Touch> touches_;
    bool touchSeen_ = false;
    std::unordered_set<int> taken_;
    const Touch* firstTouch() const;
    std::unordered_set<std::string> down_, up_, held_;
    bool pointerHeld_[3] = {}, pointerDown_[3] = {}, pointerUp_[3] = {};
    Vec2 pointerPosition_;
    std::unordered_map<std::string, float> axes_;
};

// The running engine's input.
InputState& CurrentInput();

// What components read.
class Input {
public:
    static bool GetKeyDown(std::string_view key);
    static bool GetKey(std::string_view key);
    static bool GetKeyUp(std::string_view key);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    // The button was released this frame (on a touch screen, button 0 is the first touch).
    static bool GetMouseButtonUp(int button);
    static Vec2 mousePosition();
    static int touchCount();
    // The i-th finger of this frame, in the order they went down (0 <= i < touchCount()).
    static const Touch& GetTouch(int i);
    // The game has been played with a finger on a touch screen.
    static bool touchSeen();
    // Named axes ("Horizontal", "Vertical", "Mouse X", "Mouse Y"); 0 when nothing feeds them.
    static float GetAxis(std::string_view name);
};

}  // namespace drev
