#pragma once

#include <string>

#include "engine/anim/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Physics.h"

namespace drev::kit {
class Player;
}  // namespace drev::kit

namespace drev::game {

// A health pickup: a hurt player walking into it is healed by HealthAmount (never above the maximum) and it
// is gone; a player at full health leaves it in place. Untaken, it vanishes StayTime seconds after it was
// created.
class NewPickupsScript final : public Behaviour {
public:
    static constexpr const char* kTypeName = "NewPickupsScript";
    static void Describe(TypeBuilder<NewPickupsScript>& t);

    std::string PlayerTag = "Player";
    float HealthAmount = 0;
    float StayTime = 0;
    Ref<kit::Player> FPSComponent;

    void Start() override;
    void OnTriggerEnter(Ref<Collider> other) override;

private:
    Routine DestroyObject();
};

// Slides its object DistancetoMove units to its right or left, speed units per physics step, while the
// scene raises StartMovingRight or StartMovingLeft; the flags drop when the slide is done.
class MoveCharacter final : public Behaviour {
public:
    static constexpr const char* kTypeName = "MoveCharacter";
    static void Describe(TypeBuilder<MoveCharacter>& t);

    float DistancetoMove = 15;
    float speed = 1;
    bool StartMovingRight = false;
    bool StartMovingLeft = false;
    Vec3 InitialPosition;

    void Start() override;
    void FixedUpdate() override;
};

// The ground in front of a sliding gate: the player walking onto it slides the gate open (to its left), once;
// the gate stays open. It sits beside the gate, not on it, so that it stays where the gate stood.
class GateSensor final : public Behaviour {
public:
    static constexpr const char* kTypeName = "GateSensor";
    static void Describe(TypeBuilder<GateSensor>& t);

    std::string PlayerTag = "Player";
    Ref<MoveCharacter> gate;
    bool opened = false;

    void OnTriggerEnter(Ref<Collider> other) override;
};

// A character that walks up to the player once the player is within followRange, and stands for good after
// it first comes close (isNear never drops).
class PlayerFollower final : public Behaviour {
public:
    static constexpr const char* kTypeName = "PlayerFollower";
    static void Describe(TypeBuilder<PlayerFollower>& t);
    static constexpr float kStopDistance = 3;
    static constexpr float kNearDistance = 5;
    static constexpr float kTurnRate = 10;

    Ref<CharacterController> controller;
    Vec3 moveDirection;
    float maxForwardSpeed = 6;
    float gravity = 20;
    std::string Idle;
    std::string Walk;
    Ref<GameObject> targetPlayer;
    int followRange = 20;
    bool isNear = false;

    void Start() override;
    void FixedUpdate() override;

private:
    void PlayClip(const std::string& clip, WrapMode mode);
    void Stand(float distance);
    void WalkTowards(const Vec3& player);
    Ref<Animation> animation_;
    bool warned_ = false;
};

// A marker on a scene object; it clears Assigned when its object starts.
class Ponit final : public Behaviour {
public:
    static constexpr const char* kTypeName = "Ponit";
    static void Describe(TypeBuilder<Ponit>& t);

    bool Assigned = false;

    void Start() override;
};

}  // namespace drev::game
