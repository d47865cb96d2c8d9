#pragma once

#include "engine/core/GameObject.h"
#include "kit/Defs.h"

namespace drev::kit {

// The player's controls: movement and look axes, jump, fire (held and pressed), reload and weapon switch.
// Two sources feed the same values: the engine's input (keys, named axes, mouse) and the phone's on-screen
// controls, which write the public fields or call the operations (buttons bind to them by name).
//
// One-shot controls (jump, reload, weapon switch, fire press) are queued until the part of the kit that
// uses them takes them, so a press is never lost to the order in which components update.
class PlayerInput final : public Behaviour, public InputDef {
public:
    static constexpr const char* kTypeName = "PlayerInput";
    static void Describe(TypeBuilder<PlayerInput>& t);

    // The on-screen stick: x to the right, y forward, each within -1..1 (z unused).
    Vec3 joystick;
    // The on-screen fire button is held.
    bool fireHeld = false;
    // The fire control was pressed this frame. The in-hand weapon clears it once it has handled the frame's
    // fire controls; code that wants a shot (the game's auto-fire) sets it and calls Weapon::Fire.
    bool firePressed = false;

    void SetJoystick(float x, float y) { joystick = {x, y, 0}; }
    // A look drag of (dx, dy) pixels, from the phone's look pad.
    void AddLook(float dx, float dy);
    void PressJump() { jumpQueued_ = true; }
    void PressFire() { firePressed = true; }
    void SetFireHeld(bool held) { fireHeld = held; }
    void PressReload() { reloadQueued_ = true; }
    void NextWeapon() { weaponStep_ = 1; }
    void PreviousWeapon() { weaponStep_ = -1; }

    // Movement wished for: x right, y forward, at most 1 long.
    Vec2 Move() const;
    // Look input since the last call, in look units (x right, y up).
    Vec2 TakeLook();
    bool TakeJump();
    bool TakeReload();
    // +1 next weapon, -1 previous, 0 none.
    int TakeWeaponStep();
    // The fire control went down this frame (a press from any source).
    bool FirePressedNow() const;
    // The fire control is down (held or pressed).
    bool FireDown() const;

private:
    Vec2 queuedLook_;
    Vec2 lastPointer_;
    bool dragging_ = false;
    bool jumpQueued_ = false;
    bool reloadQueued_ = false;
    int weaponStep_ = 0;
};

}  // namespace drev::kit
