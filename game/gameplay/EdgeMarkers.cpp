#include "game/gameplay/EdgeMarkers.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/TypeImpl.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/ui/Layout.h"
#include "game/gameplay/BombCharge.h"
#include "game/gameplay/Objective.h"
#include "kit/Enemy.h"

namespace drev::game {

namespace {
constexpr float kChest = 1.2f;      // where on a soldier an arrow points, above his feet
constexpr float kGoalRaise = 1.5f;  // the diamond floats over the goal's top
constexpr float kPi = std::numbers::pi_v<float>;
}  // namespace

void EdgeMarkers::Describe(TypeBuilder<EdgeMarkers>& t) {
    t.field("area", &EdgeMarkers::area)
        .field("arrows", &EdgeMarkers::arrows)
        .field("goalMarker", &EdgeMarkers::goalMarker)
        .field("inset", &EdgeMarkers::inset)
        .field("size", &EdgeMarkers::size)
        .readOnly("enemiesMarked", &EdgeMarkers::enemiesMarked_)
        .readOnly("goalInView", &EdgeMarkers::goalInView_);
}

std::string EdgeMarkers::ArrowSprite(float dx, float dy) {
    float turns = std::atan2(dy, dx) / (2 * kPi);
    if (turns < 0) turns += 1;
    const int k = static_cast<int>(std::lround(turns * kDirections)) % kDirections;
    return "edge_arrow_" + std::to_string(k);
}

bool EdgeMarkers::Place(Image& image, Vec3 at, bool markInView) {
    Ref<Camera> camera = Camera::main();
    GameObject* hud = area.get();
    auto rt = image.GetComponent<RectTransform>();
    if (!camera || !hud || !rt) return true;
    const Screen& screen = CurrentWorld().screen();
    const ui::Frame frame = ui::FrameOf(*hud, screen);
    if (frame.scale <= 0 || frame.placed.width <= 0 || frame.placed.height <= 0) return true;
    const Vec3 s = camera->WorldToScreenPoint(at);
    const float pcx = frame.placed.x + frame.placed.width / 2, pcy = frame.placed.y + frame.placed.height / 2;
    // In the area's reference units, from its centre.
    float dx = (s.x - pcx) / frame.scale, dy = (s.y - pcy) / frame.scale;
    const float hx = frame.placed.width / (2 * frame.scale), hy = frame.placed.height / (2 * frame.scale);
    const bool inView = s.z > 0 && std::fabs(dx) <= hx && std::fabs(dy) <= hy;
    const float cx = frame.design.x + frame.design.width / 2, cy = frame.design.y + frame.design.height / 2;
    if (inView) {
        // Its lower tip just over the point, clear of what it marks (and of the crosshair, for a goal ahead).
        if (markInView) rt->rect = {cx + dx - size / 2, cy + dy + size / 4, size, size};
        return true;
    }
    // Behind the camera the projection turns over: the way to it is the other way.
    if (s.z <= 0) dx = -dx, dy = -dy;
    if (std::fabs(dx) < 1e-3f && std::fabs(dy) < 1e-3f) dy = -1;
    const float ex = std::max(hx - inset, 1.0f), ey = std::max(hy - inset, 1.0f);
    const float t = std::min(std::fabs(dx) > 1e-6f ? ex / std::fabs(dx) : 1e9f,
                             std::fabs(dy) > 1e-6f ? ey / std::fabs(dy) : 1e9f);
    rt->rect = {cx + dx * t - size / 2, cy + dy * t - size / 2, size, size};
    image.sprite = ArrowSprite(dx, dy);
    return false;
}

void EdgeMarkers::LateUpdate() {
    std::size_t used = 0;
    found_.clear();
    CurrentWorld().AllOfType(TypeOf<kit::Enemy>(), found_);
    for (Component* c : found_) {
        auto* enemy = static_cast<kit::Enemy*>(c);
        if (enemy->dead() || used >= arrows.size()) continue;
        Image* arrow = arrows[used].get();
        if (!arrow) continue;
        // Only those out of sight take an arrow: one in view is there to be seen.
        if (Place(*arrow, enemy->transform().position() + Vec3::up() * kChest, false)) continue;
        arrow->gameObject()->SetActive(true);
        ++used;
    }
    enemiesMarked_ = static_cast<int>(used);
    for (std::size_t k = used; k < arrows.size(); ++k)
        if (arrows[k]) arrows[k]->gameObject()->SetActive(false);

    // The goal: the charge while it lies, then where it goes; else the objective.
    GameObject* goal = nullptr;
    found_.clear();
    CurrentWorld().AllOfType(TypeOf<BombCharge>(), found_);
    for (Component* c : found_)
        if (!static_cast<BombCharge*>(c)->isCarried()) goal = &c->object();
    found_.clear();
    if (!goal) CurrentWorld().AllOfType(TypeOf<Objective>(), found_);
    for (Component* c : found_)
        if (!static_cast<Objective*>(c)->reached) goal = &c->object();
    Image* marker = goalMarker.get();
    goalInView_ = false;
    if (!marker) return;
    if (!goal) {
        marker->gameObject()->SetActive(false);
        return;
    }
    goalInView_ = Place(*marker, goal->transform.position() + Vec3::up() * kGoalRaise, true);
    if (goalInView_) marker->sprite = "goal_diamond";
    marker->gameObject()->SetActive(true);
}

}  // namespace drev::game

DREV_REGISTER_TYPE(drev::game::EdgeMarkers);
