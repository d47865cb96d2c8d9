#include "kit/ViewModel.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string_view>

#include "engine/core/Time.h"
#include "engine/core/TypeImpl.h"
#include "engine/render/Shape.h"
#include "kit/Player.h"
#include "kit/Weapons.h"

namespace drev::kit {

namespace {
constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kKickSeconds = 0.045f;  // the kick falls to a third in this time
constexpr float kStride = 1.4f;         // units walked per bob

// The first object of that name below `o`, at any depth.
GameObject* Below(const GameObject& o, std::string_view name) {
    for (const auto& child : o.children()) {
        if (child->name() == name) return child.get();
        if (GameObject* found = Below(*child, name)) return found;
    }
    return nullptr;
}
}  // namespace

float Kick(float sinceShot) {
    if (!(sinceShot >= 0)) return 0;
    const float k = std::exp(-sinceShot / kKickSeconds);
    return k < 0.01f ? 0 : k;
}

ViewPose PoseAt(const ViewState& s) {
    ViewPose p;
    const auto t = static_cast<float>(std::fmod(s.time, 1000.0));
    // Breathing: slow, and a little less while walking, where the bob takes over.
    const float idle = 1 - 0.6f * std::clamp(s.walking, 0.0f, 1.0f);
    p.offset.x += 0.004f * idle * std::sin(t * 1.1f);
    p.offset.y += 0.003f * idle * std::sin(t * 2.2f);
    p.turn.y += 0.6f * idle * std::sin(t * 0.7f);
    // A step each stride: side to side once, up and down twice.
    const float phase = s.walked / kStride * 2 * kPi;
    const float w = std::clamp(s.walking, 0.0f, 1.0f);
    p.offset.x += 0.014f * w * std::sin(phase);
    p.offset.y -= 0.012f * w * std::fabs(std::cos(phase));
    p.turn.z += 1.5f * w * std::sin(phase);
    // The shot: back into the shoulder and the muzzle up.
    const float kick = Kick(s.sinceShot);
    p.offset.z -= 0.06f * kick;
    p.offset.y += 0.01f * kick;
    p.turn.x -= 7 * kick;
    // A reload: down, rolled over and tipped towards the player, and back up.
    const float r = std::sin(kPi * std::clamp(s.reload, 0.0f, 1.0f));
    p.offset.y -= 0.09f * r;
    p.turn.x += 18 * r;
    p.turn.z += 30 * r;
    // A switch: out of view below the frame and back.
    const float l = std::clamp(s.lowered, 0.0f, 1.0f);
    p.offset.y -= 0.32f * l;
    p.turn.x += 35 * l;
    return p;
}

void ViewModel::Describe(TypeBuilder<ViewModel>& t) {
    t.field("weapons", &ViewModel::weapons)
        .field("player", &ViewModel::player)
        .field("models", &ViewModel::models)
        .field("flash", &ViewModel::flash)
        .field("rest", &ViewModel::rest)
        .property("shown", &ViewModel::shown)
        .property("flashing", &ViewModel::flashing);
}

bool ViewModel::flashing() const { return flash && flash->activeSelf(); }

void ViewModel::Awake() {
    if (!flash) {
        // Two crossed glowing blades and a core: reads as a flash from any side.
        flash = GameObject::Create("MuzzleFlash", gameObject());
        auto core = GameObject::Create("Core", flash);
        core->transform.SetLocalScale({0.05f, 0.05f, 0.07f});
        auto shape = core->AddComponent<Shape>();
        shape->kind = ShapeKind::Sphere;
        shape->color = {1, 0.95f, 0.7f, 1};
        shape->glow = true;
        for (float roll : {45.0f, -45.0f}) {
            auto blade = GameObject::Create("Blade", flash);
            blade->transform.SetLocalRotation(Quat::Euler(0, 0, roll));
            blade->transform.SetLocalScale({0.11f, 0.018f, 0.04f});
            auto b = blade->AddComponent<Shape>();
            b->color = {1, 0.7f, 0.25f, 1};
            b->glow = true;
        }
    }
    flash->SetActive(false);
}

void ViewModel::show(int position) {
    if (position == shown_ && shownOnce_) return;
    // The models not in hand wait on a rack outside the player's tree: the player moves every frame, and what
    // rides on it is walked by each physics step.
    if (!rack_) {
        rack_ = GameObject::Create(name() + "Rack");
        rack_->SetActive(false);
    }
    for (std::size_t i = 0; i < models.size(); ++i) {
        GameObject* m = models[i].get();
        if (!m) continue;
        const bool inHand = static_cast<int>(i) == position;
        if (m->activeSelf() != inHand) m->SetActive(inHand);
        GameObject* holder = inHand ? &object() : rack_.get();
        if (m->parent().get() != holder) m->SetParent(Ref<GameObject>(holder));
    }
    shown_ = position;
    shownOnce_ = true;
}

void ViewModel::OnDestroy() {
    if (rack_) Destroy(rack_);
}

void ViewModel::LateUpdate() {
    WeaponManager* manager = weapons.get();
    Weapon* weapon = manager ? manager->current() : nullptr;
    show(weapon ? manager->currentWeapon() : -1);

    ViewState state;
    state.time = Time::time();
    if (Player* p = player.get()) {
        state.walked = p->travelled();
        // How fast the player walked this frame, eased, so that one still frame does not stop the bob.
        const float dt = Time::deltaTime();
        if (dt > 0) {
            const float speed = walkedKnown_ ? (p->travelled() - walkedBefore_) / dt : 0;
            const float target = p->walkSpeed > 0 ? std::clamp(speed / p->walkSpeed, 0.0f, 1.0f) : 0;
            walking_ += (target - walking_) * std::min(1.0f, dt * 10);
        }
        walkedBefore_ = p->travelled();
        walkedKnown_ = true;
        state.walking = walking_;
    }
    if (weapon) {
        if (weapon->lastShotTime() >= 0) state.sinceShot = static_cast<float>(state.time - weapon->lastShotTime());
        state.reload = weapon->reloadProgress();
    }
    if (manager) state.lowered = manager->switchLowered();
    pose_ = PoseAt(state);
    transform().SetLocalPosition(rest + pose_.offset);
    transform().SetLocalRotation(Quat::Euler(pose_.turn.x, pose_.turn.y, pose_.turn.z));

    GameObject* model = shown_ >= 0 && shown_ < static_cast<int>(models.size())
                            ? models[static_cast<std::size_t>(shown_)].get()
                            : nullptr;
    if (model && weapon && weapon->lastShotTime() >= 0 && state.sinceShot < 0.3f)
        // Turning barrels or a drum keep turning a moment after each shot.
        if (GameObject* spinner = Below(*model, "Spinner")) spinner->transform.RotateLocal(Vec3::right(), 24);
    // The flash shows on the frame of a shot only.
    if (GameObject* f = flash.get()) {
        const bool fired = weapon && weapon->firedThisFrame() && !weapon->melee && model;
        if (fired) {
            const GameObject* muzzle = Below(*model, "Muzzle");
            const GameObject& from = muzzle ? *muzzle : *model;
            // Just past the mouth, so that the barrel hides none of it.
            f->transform.SetPosition(from.transform.position() + transform().forward() * 0.03f);
            // Along the barrel, turned a little each shot so that no two flashes look alike.
            f->transform.SetRotation(transform().rotation() *
                                     Quat::Euler(0, 0, static_cast<float>(weapon->shotsFired() % 8) * 37));
        }
        if (f->activeSelf() != fired) f->SetActive(fired);
    }
}

}  // namespace drev::kit

DREV_REGISTER_TYPE(drev::kit::ViewModel);
