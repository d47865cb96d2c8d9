/*
 * Turns the current weapon's shot and the player's last hurt into HUD marks. Start hides them all
 * and keeps the shooter mark's authored size, which later frames scale from. LateUpdate then reads
 * the fight afresh: the crosshair marks run to a stored deadline, while the edge's flush and the
 * shooter's mark are worked out from the age of the last hurt, so a new hit restarts both fades
 * with no timer kept here.
 */
#include "game/gameplay/CombatHud.h"

#include <algorithm>
#include <cmath>
#include <optional>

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
        .field("hurtAlpha", &CombatHud::hurtAlpha)
        .field("hurtFrom", &CombatHud::hurtFrom)
        .field("fromSeconds", &CombatHud::fromSeconds)
        .field("fromFullDamage", &CombatHud::fromFullDamage)
        .field("fromSprites", &CombatHud::fromSprites)
        .field("fromEdgeShare", &CombatHud::fromEdgeShare);
}

namespace {
// Skips a null reference and calls SetActive on a change alone, so the callers can ask for the
// same state frame after frame.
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
    if (Image* from = hurtFrom.get()) {
        from->raycastTarget = false;
        // Taken before showFrom first rewrites the rect; scaling from the live rect instead would
        // compound from frame to frame.
        if (auto rt = from->gameObject()->GetComponent<RectTransform>()) fromSize_ = {rt->rect.width, rt->rect.height};
        Show(from->gameObject(), false);
    }
}

// With the default centre and reach, bearing 0 gives (640, 640) and bearing 90 gives (1180, 360).
Vec2 CombatHud::FromMarkCentre(float bearingDeg) const {
    const float r = bearingDeg * 3.14159265f / 180;
    // Ahead is the top of the view, behind the bottom.
    return {fromCentre.x + fromReach.x * std::sin(r), fromCentre.y + fromReach.y * std::cos(r)};
}

float CombatHud::FromStrength(float damage) const {
    // A full damage of zero or less (or NaN) would spoil the division, so such a setting means
    // full strength.
    if (!(fromFullDamage > 0)) return 1;
    return std::clamp(damage / fromFullDamage, 0.35f, 1.0f);  // the least hit still reads
}

void CombatHud::showFrom(double now) {
    Image* from = hurtFrom.get();
    kit::Player* p = player.get();
    if (!from || !p) return;
    const std::optional<Vec3> shooter = p->lastHurtFrom();
    // A negative hurt time means no hurt yet; the age is then the whole duration, which makes the
    // fade 0.
    const float age = p->lastHurtTime() >= 0 ? static_cast<float>(now - p->lastHurtTime()) : fromSeconds;
    const float fade = fromSeconds > 0 ? std::clamp(1 - age / fromSeconds, 0.0f, 1.0f) : 0;
    if (!shooter || fade <= 0) {
        Show(from->gameObject(), false);
        return;
    }
    const Vec3 me = p->transform().position(), d = *shooter - me;
    if (d.x * d.x + d.z * d.z < 1e-6f) {
        Show(from->gameObject(), false);  // from straight above or below: no side to show
        return;
    }
    // atan2(x, z) measures from +z toward +x; taking off the yaw makes it relative to where the
    // player looks, so the mark moves round as he turns.
    const float bearing = std::atan2(d.x, d.z) * 180 / 3.14159265f - p->yaw();
    const float strength = FromStrength(p->lastHurtAmount());
    const Vec2 at = FromMarkCentre(bearing);
    const float scale = 0.5f + 0.5f * strength;
    if (auto rt = from->gameObject()->GetComponent<RectTransform>()) {
        rt->rect = {at.x - fromSize_.x * scale / 2, at.y - fromSize_.y * scale / 2, fromSize_.x * scale,
                    fromSize_.y * scale};
        // On a screen wider than the HUD's design, a mark toward a side keeps to that side's edge.
        const float side = std::sin(bearing * 3.14159265f / 180);
        // sin passes 0.38 at about 22 degrees, so marks near straight ahead or straight behind
        // stay centred.
        rt->anchor = side > 0.38f ? Anchor::Right : side < -0.38f ? Anchor::Left : Anchor::Centre;
    }
    from->color.a = strength * fade;
    if (!fromSprites.empty()) {
        // remainder brings the bearing into -180 to 180, and adding 8 keeps the index from going
        // negative: -90 gives -2 + 8 = 6, and 90 gives 10 % 8 = 2.
        const int turn = static_cast<int>(std::lround(std::remainder(bearing, 360.0f) / 45 + 8)) % 8;
        from->sprite = fromSprites + std::to_string(turn);
    }
    Show(from->gameObject(), true);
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
            // One mark replaces the other, so a head shot soon after a body shot never shows both.
            Show(hitMark, !head);
            Show(headMark, head);
            markUntil_ = now + markSeconds;
        }
    }
    // -1 means no mark is up. A shot that hits no body part leaves an earlier mark to run out its
    // time.
    if (markUntil_ >= 0 && now >= markUntil_) {
        Show(hitMark, false);
        Show(headMark, false);
        markUntil_ = -1;
    }

    showFrom(now);
    kit::Player* p = player.get();
    Image* edge = hurtEdge.get();
    if (!p || !edge) return;
    const float age = p->lastHurtTime() >= 0 ? static_cast<float>(now - p->lastHurtTime()) : hurtSeconds;
    // A hit whose shooter the mark shows flushes the edge less, so that the mark stands out.
    const float share = p->lastHurtFrom() && hurtFrom ? fromEdgeShare : 1;
    // With the defaults and a known shooter, the flush starts at 0.45 * 0.85 = 0.3825 and is half
    // that after 0.3 seconds.
    const float alpha = hurtSeconds > 0 ? share * hurtAlpha * std::clamp(1 - age / hurtSeconds, 0.0f, 1.0f) : 0;
    edge->color.a = alpha;
    Show(edge->gameObject(), alpha > 0);
}

}  // namespace drev::game

DREV_REGISTER_TYPE(drev::game::CombatHud);
