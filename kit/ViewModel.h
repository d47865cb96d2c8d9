#pragma once

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace drev::kit {

class Player;
class WeaponManager;

// What the pose of the gun in hand follows, at one moment.
struct ViewState {
    double time = 0;         // game time: the idle sway's clock
    float walked = 0;        // ground the player has walked, in units: the bob's phase
    float walking = 0;       // 0 standing .. 1 at walking speed
    float sinceShot = 1e9f;  // seconds since the last shot of the weapon in hand
    float reload = 0;        // how far a reload has come, 0..1 (0: none)
    float lowered = 0;       // how far a switch has lowered the weapon, 0..1
};

// Where the gun sits against its rest place, in the camera's axes (x right, y up, z forward), and how it
// is turned (degrees about x: muzzle down, y, z: roll).
struct ViewPose {
    Vec3 offset;
    Vec3 turn;
};

// The gun's pose: a slow sway at rest, a bob with each step, a kick back and up after a shot that dies
// away in a tenth of a second, a dip and roll through a reload, and lowered out of view during a switch.
ViewPose PoseAt(const ViewState& s);
// The kick of a shot `sinceShot` seconds ago: 1 on the shot's frame, falling towards 0.
float Kick(float sinceShot);

// The gun in the player's hands: on an object under the player's camera, it shows the model of the weapon
// in hand (models[i] for weapon position i; an empty entry shows nothing), posed each frame after the
// weapons have fired, and a glowing flash at the model's "Muzzle" on the frame of a shot. Models carry no
// colliders, so the shots, rays from the camera, pass them by. The models not in hand wait, hidden, on a rack
// object of their own, and keep their local place for when they come back.
class ViewModel final : public Behaviour {
public:
    static constexpr const char* kTypeName = "ViewModel";
    static void Describe(TypeBuilder<ViewModel>& t);

    Ref<WeaponManager> weapons;
    Ref<Player> player;
    std::vector<Ref<GameObject>> models;
    Ref<GameObject> flash;           // made when the scene leaves it empty
    Vec3 rest{0.15f, -0.14f, 0.5f};  // in the camera's axes: lower right, the barrel's back near the eye

    // The weapon position whose model shows, or -1.
    int shown() const { return shown_; }
    bool flashing() const;
    ViewPose pose() const { return pose_; }

    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void show(int position);

    Ref<GameObject> rack_;
    int shown_ = -1;
    bool shownOnce_ = false;
    float walkedBefore_ = 0;
    bool walkedKnown_ = false;
    float walking_ = 0;
    ViewPose pose_;
};

}  // namespace drev::kit
