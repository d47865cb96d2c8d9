#pragma once

// How an enemy's figure moves: legs and arms swing while it walks, the rifle comes up when it shoots, a flash
// at the muzzle for each shot, a jerk when it is hit, and a fall when it dies. The pose is a pure function of
// the enemy's state and time (PoseAt), so that it can be checked without a scene; the component only feeds it
// and writes the result to the figure's collider-less pivots — and, while the body falls, to its parts.

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/Shape.h"
#include "kit/Enemy.h"

namespace drev::kit {

// The figure's measures and times.
struct PoseDef {
    float strideLength = 1.5f;  // metres walked in one full cycle (a step of each leg)
    float fullStrideSpeed = 3;  // at this speed and above the legs swing fully; slower, less
    float strideEase = 0.15f;   // seconds for the swing to grow from standing, or to die away
    float legSwing = 28;        // degrees either side of upright
    float legLength = 0.78f;    // hip to sole, so that the swung foot stays on the ground
    float twist = 7;            // degrees the upper body turns against the legs
    float lowReady = 35;        // degrees the rifle points down while it is not aimed
    float aimTime = 0.2f;       // seconds to raise the rifle, or to lower it
    float mostAimPitch = 45;    // the rifle is not raised or lowered further towards the target
    float flinchAngle = 16;     // degrees the upper body jerks back at a hit
    float flinchKick = 0.05f;   // seconds to the furthest point of the jerk
    float flinchTime = 0.3f;    // seconds from the hit until it stands straight again
    float fallTime = 0.5f;      // seconds from the killing hit until it lies
    float fallBack = 0.18f;     // metres behind the feet of the line it tips over about
    float flashTime = 0.05f;    // seconds the muzzle flash shows after each shot (the shot's frame at least)
};

// What the pose is worked out from.
struct PoseState {
    float cycle = 0;        // walk cycles so far (only the fraction counts)
    float stride = 0;       // 0 standing .. 1 full swing
    float aim = 0;          // 0 rifle lowered .. 1 aimed
    float aimPitch = 0;     // degrees up to the target
    float sinceHit = -1;    // seconds since the last hit; negative for none
    float sinceDeath = -1;  // seconds since death; negative while alive
};

// Degrees and metres. Swings are forward positive; the fall and the flinch tip backwards.
struct FigurePose {
    float leftLeg = 0, rightLeg = 0;
    float twist = 0;      // upper body about the vertical, with the arms and rifle
    float bob = 0;        // the figure up (negative: down)
    float armsPitch = 0;  // the arms and rifle about the shoulders, down positive
    float flinch = 0;     // the upper body back about the waist
    float fall = 0;       // 0 standing .. 90 lying on its back
};

FigurePose PoseAt(const PoseState& s, const PoseDef& d);
// Moves `value` towards `target` by at most `step`.
float Approach(float value, float target, float step);
// Whether the muzzle flash shows at `now` for a shot at `lastShot` (negative: never shot).
bool FlashShown(double now, double lastShot, const PoseDef& d);

// On an enemy's object (BuildEnemy adds it): moves the figure from its enemy's state in each LateUpdate. Pivots
// it does not have are left alone. The dress is chosen as it starts: the first object of `dressedFor` shown
// then gives the uniform and vest colours of the same index to the `uniformShapes` and `vestShapes`.
class SoldierPose final : public Behaviour, public PoseDef {
public:
    static constexpr const char* kTypeName = "SoldierPose";
    static void Describe(TypeBuilder<SoldierPose>& t);

    Ref<Enemy> enemy;                   // the enemy on the same object when empty
    Ref<GameObject> head, torso, legs;  // the body parts, tipped over together as it falls
    Ref<GameObject> face;               // under the head: the head's looks, about the neck
    Ref<GameObject> upper;              // under the torso: the upper body's looks, about the waist
    Ref<GameObject> arms;               // under `upper`: arms and rifle, about the shoulders
    Ref<GameObject> leftLeg, rightLeg;  // under the legs: each about its hip
    Ref<GameObject> flash;              // under `arms`, at the muzzle; hidden between shots

    std::vector<Ref<GameObject>> dressedFor;
    std::vector<Color> uniforms, vests;
    // Per dress: whether the vest glows, its reflective strips catching every light (at night, and where the
    // ground is as dark as any cloth).
    std::vector<bool> vestsGlow;
    std::vector<Ref<Shape>> uniformShapes, vestShapes;

    void Apply(const PoseDef& def) { static_cast<PoseDef&>(*this) = def; }
    const FigurePose& pose() const { return pose_; }
    bool flashing() const { return flashOn_; }
    bool lying() const { return lying_; }
    // The index of `dressedFor` worn; -1 for the colours it was built with.
    int dress() const { return dress_; }

    void Awake() override;
    void Start() override;
    void LateUpdate() override;

private:
    void write(const FigurePose& p);
    void showFlash(bool on);

    Vec3 headAt_, torsoAt_, legsAt_, faceAt_, upperAt_, leftAt_, rightAt_;  // as built
    PoseState state_, writtenFor_;
    bool written_ = false;
    float moveTime_ = 0;  // game time not yet walked by the figure
    FigurePose pose_;
    bool flashOn_ = false;
    bool lying_ = false;
    int dress_ = -1;
};

}  // namespace drev::kit
