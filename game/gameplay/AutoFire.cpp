/*
 * Fires the weapon in hand without a press while the view's centre is on a target. Update copies
 * the toggle into AutoFiring, and the static Apply reads that flag through the instance recorded
 * by the latest Awake.
 */
#include "game/gameplay/AutoFire.h"

#include "engine/core/TypeImpl.h"
#include "engine/physics/Physics.h"
#include "game/shared/SceneValues.h"
#include "kit/PlayerInput.h"
#include "kit/Weapons.h"

namespace drev::game {

StaticRef<AutoFire> AutoFire::instance;

void AutoFire::Describe(TypeBuilder<AutoFire>& t) {
    t.readOnly("AutoFiring", &AutoFire::AutoFiring).field("toogle", &AutoFire::toogle);
}

void AutoFire::Awake() { instance = this; }

void AutoFire::Update() {
    if (!toogle) {
        // warned_ is never reset, so a missing toggle is logged once per component, though the
        // flag is still forced off each frame.
        if (!warned_) LogMissing(*this, "toogle");
        warned_ = true;
        AutoFiring = false;
        return;
    }
    AutoFiring = toogle->isOn();
}

void AutoFire::Apply(kit::Weapon& weapon) {
    // The slot outlives its scene: only this scene's switch counts. Asked first, so that no ray is cast
    // while the switch is off.
    AutoFire* sw = instance.get();
    if (!sw || !sw->AutoFiring || !sw->gameObject()) return;
    Ref<Camera> cam = Camera::main();
    if (!cam) return;
    RaycastHit hit;
    if (!Physics::Raycast(cam->ViewportPointToRay({0.5f, 0.5f, 0}), hit, kRange)) return;
    GameObject* o = hit.gameObject.get();
    if (!o || (o->tag() != "Flesh" && o->tag() != "Metal")) return;
    // The weapon's own input is preferred, then one found by search; with neither, Fire still runs
    // but no press is marked.
    kit::PlayerInput* input = weapon.input.get();
    if (!input) input = FindObjectOfType<kit::PlayerInput>().get();
    if (input) input->firePressed = true;
    weapon.Fire();
}

}  // namespace drev::game

DREV_REGISTER_TYPE(drev::game::AutoFire);
