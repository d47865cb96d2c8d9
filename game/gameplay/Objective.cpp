/*
 * Turns the player's entry into a trigger into a single report. A tutorial, when set, decides
 * alone; otherwise a charge must be carried and is planted before the mission is told.
 */
#include "game/gameplay/Objective.h"

#include "engine/core/Log.h"
#include "engine/core/TypeImpl.h"
#include "game/gameplay/MissionAI.h"

namespace drev::game {

void Objective::Describe(TypeBuilder<Objective>& t) {
    t.field("playerTag", &Objective::playerTag)
        .readOnly("reached", &Objective::reached)
        .field("tutorial", &Objective::tutorial)
        .field("charge", &Objective::charge);
}

void Objective::OnTriggerEnter(Ref<Collider> other) {
    if (reached || !other || other->object().tag() != playerTag) return;
    if (Tutorial* steps = tutorial.get()) {
        // A refused step leaves reached false, so the next entry asks again.
        reached = steps->Radar();
        return;
    }
    if (BombCharge* held = charge.get()) {
        if (!held->isCarried()) return;
        held->Plant();
    }
    // Set before reporting, so a further entry stops at the first check.
    reached = true;
    if (auto mission = FindObjectOfType<MissionAI>()) {
        mission->MissionDone();
        return;
    }
    Log::Write("Objective: no mission to report to");
}

}  // namespace drev::game

DREV_REGISTER_TYPE(drev::game::Objective);
