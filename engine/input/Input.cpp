/*
 * Turns events that arrive at arbitrary times into a state that holds still for a frame. The Queue
 * calls collect keys, buttons and touches; Sample, run once at the start of a frame, replays them
 * in order into the down, up and held sets and the touch list, which the queries then read. Touch
 * events that would hide a press or merge two fingers with the same id are put back for the next
 * Sample. The static Input functions forward to the current engine's InputState.
 */
#include "engine/input/Input.h"

#include <algorithm>

#include "engine/core/Current.h"

namespace drev {

void InputState::QueueKeyDown(std::string_view key) { queuedDown_.emplace_back(key); }
void InputState::QueueKeyUp(std::string_view key) { queuedUp_.emplace_back(key); }
void InputState::QueuePointer(int button, bool down) { queuedPointer_.emplace_back(button, down); }
// Not queued: Axis sees the value at once, and it stays until it is set again.
void InputState::SetAxis(std::string_view name, float value) { axes_[std::string(name)] = value; }

void InputState::QueueTouchDown(int id, Vec2 screen) {
    // Set when the event is queued, so touchSeen can be true before the touch itself is visible.
    if (id != kMouseFinger) touchSeen_ = true;
    queuedTouches_.push_back({id, TouchPhase::Began, screen});
}
void InputState::QueueTouchMove(int id, Vec2 screen) { queuedTouches_.push_back({id, TouchPhase::Moved, screen}); }
void InputState::QueueTouchUp(int id, Vec2 screen) { queuedTouches_.push_back({id, TouchPhase::Ended, screen}); }
// The empty position is a filler; the false flag makes Sample leave the finger where it was.
void InputState::QueueTouchUp(int id) { queuedTouches_.push_back({id, TouchPhase::Ended, {}, false}); }
void InputState::QueueTouchCancel(int id) { queuedTouches_.push_back({id, TouchPhase::Cancelled, {}, false}); }

const Touch* InputState::FindTouch(int id) const {
    for (const Touch& t : touches_)
        if (t.id == id) return &t;
    return nullptr;
}

// The mark lasts until Sample drops the lifted finger, so a new finger with the same id starts
// untaken.
void InputState::TakeTouch(int id) { taken_.insert(id); }

// Picks by order of going down. Once the first finger is dropped, the next untaken one takes its
// place, with whatever phase it has.
const Touch* InputState::firstTouch() const {
    for (const Touch& t : touches_)
        if (t.id != kMouseFinger && !taken_.contains(t.id)) return &t;
    return nullptr;
}

namespace {
bool Lifted(TouchPhase p) { return p == TouchPhase::Ended || p == TouchPhase::Cancelled; }
}  // namespace

bool InputState::PointerButton(int button) const {
    // The button arrays hold three entries; a number outside 0 to 2 reads as not pressed.
    if (button < 0 || button >= 3) return false;
    if (pointerHeld_[button]) return true;
    const Touch* t = button == 0 ? firstTouch() : nullptr;
    return t && !Lifted(t->phase);
}

bool InputState::PointerButtonDown(int button) const {
    if (button < 0 || button >= 3) return false;
    if (pointerDown_[button]) return true;
    const Touch* t = button == 0 ? firstTouch() : nullptr;
    return t && t->phase == TouchPhase::Began;
}

bool InputState::PointerButtonUp(int button) const {
    if (button < 0 || button >= 3) return false;
    if (pointerUp_[button]) return true;
    const Touch* t = button == 0 ? firstTouch() : nullptr;
    return t && Lifted(t->phase);
}

Vec2 InputState::pointerPosition() const {
    const Touch* t = firstTouch();
    // A finger's position goes before the mouse's, also in the frame it lifts, so a release is
    // read where the finger left.
    return t ? t->position : pointerPosition_;
}

void InputState::Sample() {
    down_.clear();
    up_.clear();
    for (auto& k : queuedDown_) {
        down_.insert(k);
        held_.insert(k);
    }
    // Ups are applied after downs: a key pressed and released between two samples is in both down_
    // and up_ for the frame, but not in held_.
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
        // Only a change of the held state counts, so a repeated down report makes no second press.
        // Down then up in one frame sets both flags and leaves the button not held.
        if (isDown && !pointerHeld_[button]) pointerDown_[button] = true;
        if (!isDown && pointerHeld_[button]) pointerUp_[button] = true;
        pointerHeld_[button] = isDown;
    }
    queuedPointer_.clear();

    // Fingers lifted last frame are gone; the others stand still until an event says otherwise.
    std::erase_if(touches_, [this](const Touch& t) {
        if (Lifted(t.phase)) taken_.erase(t.id);
        return Lifted(t.phase);
    });
    for (Touch& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
    }
    std::vector<TouchEvent> later;
    // Once one event of a finger waits, its later ones wait too, which keeps their order. For
    // down, up, down of id 5 in one frame: the first sample shows Began, the second Ended, and the
    // third drops the old finger and shows Began again.
    std::unordered_set<int> deferred;
    for (const TouchEvent& e : queuedTouches_) {
        // Searched anew for each event, because the push_back below may move the touches.
        auto it = std::find_if(touches_.begin(), touches_.end(), [&](const Touch& t) { return t.id == e.id; });
        // A finger that went down this frame is seen down before it lifts: its lift waits a frame.
        if (deferred.contains(e.id) || (it != touches_.end() && it->phase == TouchPhase::Began && Lifted(e.phase))) {
            deferred.insert(e.id);
            later.push_back(e);
            continue;
        }
        if (e.phase == TouchPhase::Began) {
            if (it != touches_.end() && Lifted(it->phase)) {  // its id comes back: a new finger next frame
                deferred.insert(e.id);
                later.push_back(e);
                continue;
            }
            if (it != touches_.end()) continue;  // already down: a repeated report
            touches_.push_back({e.id, e.position, {}, TouchPhase::Began});
            continue;
        }
        // Moves and lifts for an unknown or already lifted finger are dropped.
        if (it == touches_.end() || Lifted(it->phase)) continue;  // no such finger down
        if (e.phase == TouchPhase::Cancelled) {
            it->phase = TouchPhase::Cancelled;
            continue;
        }
        if (e.placed) {
            // Several moves in a frame add up: from x 10 to 12 to 15 gives a delta of 5.
            it->deltaPosition.x += e.position.x - it->position.x;
            it->deltaPosition.y += e.position.y - it->position.y;
            it->position = e.position;
        }
        // A finger that began this frame keeps Began even if it also moved, so its press is not
        // hidden; the delta still tells the movement.
        if (e.phase == TouchPhase::Ended) it->phase = TouchPhase::Ended;
        else if (it->phase != TouchPhase::Began && (it->deltaPosition.x != 0 || it->deltaPosition.y != 0))
            it->phase = TouchPhase::Moved;
    }
    // The waiting events come first in the next sample, ahead of what is queued from now on.
    queuedTouches_ = std::move(later);
}

float InputState::Axis(std::string_view name) const {
    auto it = axes_.find(std::string(name));
    return it == axes_.end() ? 0.0f : it->second;
}

InputState& CurrentInput() { return CurrentSlot<InputState>::Get(); }

bool Input::GetKeyDown(std::string_view key) { return CurrentInput().KeyDown(key); }
bool Input::GetKey(std::string_view key) { return CurrentInput().Key(key); }
bool Input::GetKeyUp(std::string_view key) { return CurrentInput().KeyUp(key); }
bool Input::GetMouseButton(int button) { return CurrentInput().PointerButton(button); }
bool Input::GetMouseButtonDown(int button) { return CurrentInput().PointerButtonDown(button); }
bool Input::GetMouseButtonUp(int button) { return CurrentInput().PointerButtonUp(button); }
Vec2 Input::mousePosition() { return CurrentInput().pointerPosition(); }
int Input::touchCount() { return static_cast<int>(CurrentInput().touches().size()); }
// at() throws std::out_of_range for an index outside the list; a negative i becomes a huge size_t
// and throws too.
const Touch& Input::GetTouch(int i) { return CurrentInput().touches().at(static_cast<std::size_t>(i)); }
bool Input::touchSeen() { return CurrentInput().touchSeen(); }
float Input::GetAxis(std::string_view name) { return CurrentInput().Axis(name); }

}  // namespace drev
