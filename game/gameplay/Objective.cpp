#include "game/gameplay/Objective.h"

#include "engine/core/Log.h"
#include "game/gameplay/MissionAI.h"

namespace drev::game {

void Objective::Describe(TypeBuilder<Objective>& t) {
    t.field("playerTag", &Objective::playerTag).readOnly("reached", &Objective::reached);
}

void Objective::OnTriggerEnter(Ref<Collider> other) {
    if (reached || !other || other->object().tag() != playerTag) return;
    reached = true;
    if (onReached.bindingCount() > 0) {
        onReached.Invoke();
        return;
    }
    if (auto mission = FindObjectOfType<MissionAI>()) mission->MissionDone();
    else Log::Write("Objective: no mission to report to");
}

}  // namespace drev::game
