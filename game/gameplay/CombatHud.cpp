#include "game/gameplay/CombatHud.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/core/TypeImpl.h"
#include "kit/Enemy.h"
#include "kit/Player.h"
#include "kit/Weapons.h"

namespace drev::game {

void CombatHud::Describe(TypeBuilder<CombatHud>& t) {
    t.field("weapons", &CombatHud::weapons)
        .field("player", &CombatHud::player)
        .field("hitMark", &CombatHud::hitMark)
        .field("headMark", &CombatHud::headMark)
        .field("hurtEdge", &CombatHud::hurtEdge)
        .field("markSeconds", &CombatHud::markSeconds)
        .field("hurtSeconds", &CombatHud::hurtSeconds)
        .field("hurtAlpha", &CombatHud::hurtAlpha);
}

namespace {
void Show(const Ref<GameObject>& o, bool shown) {
    if (GameObject* g = o.get(); g && g->activeSelf() != shown) g->SetActive(shown);
}
}  // namespace

void CombatHud::Start() {
    Show(hitMark, false);
    Show(headMark, false);
    if (Image* edge = hurtEdge.get()) {
        edge->raycastTarget = false;  // over the controls, never in the way of a press
        Show(edge->gameObject(), false);
    }
}

void CombatHud::LateUpdate() {
    const double now = Time::time();
    kit::WeaponManager* manager = weapons.get();
    kit::Weapon* weapon = manager ? manager->current() : nullptr;
    if (weapon && weapon->firedThisFrame()) {
        GameObject* hit = weapon->lastHit().get();
        auto part = hit ? hit->GetComponent<kit::BodyPart>() : nullptr;
        if (part) {
            const bool head = part->isHead();
            Show(hitMark, !head);
            Show(headMark, head);
            markUntil_ = now + markSeconds;
        }
    }
    if (markUntil_ >= 0 && now >= markUntil_) {
        Show(hitMark, false);
        Show(headMark, false);
        markUntil_ = -1;
    }

    kit::Player* p = player.get();
    Image* edge = hurtEdge.get();
    if (!p || !edge) return;
    const float age = p->lastHurtTime() >= 0 ? static_cast<float>(now - p->lastHurtTime()) : hurtSeconds;
    const float alpha = hurtSeconds > 0 ? hurtAlpha * std::clamp(1 - age / hurtSeconds, 0.0f, 1.0f) : 0;
    edge->color.a = alpha;
    Show(edge->gameObject(), alpha > 0);
}

}  // namespace drev::game

DREV_REGISTER_TYPE(drev::game::CombatHud);
