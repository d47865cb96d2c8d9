/*
 * Merges keys, named axes, mouse and on-screen controls into one answer for movement, look, jump,
 * reload, weapon switch and fire. The Take methods hand over what was queued since their last call
 * and clear it, so a queued press acts once. The Move and Fire methods change nothing and may be
 * asked repeatedly in a frame.
 */
#include "kit/PlayerInput.h"

#include <algorithm>
#include <cmath>

#include "engine/core/TypeImpl.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Layout.h"

namespace drev::kit {

void PlayerInput::Describe(TypeBuilder<PlayerInput>& t) {
    t.field("joystick", &PlayerInput::joystick)
        .field("fireHeld", &PlayerInput::fireHeld)
        .field("firePressed", &PlayerInput::firePressed)
        .field("forwardKey", &InputDef::forwardKey)
        .field("backKey", &InputDef::backKey)
        .field("leftKey", &InputDef::leftKey)
        .field("rightKey", &InputDef::rightKey)
        .field("jumpKey", &InputDef::jumpKey)
        .field("fireKey", &InputDef::fireKey)
        .field("reloadKey", &InputDef::reloadKey)
        .field("nextWeaponKey", &InputDef::nextWeaponKey)
        .field("previousWeaponKey", &InputDef::previousWeaponKey)
        .field("mouseLookScale", &InputDef::mouseLookScale)
        .field("dragLookScale", &InputDef::dragLookScale)
        .op("SetJoystick", &PlayerInput::SetJoystick)
        .op("AddLook", &PlayerInput::AddLook)
        .op("PressJump", &PlayerInput::PressJump)
        .op("PressFire", &PlayerInput::PressFire)
        .op("SetFireHeld", &PlayerInput::SetFireHeld)
        .op("PressReload", &PlayerInput::PressReload)
        .op("NextWeapon", &PlayerInput::NextWeapon)
        .op("PreviousWeapon", &PlayerInput::PreviousWeapon);
}

void PlayerInput::AddLook(float dx, float dy) {
    // Scaled on arrival, so the queue holds look units and TakeLook can add it to the mouse axes,
    // which have their own scale.
    queuedLook_.x += dx * dragLookScale;
    queuedLook_.y += dy * dragLookScale;
}

Vec2 PlayerInput::Move() const {
    auto key = [](const std::string& k) { return !k.empty() && Input::GetKey(k) ? 1.0f : 0.0f; };
    float x = joystick.x + Input::GetAxis("Horizontal") + key(rightKey) - key(leftKey);
    float y = joystick.y + Input::GetAxis("Vertical") + key(forwardKey) - key(backKey);
    float len = std::sqrt(x * x + y * y);
    // Only a wish longer than 1 is shortened: right and forward together give (1, 1), which
    // becomes about (0.71, 0.71), while a stick pushed halfway keeps its 0.5.
    if (len > 1) {
        x /= len;
        y /= len;
    }
    return {x, y};
}

Vec2 PlayerInput::TakeLook() {
    Vec2 look{Input::GetAxis("Mouse X") * mouseLookScale + queuedLook_.x,
              Input::GetAxis("Mouse Y") * mouseLookScale + queuedLook_.y};
    queuedLook_ = {};
    // Dragging with the right mouse button looks around too, the way a finger on the look pad does.
    Vec2 pointer = Input::mousePosition();
    if (Input::GetMouseButton(1)) {
        // The first call with the button down only records the pointer, so the movement that led
        // up to the press does not turn the view.
        if (dragging_) {
            // In the design's pixels, as the look pad's: a drag across the same share of any screen turns as far.
            const float scale = ui::LayoutScale(ui::LayoutArea(CurrentWorld().screen(), 0));
            // At a layout scale of 2, a drag of 10 screen pixels counts as 5 design pixels. A
            // scale of zero falls back to 1 to avoid dividing by it.
            const float perPixel = dragLookScale / (scale > 0 ? scale : 1.0f);
            look.x += (pointer.x - lastPointer_.x) * perPixel;
            look.y += (pointer.y - lastPointer_.y) * perPixel;
        }
        dragging_ = true;
    } else {
        dragging_ = false;
    }
    lastPointer_ = pointer;
    return look;
}

namespace {
// An empty key name means the control has no key, and Input is not asked about it.
bool KeyDown(const std::string& key) { return !key.empty() && Input::GetKeyDown(key); }
}  // namespace

bool PlayerInput::TakeJump() {
    bool jump = jumpQueued_ || KeyDown(jumpKey);
    jumpQueued_ = false;
    return jump;
}

bool PlayerInput::TakeReload() {
    bool reload = reloadQueued_ || KeyDown(reloadKey);
    reloadQueued_ = false;
    return reload;
}

int PlayerInput::TakeWeaponStep() {
    int step = weaponStep_;
    weaponStep_ = 0;
    // A key overrides the queued step, and with both keys down in one frame the previous weapon
    // wins.
    if (KeyDown(nextWeaponKey)) step = 1;
    if (KeyDown(previousWeaponKey)) step = -1;
    return step;
}

bool PlayerInput::FirePressedNow() const { return firePressed || Input::GetMouseButtonDown(0) || KeyDown(fireKey); }

bool PlayerInput::FireDown() const {
    // Including the press makes a tap that ends within its frame count as down.
    return FirePressedNow() || fireHeld || Input::GetMouseButton(0) || (!fireKey.empty() && Input::GetKey(fireKey));
}

}  // namespace drev::kit

DREV_REGISTER_TYPE(drev::kit::PlayerInput);
