/*
 * Drives the player and shares out the enemies' sight rays. Update calls the game's hook, turns
 * look input into yaw and pitch, moves the CharacterController by a velocity kept between frames,
 * then lets the SightRoster look for the player where he now stands. Teleport, Walk and StartFall
 * change position or the same movement state outside that path. Damage and healing change the hit
 * points, and a player who is no longer alive gets no input.
 */
#include "kit/Player.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/TypeImpl.h"
#include "kit/CameraController.h"
#include "kit/Enemy.h"
#include "kit/Hooks.h"

namespace drev::kit {

// ---- sight --------------------------------------------------------------------------------------------

void SightRoster::Add(Enemy& enemy) {
    for (auto& e : enemies_)
        if (e.get() == &enemy) return;
    enemies_.emplace_back(&enemy);
}

// Takes the enemies in turn, with next_ kept between frames so that a small budget still gets
// round to them. With 2 rays and five enemies needing one each, this frame serves 0 and 1 and the
// next starts at 2. The budget is checked before LookFor, which may cast several rays, so the last
// enemy served can exceed it.
void SightRoster::Run(const Player& player, int rays) {
    lastRays_ = 0;
    Vec3 target = player.BodyCentre();
    for (std::size_t visited = 0; visited < enemies_.size();) {
        if (next_ >= enemies_.size()) next_ = 0;
        Enemy* enemy = enemies_[next_].get();
        if (!enemy) {  // destroyed: its slot goes to the last one
            std::swap(enemies_[next_], enemies_.back());
            enemies_.pop_back();
            // next_ stays put so that the enemy swapped into this slot gets its turn; the shorter
            // list still ends the loop.
            continue;
        }
        if (enemy->NeedsSightRay(target)) {
            if (lastRays_ >= rays) return;  // its turn comes first next frame
            lastRays_ += enemy->LookFor(player, target);
        }
        ++next_;
        ++visited;
    }
}

// ---- player -------------------------------------------------------------------------------------------

void Player::Describe(TypeBuilder<Player>& t) {
    t.field("hitPoints", &Player::hitPoints)
        .field("maxHitPoints", &PlayerDef::maxHitPoints)
        .field("HealthBar", &Player::HealthBar)
        .field("crosshairSize", &Player::crosshairSize)
        .field("reticleColor", &Player::reticleColor)
        .field("cameraObject", &Player::cameraObject)
        .field("input", &Player::input)
        .field("walkSpeed", &PlayerDef::walkSpeed)
        .field("airControl", &PlayerDef::airControl)
        .field("jumpSpeed", &PlayerDef::jumpSpeed)
        .field("gravity", &PlayerDef::gravity)
        .field("lookSpeed", &PlayerDef::lookSpeed)
        .field("minPitch", &PlayerDef::minPitch)
        .field("maxPitch", &PlayerDef::maxPitch)
        .field("eyeHeight", &PlayerDef::eyeHeight)
        .field("sightRaysPerFrame", &PlayerDef::sightRaysPerFrame)
        .readOnly("jumping", &Player::jumping_)
        .readOnly("grounded", &Player::grounded_)
        .readOnly("yaw", &Player::yaw_)
        .readOnly("pitch", &Player::pitch_)
        .readOnly("travelled", &Player::travelled_)
        .readOnly("hurts", &Player::hurts_)
        .op("Heal", &Player::Heal)
        .op("ApplyDamage", &Player::ApplyDamage)
        .op("ApplyDamageFrom", &Player::ApplyDamageFrom)
        .op("Jump", &Player::Jump)
        .op("SetLook", &Player::SetLook);
}

namespace {
// Brings an angle from 0..360 to -180..180, so that a camera pitch read as 350 becomes -10 and
// fits the pitch limits.
float SignedAngle(float deg) { return deg > 180 ? deg - 360 : deg; }
}  // namespace

void Player::Awake() {
    controller_ = GetComponent<CharacterController>();
    if (!input) input = GetComponent<PlayerInput>();
    yaw_ = transform().rotation().eulerAngles().y;
}

void Player::Start() {
    findCamera();
    if (cameraObject) pitch_ = SignedAngle(cameraObject->transform.rotation().eulerAngles().x);
    if (!controller_) Log::Write("Player on " + name() + " has no CharacterController: it stands still");
}

// A camera set beforehand wins, then one below the player, then one whose controller follows this
// player, then the main camera. If there is none, cameraObject stays empty and EyePosition falls
// back on eyeHeight.
void Player::findCamera() {
    if (cameraObject) return;
    if (auto cam = object().GetComponentInChildren<Camera>(true)) {
        cameraObject = cam->gameObject();
        return;
    }
    for (auto& controller : FindObjectsOfType<CameraController>())
        if (controller->playerObj.get() == &object()) {
            cameraObject = controller->gameObject();
            return;
        }
    if (auto cam = Camera::main()) cameraObject = cam->gameObject();
}

void Player::Update() {
    CallHook("OnPlayerUpdateStart", [this](KitHooks& h) { h.OnPlayerUpdateStart(*this); });
    const float dt = Time::deltaTime();
    if (dt <= 0) return;  // game time stands still: nobody moves or looks
    // Without input the player is still moved, so one who dies in the air goes on falling.
    PlayerInput* in = alive() ? input.get() : nullptr;
    if (in) {
        Vec2 look = in->TakeLook();
        if (look.x != 0 || look.y != 0) SetLook(yaw_ + look.x * lookSpeed, pitch_ - look.y * lookSpeed);
    }
    move(dt, in);
    sight_.Run(*this, sightRaysPerFrame);
}

void Player::move(float dt, PlayerInput* in) {
    CharacterController* cc = controller_.get();
    if (!cc) return;
    Vec2 stick = in ? in->Move() : Vec2{};
    bool jump = alive() && (jumpQueued_ || (in && in->TakeJump()));
    // Cleared even when no jump follows, so a jump queued in the air is not saved for the landing.
    jumpQueued_ = false;

    // Yaw alone: looking up or down must not tilt or slow the walk.
    Quat facing = Quat::Euler(0, yaw_, 0);
    Vec3 wish = (facing * Vec3::right() * stick.x + facing * Vec3::forward() * stick.y) * walkSpeed;
    if (grounded_) {
        velocity_.x = wish.x;
        velocity_.z = wish.z;
        if (jump) {
            velocity_.y = jumpSpeed;
            jumping_ = true;
        }
    } else {
        // In the air, velocity closes only part of the gap to the wish: airControl 2 and dt 0.05
        // give 0.1, so from 0 towards 6 it gains 0.6. The cap at 1 stops a long frame from
        // overshooting.
        float k = std::min(1.0f, airControl * dt);
        velocity_.x += (wish.x - velocity_.x) * k;
        velocity_.z += (wish.z - velocity_.z) * k;
    }
    velocity_.y -= gravity * dt;
    const Vec3 before = transform().position();
    cc->Move(velocity_ * dt);
    // Measured from the actual move, so pushing against a wall adds no distance and no footsteps.
    const Vec3 moved = transform().position() - before;
    const float walked = std::sqrt(moved.x * moved.x + moved.z * moved.z);
    travelled_ += walked;
    grounded_ = cc->isGrounded();
    footsteps_.Walked(object(), walked, grounded_);
    // A rising player may still count as grounded on the frame he takes off; the velocity test
    // keeps that from cancelling the jump. Resetting the fall speed stops gravity from piling up
    // while he stands.
    if (grounded_ && velocity_.y <= 0) {
        jumping_ = false;
        velocity_.y = -stickToGround;
    }
}

void Player::SetLook(float yawDeg, float pitchDeg) {
    // fmod keeps the sign, so -30 needs the extra turn to become 330, while 370 becomes 10
    // directly.
    yaw_ = std::fmod(yawDeg, 360.0f);
    if (yaw_ < 0) yaw_ += 360;
    pitch_ = std::clamp(pitchDeg, minPitch, maxPitch);
    // The body only turns, so it stays upright; the camera is given both angles because it need
    // not be a child of the player.
    transform().SetRotation(Quat::Euler(0, yaw_, 0));
    if (cameraObject) cameraObject->transform.SetRotation(Quat::Euler(pitch_, yaw_, 0));
}

// Below 1 hit point healing does nothing, so it cannot bring back the dead. The result is capped:
// 90 plus 25 with a maximum of 100 gives 100.
void Player::Heal(float amount, bool /*hungerThirst*/) {
    if (hitPoints < 1 || !(amount > 0) || hitPoints >= maxHitPoints) return;
    hitPoints = std::min(hitPoints + amount, maxHitPoints);
}

void Player::hurt(float amount, std::optional<Vec3> from) {
    if (!(amount > 0) || !alive()) return;
    hitPoints = std::max(0.0f, hitPoints - amount);
    ++hurts_;
    lastHurtAt_ = Time::time();
    // The full amount of the hit, not what it took off: 25 against 10 hit points left records 25.
    lastHurtAmount_ = amount;
    lastHurtFrom_ = from;
}

void Player::Jump() { jumpQueued_ = true; }

void Player::Teleport(const Vec3& feet) {
    transform().SetPosition(feet);
    // Speed from before the jump in place must not carry on at the new one.
    velocity_ = {};
    jumping_ = false;
    grounded_ = false;
    if (auto* cc = controller_.get()) {
        cc->Move({});  // finds the ground under the new place
        grounded_ = cc->isGrounded();
    }
}

// Moves by the displacement directly, leaving velocity_, the distance travelled and the footsteps
// untouched.
void Player::Walk(const Vec3& displacement) {
    if (auto* cc = controller_.get()) {
        cc->Move(displacement);
        grounded_ = cc->isGrounded();
        if (grounded_) jumping_ = false;
    } else {
        transform().Translate(displacement);
    }
}

void Player::StartFall() {
    jumping_ = true;
    grounded_ = false;
    // Cuts off a rise but keeps a fall already under way: 5 becomes 0, -3 stays -3. Sideways speed
    // is kept.
    velocity_.y = std::min(velocity_.y, 0.0f);
}

Vec3 Player::EyePosition() const {
    if (auto* cam = cameraObject.get()) return cam->transform.position();
    return transform().position() + Vec3::up() * eyeHeight;
}

Vec3 Player::BodyCentre() const {
    if (auto* cc = controller_.get()) return transform().position() + cc->center;
    return transform().position() + Vec3::up() * (eyeHeight / 2);
}

}  // namespace drev::kit

DREV_REGISTER_TYPE(drev::kit::Player);
