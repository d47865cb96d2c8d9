#pragma once

#include "engine/core/GameObject.h"
#include "engine/ui/UI.h"
#include "kit/PlayerInput.h"
#include "kit/Weapons.h"

namespace drev::game {

// What the touch controls show of their state: the fire button darkens while fire is held (a finger on it,
// or the mouse's button in the window), and the reload button's ring fills as the weapon in hand reloads.
class ControlFeedback final : public Behaviour {
public:
    static constexpr const char* kTypeName = "ControlFeedback";
    static void Describe(TypeBuilder<ControlFeedback>& t);

    Ref<kit::PlayerInput> input;
    Ref<kit::WeaponManager> weapons;
    Ref<Image> fireFace;    // the fire button's own picture
    Ref<Image> reloadRing;  // a radial fill over the reload button, shown while reloading
    Color heldTint{0.55f, 0.55f, 0.55f, 1};

    void Start() override;
    void LateUpdate() override;

private:
    Color fireColour_ = Color::white();  // the fire button's colour when not held
    bool fireShownHeld_ = false;
};

}  // namespace drev::game
