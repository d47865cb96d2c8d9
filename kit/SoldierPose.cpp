/*
 * Animates an enemy's figure from what the enemy is doing. Each LateUpdate reads the enemy into
 * state_, easing stride and aim over time; PoseAt turns that state into angles without touching
 * any object, and write puts them on the transforms. Positions are offsets from the rest positions
 * recorded in Awake, so errors do not build up from frame to frame. Start picks the colours once,
 * and after a death the figure falls, then stays as it lies.
 */
#include "kit/SoldierPose.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/TypeImpl.h"

namespace drev::kit {

namespace {
constexpr float kTau = 2 * std::numbers::pi_v<float>;
constexpr float kDegToRad = std::numbers::pi_v<float> / 180;
constexpr float kRadToDeg = 180 / std::numbers::pi_v<float>;
}  // namespace

namespace {
// Exact comparison works here because Approach lands exactly on its target and a standing enemy
// adds nothing to its cycle.
bool Same(const PoseState& a, const PoseState& b) {
    return a.cycle == b.cycle && a.stride == b.stride && a.aim == b.aim && a.aimPitch == b.aimPitch &&
           a.sinceHit == b.sinceHit && a.sinceDeath == b.sinceDeath;
}
}  // namespace

// Never passes the target: 0.9 moving to 1 by a step of 0.25 gives 1. The step must not be
// negative.
float Approach(float value, float target, float step) {
    if (value < target) return std::min(value + step, target);
    return std::max(value - step, target);
}

bool FlashShown(double now, double lastShot, const PoseDef& d) {
    // A negative time means no shot yet. The equality test below shows the flash in the frame of
    // the shot even when flashTime is 0.
    if (lastShot < 0 || now < lastShot) return false;
    return now == lastShot || now - lastShot < d.flashTime;
}

FigurePose PoseAt(const PoseState& s, const PoseDef& d) {
    FigurePose p;
    if (s.sinceDeath >= 0) {
        // Straight and still, tipping faster as it goes, as a body falls.
        const float u = d.fallTime > 0 ? std::min(s.sinceDeath / d.fallTime, 1.0f) : 1.0f;
        // Squaring starts the fall slowly: halfway through fallTime the body has tipped only 22.5
        // of its 90 degrees. A fallTime of 0 lays it down at once.
        p.fall = 90 * u * u;
        p.armsPitch = d.lowReady + (90 - d.lowReady) * u;  // the rifle comes to lie along the body
        return p;
    }
    const float stride = std::clamp(s.stride, 0.0f, 1.0f);
    const float wave = std::sin(kTau * (s.cycle - std::floor(s.cycle)));
    // The legs mirror each other. With legSwing 30, full stride and a cycle of 0.25 they stand at
    // 30 and -30, and a leg of 0.775 lowers the body by 0.775 * (1 - cos 30), about 0.10.
    const float swing = d.legSwing * stride * wave;
    p.leftLeg = swing;
    p.rightLeg = -swing;
    p.twist = -d.twist * stride * wave;  // the shoulders turn against the hips
    // Lowered by what the swing lifts the foot, so that the feet stay on the ground.
    p.bob = -d.legLength * (1 - std::cos(swing * kDegToRad));

    const float aim = std::clamp(s.aim, 0.0f, 1.0f);
    // A positive arm pitch points the rifle down, so the aim's upward pitch is subtracted. As aim
    // goes from 0 to 1, the low ready angle and the step's bob fade out and the line to the target
    // takes over.
    const float pitch = std::clamp(s.aimPitch, -d.mostAimPitch, d.mostAimPitch);
    // The rifle bobs a little with each step.
    p.armsPitch = d.lowReady * (1 - aim) - pitch * aim + 3 * stride * std::fabs(wave) * (1 - aim);

    if (s.sinceHit >= 0 && s.sinceHit < d.flinchTime) {
        const float kick = std::max(d.flinchKick, 1e-3f);
        // Rises to the full angle over flinchKick, then sinks back until flinchTime. With 0.1 and
        // 0.5 seconds, the flinch is at half both 0.05 and 0.3 seconds after the hit. The small
        // minimums prevent a division by zero.
        const float f = s.sinceHit < kick ? s.sinceHit / kick
                                          : 1 - (s.sinceHit - kick) / std::max(d.flinchTime - kick, 1e-3f);
        p.flinch = d.flinchAngle * std::clamp(f, 0.0f, 1.0f);
    }
    return p;
}

void SoldierPose::Describe(TypeBuilder<SoldierPose>& t) {
    t.field("enemy", &SoldierPose::enemy)
        .field("head", &SoldierPose::head)
        .field("torso", &SoldierPose::torso)
        .field("legs", &SoldierPose::legs)
        .field("face", &SoldierPose::face)
        .field("upper", &SoldierPose::upper)
        .field("arms", &SoldierPose::arms)
        .field("leftLeg", &SoldierPose::leftLeg)
        .field("rightLeg", &SoldierPose::rightLeg)
        .field("flash", &SoldierPose::flash)
        .field("dressedFor", &SoldierPose::dressedFor)
        .field("uniforms", &SoldierPose::uniforms)
        .field("vests", &SoldierPose::vests)
        .field("uniformShapes", &SoldierPose::uniformShapes)
        .field("vestShapes", &SoldierPose::vestShapes)
        .field("strideLength", &PoseDef::strideLength)
        .field("legSwing", &PoseDef::legSwing)
        .field("lowReady", &PoseDef::lowReady)
        .field("flinchAngle", &PoseDef::flinchAngle)
        .field("fallTime", &PoseDef::fallTime)
        .field("flashTime", &PoseDef::flashTime)
        .property("flashing", &SoldierPose::flashing)
        .property("lying", &SoldierPose::lying)
        .property("dress", &SoldierPose::dress);
}

void SoldierPose::Awake() {
    if (!enemy) enemy = GetComponent<Enemy>();
    if (!enemy) Log::Write("SoldierPose " + name() + " has no enemy to follow: it stands still");
    // A missing piece rests at zero, which does no harm because write skips it.
    auto at = [](const Ref<GameObject>& o) { return o ? o->transform.localPosition() : Vec3{}; };
    headAt_ = at(head);
    torsoAt_ = at(torso);
    legsAt_ = at(legs);
    faceAt_ = at(face);
    upperAt_ = at(upper);
    leftAt_ = at(leftLeg);
    rightAt_ = at(rightLeg);
    showFlash(false);
}

void SoldierPose::Start() {
    // The dress suits where the fight is, as it is shown when this soldier arrives.
    for (std::size_t i = 0; i < dressedFor.size(); ++i) {
        // The first listed object that is active decides, and its index picks the colours. Where a
        // colour list is too short for that index, the shapes keep the colours they were built
        // with.
        const GameObject* where = dressedFor[i].get();
        if (!where || !where->activeInHierarchy()) continue;
        dress_ = static_cast<int>(i);
        if (i < uniforms.size())
            for (auto& s : uniformShapes)
                if (Shape* shape = s.get()) shape->color = uniforms[i];
        if (i < vests.size())
            for (auto& s : vestShapes)
                if (Shape* shape = s.get()) {
                    shape->color = vests[i];
                    shape->glow = i < vestsGlow.size() && vestsGlow[i];
                }
        break;
    }
}

void SoldierPose::showFlash(bool on) {
    flashOn_ = on;
    // Switches the object only on a change, since this is called every frame.
    if (GameObject* f = flash.get(); f && f->activeSelf() != on) f->SetActive(on);
}

void SoldierPose::LateUpdate() {
    const Enemy* e = enemy.get();
    const float dt = Time::deltaTime();
    if (!e || dt <= 0 || lying_) return;
    const double now = Time::time();

    if (e->dead()) {
        // The dead do not wait for betweenSteps, so the fall is written every frame. The frame
        // that sets lying_ has already written the full 90 degrees.
        state_.sinceDeath = static_cast<float>(now - e->deathTime());
        showFlash(false);
        pose_ = PoseAt(state_, *this);
        write(pose_);
        lying_ = state_.sinceDeath >= fallTime;  // it lies still from now on: nothing more to write
        return;
    }

    // Decided before the early return below, because a flash is too brief to wait for the enemy's
    // next step.
    showFlash(FlashShown(now, e->lastShotTime(), *this));
    // A far walker moves its figure on the frames it steps, so that the physics world re-reads the enemy's
    // tree once for both.
    moveTime_ += dt;
    if (e->betweenSteps()) return;
    // The time of skipped frames is made up in one go: after three frames of 0.02 seconds the step
    // is 0.06, so the walk keeps its pace.
    const float step = moveTime_;
    moveTime_ = 0;

    const float speed = e->walkSpeed();
    // strideEase is the time from standing to full stride, and 0 makes the change immediate. Half
    // of fullStrideSpeed aims for a stride of 0.5.
    state_.stride = Approach(state_.stride, fullStrideSpeed > 0 ? std::min(speed / fullStrideSpeed, 1.0f) : 0,
                             strideEase > 0 ? step / strideEase : 1);
    if (strideLength > 0) {
        // One cycle covers strideLength of ground, so the legs keep step with the speed. Only the
        // fraction is kept, which preserves precision on long walks.
        state_.cycle += speed * step / strideLength;
        state_.cycle -= std::floor(state_.cycle);
    }
    state_.aim = Approach(state_.aim, e->aiming() ? 1.0f : 0.0f, aimTime > 0 ? step / aimTime : 1);
    // The last pitch is kept when aiming ends, so the rifle sinks from where it pointed while aim
    // eases to 0.
    if (e->aiming()) {
        const Vec3 to = e->aimPoint() - e->EyePosition();
        const float flat = std::sqrt(to.x * to.x + to.z * to.z);
        state_.aimPitch = std::atan2(to.y, std::max(flat, 1e-3f)) * kRadToDeg;
    }
    // Left to grow, this time would make every state differ from the last and defeat the skip
    // below. Going back to -1 also gets the upright pose written once after a flinch.
    const float sinceHit = e->lastHitTime() < 0 ? -1 : static_cast<float>(now - e->lastHitTime());
    state_.sinceHit = sinceHit < flinchTime ? sinceHit : -1;  // long ago is as never
    // Most of a crowd stands or waits: the same state is the same pose, already written.
    if (written_ && Same(state_, writtenFor_)) return;
    pose_ = PoseAt(state_, *this);
    write(pose_);
    writtenFor_ = state_;
    written_ = true;
}

void SoldierPose::write(const FigurePose& p) {
    // The bob is zero or negative, so this points down or nowhere.
    const Vec3 down = Vec3::up() * p.bob;
    if (GameObject* o = leftLeg.get()) {
        o->transform.SetLocalPosition(leftAt_ + down);
        o->transform.SetLocalRotation(Quat::Euler(-p.leftLeg, 0, 0));
    }
    if (GameObject* o = rightLeg.get()) {
        o->transform.SetLocalPosition(rightAt_ + down);
        o->transform.SetLocalRotation(Quat::Euler(-p.rightLeg, 0, 0));
    }
    if (GameObject* o = upper.get()) {
        o->transform.SetLocalPosition(upperAt_ + down);
        o->transform.SetLocalRotation(Quat::Euler(-p.flinch, p.twist, 0));
    }
    if (GameObject* o = face.get()) {
        // The neck goes where the jerk of the upper body takes it.
        Vec3 neck = faceAt_ + down;
        if (upper) {
            // The face hangs from the head part, not from the upper body, so the flinch does not
            // carry it along. The neck's offset from the waist is turned by the same angle and the
            // difference added: 0.63 above the waist, a flinch of 10 degrees moves it about 0.11.
            const Vec3 fromWaist = (headAt_ + faceAt_) - (torsoAt_ + upperAt_);
            neck += Quat::Euler(-p.flinch, 0, 0) * fromWaist - fromWaist;
        }
        o->transform.SetLocalPosition(neck);
        o->transform.SetLocalRotation(Quat::Euler(-1.5f * p.flinch, 0.5f * p.twist, 0));
    }
    if (GameObject* o = arms.get()) o->transform.SetLocalRotation(Quat::Euler(p.armsPitch, 0, 0));

    // While the enemy lives the fall is 0, and the parts with their colliders stay at rest; only
    // the pivots below them move.
    if (p.fall == 0) return;
    // The parts themselves tip over about a line behind the feet, so that what is hit is what is seen.
    const Vec3 pivot{0, 0, -fallBack};
    const Quat tip = Quat::Euler(-p.fall, 0, 0);
    auto lay = [&](const Ref<GameObject>& part, const Vec3& at) {
        if (GameObject* o = part.get()) {
            // Turns the rest position about the pivot. A head at height 1.6 with fallBack 0.2 ends
            // at height 0.2 and 1.8 behind the feet, so fallBack is also how high the body comes
            // to lie.
            o->transform.SetLocalPosition(pivot + tip * (at - pivot));
            o->transform.SetLocalRotation(tip);
        }
    };
    lay(head, headAt_);
    lay(torso, torsoAt_);
    lay(legs, legsAt_);
}

}  // namespace drev::kit

DREV_REGISTER_TYPE(drev::kit::SoldierPose);
