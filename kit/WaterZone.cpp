/*
 * Turns a trigger entry into a splash. An entry passes the tag test and then the Player test
 * before the way of entering decides; each one that counts raises the counter, then drives the
 * optional effects, then the game hook.
 */
#include "kit/WaterZone.h"

#include "engine/core/Log.h"
#include "engine/core/TypeImpl.h"
#include "kit/Hooks.h"
#include "kit/Player.h"

namespace drev::kit {

void WaterZone::Describe(TypeBuilder<WaterZone>& t) {
    t.field("splash", &WaterZone::splash)
        .field("splashSound", &WaterZone::splashSound)
        .field("playerTag", &WaterDef::playerTag)
        .property("splashes", &WaterZone::splashes);
}

void WaterZone::Awake() {
    if (!splashSound) splashSound = GetComponent<AudioSource>();
}

void WaterZone::OnTriggerEnter(Ref<Collider> other) {
    GameObject* o = other ? other->gameObject().get() : nullptr;
    if (!o || o->tag() != playerTag) return;
    Ref<Player> player = o->GetComponent<Player>();
    if (!player) {
        Log::Write("WaterZone " + name() + ": " + o->name() + " is tagged " + playerTag + " but has no Player");
        return;
    }
    // Both tests are needed: a player who is jumping splashes even while grounded() still reads
    // true, and one who walks off an edge splashes without having jumped.
    if (!player->jumping() && player->grounded()) return;  // waded in
    ++splashes_;
    if (GameObject* s = splash.get()) s->SetActive(true);
    if (AudioSource* sound = splashSound.get()) sound->Play();
    CallHook("OnPlayerFellInWater", [&](KitHooks& h) { h.OnPlayerFellInWater(*player); });
}

}  // namespace drev::kit

DREV_REGISTER_TYPE(drev::kit::WaterZone);
