#pragma once

#include "engine/core/GameObject.h"
#include "engine/physics/Physics.h"
#include "engine/ui/UI.h"

namespace drev::game {

// A marker that stays shown only while the stored flag named like its object is 1 ("CarNumber2" marks the
// item picked last). It looks once, when it is created.
class ShowCar final : public Behaviour {
public:
    static constexpr const char* kTypeName = "ShowCar";
    void Start() override;
};

// One stat bar of an item panel: empty when it first shows, then, after PopUpWait seconds of game time, it
// fills at 1/Diviser of the bar per second until it passes FillAmt. The shop empties every bar when the
// player steps to another item; a bar whose wait is over fills again from there at once.
class StatsFilling final : public Behaviour {
public:
    static constexpr const char* kTypeName = "StatsFilling";
    static void Describe(TypeBuilder<StatsFilling>& t);

    float FillAmt = 0;
    float PopUpWait = 0.4f;
    int Diviser = 1;
    Ref<Image> Statbar;
    bool FillEnabled = false;

    void Start() override;
    void Update() override;

private:
    Routine WaitForPopUp();
    bool warned_ = false;
};

// Spins an object (a model's wheels, drum or barrel) about its own axes, turnSpeed × direction degrees every
// frame, whatever the frame rate.
class WheelMover final : public Behaviour {
public:
    static constexpr const char* kTypeName = "WheelMover";
    static void Describe(TypeBuilder<WheelMover>& t);

    float turnSpeed = 10;
    bool X = false, Y = false, Z = false;
    float direction = 1;

    void Update() override;
};

// Lets the player turn a model by dragging it: while dragged, the pointer's motion becomes torque on the
// model's rigid body, whose angular drag brings it to rest afterwards. x and y lock those turns.
class Rotator final : public Behaviour {
public:
    static constexpr const char* kTypeName = "Rotator";
    static void Describe(TypeBuilder<Rotator>& t);

    float RotationSpeed = 0;
    bool dragging = false;
    Ref<Rigidbody> rb;
    bool x = false, y = false;

    void Start() override;
    void OnMouseDrag() override;
    void Update() override;
};

// Turns an object steadily about its own vertical axis, RotationSpeedY degrees per second of game time.
class ObjectRotator final : public Behaviour {
public:
    static constexpr const char* kTypeName = "ObjectRotator";
    static void Describe(TypeBuilder<ObjectRotator>& t);

    float RotationSpeedY = 0;

    void Update() override;
};

}  // namespace drev::game
