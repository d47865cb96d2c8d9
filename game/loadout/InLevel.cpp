/*
 * Holds small level behaviours driven by triggers and physics steps. A health pickup finds the
 * player through the main camera, heals on contact and otherwise removes itself when its timer
 * ends. GateSensor and MoveCharacter work as a pair: the sensor raises a flag once, and the slide
 * moves on each physics step until it has covered its distance and lowers the flag. PlayerFollower
 * measures its distance to the target on each physics step and either stands or walks. Ponit
 * merely resets a flag.
 */
#include "game/loadout/InLevel.h"

#include <cstdio>
#include <cstdlib>

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/TypeImpl.h"
#include "game/shared/SceneValues.h"
#include "kit/CameraController.h"
#include "kit/Player.h"

namespace drev::game {

namespace {

// The shortest text that reads back as the same float. By printf rather than to_chars: the browser build's
// libc++ has no floating-point to_chars.
std::string FloatText(float f) {
    // The longest result, a sign, nine digits, a point and an exponent, fits well within 32
    // characters.
    char buf[32];
    // Nine significant digits are enough to restore any finite float, so the loop needs no further
    // fallback. For 12.5, one digit gives 1e+01 and two give 12, neither of which reads back as
    // 12.5; three give 12.5 and the loop stops.
    for (int digits = 1; digits <= 9; ++digits) {
        std::snprintf(buf, sizeof buf, "%.*g", digits, static_cast<double>(f));
        if (std::strtof(buf, nullptr) == f) break;
    }
    return buf;
}

}  // namespace

// ---- NewPickupsScript -----------------------------------------------------------------------------------

void NewPickupsScript::Describe(TypeBuilder<NewPickupsScript>& t) {
    t.field("PlayerTag", &NewPickupsScript::PlayerTag)
        .field("HealthAmount", &NewPickupsScript::HealthAmount)
        .field("StayTime", &NewPickupsScript::StayTime)
        .field("FPSComponent", &NewPickupsScript::FPSComponent);
}

void NewPickupsScript::Start() {
    Ref<Camera> cam = Camera::main();
    auto controller = cam ? cam->GetComponent<kit::CameraController>() : nullptr;
    // Replaces the reference set in the scene only when the camera leads to a player object;
    // otherwise the scene's value stays in use.
    if (controller && controller->playerObj) FPSComponent = controller->playerObj->GetComponent<kit::Player>();
    if (!FPSComponent) LogMissing(*this, "FPSComponent (the main camera's player)");
    StartCoroutine(DestroyObject());
}

Routine NewPickupsScript::DestroyObject() {
    WaitForSeconds stay{StayTime};
    co_await stay;
    Destroy(gameObject());
}

void NewPickupsScript::OnTriggerEnter(Ref<Collider> other) {
    if (!other || other->tag() != PlayerTag) return;
    kit::Player* player = FPSComponent.get();
    if (!player) return;
    // Tested before the sound and the healing, so a player at full health neither hears nor uses
    // up the pickup.
    if (player->hitPoints >= player->maxHitPoints) return;
    if (auto sound = GetComponent<AudioSource>()) sound->Play();
    player->Heal(HealthAmount, false);
    Destroy(gameObject());
}

// ---- MoveCharacter --------------------------------------------------------------------------------------

void MoveCharacter::Describe(TypeBuilder<MoveCharacter>& t) {
    t.field("DistancetoMove", &MoveCharacter::DistancetoMove)
        .field("speed", &MoveCharacter::speed)
        .field("StartMovingRight", &MoveCharacter::StartMovingRight)
        .field("StartMovingLeft", &MoveCharacter::StartMovingLeft)
        .field("InitialPosition", &MoveCharacter::InitialPosition);
}

// The distance of the first slide is measured from here, so a value set in the scene is
// overwritten.
void MoveCharacter::Start() { InitialPosition = transform().position(); }

// Progress is the straight-line distance from InitialPosition, not a count of steps. With distance
// 15 and speed 1 the slide ends on step 15; with speed 4 it passes 4, 8 and 12 and ends at 16,
// since the last step is not shortened.
void MoveCharacter::FixedUpdate() {
    Transform& t = transform();
    if (StartMovingRight) t.SetPosition(t.position() + t.right() * speed);
    if (StartMovingLeft) t.SetPosition(t.position() - t.right() * speed);
    // A slide of whole steps along a turned axis falls short of its distance by rounding alone.
    constexpr float kRounding = 1e-4f;
    // Without the tolerance, a sum such as 14.99999 would count as unfinished and cost one more
    // full step.
    if (Vec3::Distance(t.position(), InitialPosition) >= DistancetoMove - kRounding) {
        StartMovingRight = false;
        StartMovingLeft = false;
        // The end point becomes the new start, so a later slide covers the full distance again.
        InitialPosition = t.position();
    }
}

// ---- GateSensor -----------------------------------------------------------------------------------------

void GateSensor::Describe(TypeBuilder<GateSensor>& t) {
    t.field("PlayerTag", &GateSensor::PlayerTag)
        .field("gate", &GateSensor::gate)
        .readOnly("opened", &GateSensor::opened);
}

void GateSensor::OnTriggerEnter(Ref<Collider> other) {
    // The opened flag stops a second entry from starting another slide, which would push the gate
    // a further DistancetoMove.
    if (opened || !other || other->tag() != PlayerTag) return;
    MoveCharacter* slide = gate.get();
    if (!slide) {
        LogMissing(*this, "gate");
        return;
    }
    // Set only after the gate is found, so a sensor with no gate logs on each entry and stays
    // unopened.
    opened = true;
    slide->StartMovingLeft = true;
}

// ---- PlayerFollower -------------------------------------------------------------------------------------

void PlayerFollower::Describe(TypeBuilder<PlayerFollower>& t) {
    t.field("controller", &PlayerFollower::controller)
        .readOnly("moveDirection", &PlayerFollower::moveDirection)
        .field("maxForwardSpeed", &PlayerFollower::maxForwardSpeed)
        .field("gravity", &PlayerFollower::gravity)
        .field("Idle", &PlayerFollower::Idle)
        .field("Walk", &PlayerFollower::Walk)
        .field("targetPlayer", &PlayerFollower::targetPlayer)
        .field("followRange", &PlayerFollower::followRange)
        .readOnly("isNear", &PlayerFollower::isNear);
}

void PlayerFollower::Start() {
    controller = GetComponent<CharacterController>();
    if (!controller) LogMissing(*this, "controller");
    animation_ = GetComponent<Animation>();
    PlayClip(Idle, WrapMode::Loop);
}

void PlayerFollower::PlayClip(const std::string& clip, WrapMode mode) {
    Animation* anim = animation_.get();
    if (!anim) return;  // a follower without clips still walks
    anim->clip = clip;
    anim->wrapMode = mode;
    anim->Play();
}

void PlayerFollower::FixedUpdate() {
    GameObject* target = targetPlayer.get();
    if (!target) {
        // This runs on every physics step, so the warning is limited to one.
        if (!warned_) LogMissing(*this, "targetPlayer");
        warned_ = true;
        return;
    }
    const Vec3 player = target->transform.position();
    const float d = Vec3::Distance(player, transform().position());
    Log::Write("Distance: " + FloatText(d));
    // With the default range of 20, a follower at 25 stands, at 12 it walks, and at 3 it stands
    // and becomes near. At 4 it still walks if it has not been near yet.
    if (d > static_cast<float>(followRange) || d <= kStopDistance || isNear) Stand(d);
    else WalkTowards(player);
}

// Being called does not by itself mean the player is close: beyond 5 units it returns without
// touching isNear or the clip, as when the player is out of range.
void PlayerFollower::Stand(float distance) {
    if (distance > kNearDistance) return;
    isNear = true;
    PlayClip(Idle, WrapMode::Once);
}

void PlayerFollower::WalkTowards(const Vec3& player) {
    Transform& t = transform();
    const float dt = Time::deltaTime();
    Vec3 look = player - t.position();
    // Dropping the height difference keeps the character upright when the player is higher or
    // lower.
    look.y = 0;
    // Turns by a share of the remaining angle: with dt at 0.02 the share is 10 * 0.02 = 0.2, a
    // fifth per step. The turn comes before the direction is taken below, so the step follows the
    // new facing.
    t.SetRotation(Quat::Slerp(t.rotation(), Quat::LookRotation(look), kTurnRate * dt));
    Log::Write("InSide Outer IF");
    CharacterController* cc = controller.get();
    if (!cc) return;
    // The velocity is renewed only on the ground, which also discards built-up falling speed. In
    // the air the last horizontal velocity is kept and gravity adds to the fall, 20 * 0.02 = 0.4
    // per step at the defaults.
    if (cc->isGrounded()) {
        Log::Write("Inside Inner IF");
        moveDirection = t.TransformDirection({0, 0, 10}) * maxForwardSpeed;
    }
    moveDirection.y -= gravity * dt;
    cc->Move(moveDirection * dt);
    PlayClip(Walk, WrapMode::Once);
}

// ---- Ponit ----------------------------------------------------------------------------------------------

void Ponit::Describe(TypeBuilder<Ponit>& t) { t.field("Assigned", &Ponit::Assigned); }

// Overrides whatever value the scene stored for Assigned.
void Ponit::Start() { Assigned = false; }

}  // namespace drev::game

DREV_REGISTER_TYPE(drev::game::NewPickupsScript);
DREV_REGISTER_TYPE(drev::game::MoveCharacter);
DREV_REGISTER_TYPE(drev::game::GateSensor);
DREV_REGISTER_TYPE(drev::game::PlayerFollower);
DREV_REGISTER_TYPE(drev::game::Ponit);
