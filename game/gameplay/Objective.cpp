#include "game/gameplay/Objective.h"

#include "engine/core/Log.h"
#include "game/gameplay/MissionAI.h"

namespace drev::game {

void Objective::Describe(TypeBuilder<Objective>& t) {
    t.field("playerTag", &Objective::playerTag)
        .readOnly("reached", &Objective::reached)
        .field("tutorial", &Objective::tutorial);
}

void Objective::OnTriggerEnter(Ref<Collider> other) {
    if (reached || !other || other->object().tag() != playerTag) return;
    if (Tutorial* steps = tutorial.get()) {
        reached = steps->Radar();
        return;
    }
    // A bomb site reached without the charge stays live for the player's return with it.
    if (auto mission = FindObjectOfType<MissionAI>()) {
        reached = mission->MissionDone();
        return;
    }
    reached = true;
    Log::Write("Objective: no mission to report to");
}

}  // namespace drev::game
