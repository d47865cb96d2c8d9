/*
 * Turns the shots of the weapon in hand into short-lived spheres at the points they struck.
 * LateUpdate asks the weapon whether it fired this frame and what it hit, MarkKindOf picks a kind
 * from the struck object, and Leave dresses a pooled sphere to match. Update then resizes and
 * fades that sphere until its time is up and switches it off; an inactive sphere is what freeMark
 * hands out first.
 */
#include "game/gameplay/HitMarks.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/core/TypeImpl.h"
#include "engine/render/Shape.h"
#include "kit/Enemy.h"
#include "kit/Weapons.h"

namespace drev::game {

namespace {

struct MarkLook {
    Color color;
    float startSize, endSize;  // across the mark's life
    // A factor on HitMarks::lifetime: with the default 0.5 s, sparks at 0.5 show for 0.25 s and
    // flesh at 0.8 for 0.4 s.
    float life;                // share of the lifetime it shows
    bool glow;
};

MarkLook LookOf(MarkKind kind) {
    switch (kind) {
        case MarkKind::Dust: return {{0.48f, 0.42f, 0.33f, 0.85f}, 0.15f, 0.5f, 1, false};
        case MarkKind::Sparks: return {{1, 0.82f, 0.35f, 1}, 0.16f, 0.04f, 0.5f, true};
        case MarkKind::Flesh: return {{0.72f, 0.04f, 0.04f, 0.9f}, 0.12f, 0.35f, 0.8f, false};
    }
    return {};
}

bool MetalLook(const GameObject& o) {
    auto shape = o.GetComponent<Shape>();
    return shape && (shape->material == "metal" || shape->material == "gunmetal");
}

}  // namespace

MarkKind MarkKindOf(const GameObject& hit) {
    // Flesh is tested first, so a body part drawn in metal still bleeds.
    if (hit.tag() == "Flesh" || hit.GetComponent<kit::BodyPart>()) return MarkKind::Flesh;
    if (hit.tag() == "Metal" || MetalLook(hit)) return MarkKind::Sparks;
    // A collider whose look sits on a child ("Look", as the kit's parts draw).
    if (auto look = hit.FindChild("Look"); look && MetalLook(*look)) return MarkKind::Sparks;
    return MarkKind::Dust;
}

void HitMarks::Describe(TypeBuilder<HitMarks>& t) {
    t.field("weapons", &HitMarks::weapons)
        .field("capacity", &HitMarks::capacity)
        .field("lifetime", &HitMarks::lifetime)
        .property("showing", &HitMarks::showing)
        .property("made", &HitMarks::made)
        .property("lastKind", &HitMarks::lastKind)
        .property("lastPoint", &HitMarks::lastPoint);
}

int HitMarks::showing() const {
    return static_cast<int>(
        std::count_if(marks_.begin(), marks_.end(), [](const Mark& m) { return m.object && m.object->activeSelf(); }));
}

// Reuses an inactive mark before making a new one, and searches marks beyond a capacity that was
// lowered meanwhile. The pointer leads into marks_, so it holds only until the next push_back.
HitMarks::Mark* HitMarks::freeMark() {
    for (Mark& m : marks_)
        if (m.object && !m.object->activeSelf()) return &m;
    // At least one mark can be made, even with a capacity of 0 or less.
    if (static_cast<int>(marks_.size()) < std::max(capacity, 1)) {
        Mark m;
        m.object = GameObject::Create("Mark" + std::to_string(marks_.size() + 1), gameObject());
        m.object->AddComponent<Shape>()->kind = ShapeKind::Sphere;
        marks_.push_back(m);
        return &marks_.back();
    }
    // All showing: the oldest goes first.
    auto oldest = std::min_element(marks_.begin(), marks_.end(),
                                   [](const Mark& a, const Mark& b) { return a.bornAt < b.bornAt; });
    return oldest != marks_.end() && oldest->object ? &*oldest : nullptr;
}

void HitMarks::Leave(MarkKind kind, Vec3 point, Vec3 normal) {
    Mark* m = freeMark();
    if (!m) return;
    m->kind = kind;
    m->bornAt = Time::time();
    // Just off the surface, so that it is not half buried in it.
    m->object->transform.SetPosition(point + normal.normalized() * 0.04f);
    const MarkLook look = LookOf(kind);
    m->object->transform.SetLocalScale(Vec3::one() * look.startSize);
    auto shape = m->object->GetComponent<Shape>();
    shape->color = look.color;
    shape->glow = look.glow;
    m->object->SetActive(true);
    lastKind_ = kind;
    lastPoint_ = point;
}

void HitMarks::Update() {
    const double now = Time::time();
    for (Mark& m : marks_) {
        if (!m.object || !m.object->activeSelf()) continue;
        const MarkLook look = LookOf(m.kind);
        // The floor keeps the division below from a zero or negative life when lifetime is set to
        // 0 or less.
        const float life = std::max(lifetime * look.life, 1e-3f);
        const float age = static_cast<float>(now - m.bornAt) / life;
        if (age >= 1) {
            m.object->SetActive(false);
            continue;
        }
        // Dust halfway through its life measures 0.15 + 0.35 * 0.5 = 0.325. Its alpha is then 0.85
        // * (1 - 0.25), about 0.64: the squared age fades it slowly at first and fast at the end.
        m.object->transform.SetLocalScale(Vec3::one() * (look.startSize + (look.endSize - look.startSize) * age));
        auto shape = m.object->GetComponent<Shape>();
        shape->color.a = look.color.a * (1 - age * age);
    }
}

void HitMarks::LateUpdate() {
    kit::WeaponManager* manager = weapons.get();
    kit::Weapon* weapon = manager ? manager->current() : nullptr;
    if (!weapon || !weapon->firedThisFrame()) return;
    GameObject* hit = weapon->lastHit().get();
    if (!hit) return;  // into the sky
    Leave(MarkKindOf(*hit), weapon->lastHitPoint(), weapon->lastHitNormal());
}

}  // namespace drev::game

DREV_REGISTER_TYPE(drev::game::HitMarks);
