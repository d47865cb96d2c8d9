#include "engine/input/Input.h"

#include "engine/core/Engine.h"

namespace drev {

void InputState::QueueKeyDown(std::string_view key) { queuedDown_.emplace_back(key); }
void InputState::QueueKeyUp(std::string_view key) { queuedUp_.emplace_back(key); }
void InputState::QueuePointer(int button, bool down) { queuedPointer_.emplace_back(button, down); }
void InputState::SetAxis(std::string_view name, float value) { axes_[std::string(name)] = value; }

void InputState::Sample() {
    down_.clear();
    up_.clear();
    for (auto& k : queuedDown_) {
        down_.insert(k);
        held_.insert(k);
    }
    for (auto& k : queuedUp_) {
        up_.insert(k);
        held_.erase(k);
    }
    queuedDown_.clear();
    queuedUp_.clear();
    for (bool& d : pointerDown_) d = false;
    for (bool& u : pointerUp_) u = false;
    for (auto [button, isDown] : queuedPointer_) {
        if (button < 0 || button >= 3) continue;
        if (isDown && !pointerHeld_[button]) pointerDown_[button] = true;
        if (!isDown && pointerHeld_[button]) pointerUp_[button] = true;
        pointerHeld_[button] = isDown;
    }
    queuedPointer_.clear();
}

float InputState::Axis(std::string_view name) const {
    auto it = axes_.find(std::string(name));
    return it == axes_.end() ? 0.0f : it->second;
}

bool Input::GetKeyDown(std::string_view key) { return Engine::Current().input().KeyDown(key); }
bool Input::GetKey(std::string_view key) { return Engine::Current().input().Key(key); }
bool Input::GetKeyUp(std::string_view key) { return Engine::Current().input().KeyUp(key); }
bool Input::GetMouseButton(int button) { return Engine::Current().input().PointerButton(button); }
bool Input::GetMouseButtonDown(int button) { return Engine::Current().input().PointerButtonDown(button); }
bool Input::GetMouseButtonUp(int button) { return Engine::Current().input().PointerButtonUp(button); }
Vec2 Input::mousePosition() { return Engine::Current().input().pointerPosition(); }
float Input::GetAxis(std::string_view name) { return Engine::Current().input().Axis(name); }

}  // namespace drev
