#include "game/gameplay/BombCharge.h"

#include "engine/core/TypeImpl.h"
#include "game/shared/SceneValues.h"

namespace drev::game {

void BombCharge::Describe(TypeBuilder<BombCharge>& t) {
    t.field("playerTag", &BombCharge::playerTag)
        .field("carriedMarker", &BombCharge::carriedMarker)
        .readOnly("carried", &BombCharge::carried);
}

void BombCharge::OnTriggerEnter(Ref<Collider> other) {
    if (carried || !other || other->object().tag() != playerTag) return;
    carried = true;
    SetShown(carriedMarker, true, *this, "carriedMarker");
    // Off the ground and into the player's hands; this component stays readable on its hidden object.
    gameObject()->SetActive(false);
}

void BombCharge::Plant() {
    if (!carried) return;
    carried = false;
    SetShown(carriedMarker, false, *this, "carriedMarker");
}

}  // namespace drev::game

DREV_REGISTER_TYPE(drev::game::BombCharge);
