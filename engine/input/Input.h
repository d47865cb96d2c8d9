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

// What the front end fed in, sampled once at the start of each frame.
class InputState {
public:
    // Front ends: queue events; they become visible at the next frame's sampling.
    void QueueKeyDown(std::string_view key);
    void QueueKeyUp(std::string_view key);
    void QueuePointer(int button, bool down);
    void SetPointerPosition(Vec2 screen) { pointerPosition_ = screen; }
    void SetAxis(std::string_view name, float value);

    void Sample();  // start of frame

    bool KeyDown(std::string_view key) const { return down_.contains(std::string(key)); }
    bool Key(std::string_view key) const { return held_.contains(std::string(key)); }
    bool KeyUp(std::string_view key) const { return up_.contains(std::string(key)); }
    bool PointerButton(int button) const { return button >= 0 && button < 3 && pointerHeld_[button]; }
    bool PointerButtonDown(int button) const { return button >= 0 && button < 3 && pointerDown_[button]; }
    bool PointerButtonUp(int button) const { return button >= 0 && button < 3 && pointerUp_[button]; }
    Vec2 pointerPosition() const { return pointerPosition_; }
    float Axis(std::string_view name) const;

private:
    std::vector<std::string> queuedDown_, queuedUp_;
    std::vector<std::pair<int, bool>> queuedPointer_;
    std::unordered_set<std::string> down_, up_, held_;
    bool pointerHeld_[3] = {}, pointerDown_[3] = {}, pointerUp_[3] = {};
    Vec2 pointerPosition_;
    std::unordered_map<std::string, float> axes_;
};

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
    // Named axes ("Horizontal", "Vertical", "Mouse X", "Mouse Y"); 0 when nothing feeds them.
    static float GetAxis(std::string_view name);
};

}  // namespace drev
