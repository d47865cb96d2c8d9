/*
 * Drives the visual parts of the shop and its item models. ShowCar checks a stored flag once and
 * hides its object if the flag is not 1. StatsFilling waits in a coroutine, then grows its bar
 * frame by frame from Update. WheelMover and ObjectRotator turn their objects without input,
 * whereas Rotator turns pointer motion into torque while a drag lasts.
 */
#include "game/loadout/ShopDisplay.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/TypeImpl.h"
#include "engine/input/Input.h"
#include "engine/store/PlayerPrefs.h"
#include "game/shared/SceneValues.h"

namespace drev::game {

// ---- ShowCar --------------------------------------------------------------------------------------------

void ShowCar::Start() {
    GameObject& o = object();
    // The object's own name is the storage key, so it must match a key written by
    // CarSelection::SelectionKey, such as "CarNumber2"; renaming the object breaks the link.
    if (PlayerPrefs::GetInt(o.name(), 0) != 1) o.SetActive(false);
    Log::Write(o.name() + " ShowCar");
}

// ---- StatsFilling ---------------------------------------------------------------------------------------

void StatsFilling::Describe(TypeBuilder<StatsFilling>& t) {
    t.field("FillAmt", &StatsFilling::FillAmt)
        .field("PopUpWait", &StatsFilling::PopUpWait)
        .field("Diviser", &StatsFilling::Diviser)
        .field("Statbar", &StatsFilling::Statbar)
        .readOnly("FillEnabled", &StatsFilling::FillEnabled);
}

void StatsFilling::Start() {
    Statbar = GetComponent<Image>();
    // Emptied before the wait begins, so the bar shows nothing during the delay.
    if (Statbar) Statbar->SetFillAmount(0);
    else LogMissing(*this, "Statbar");
    StartCoroutine(WaitForPopUp());
}

Routine StatsFilling::WaitForPopUp() {
    WaitForSeconds popUp{PopUpWait};
    co_await popUp;
    // Never cleared again, which is why a bar emptied by CarSelection::ResetStats refills without
    // a second wait.
    FillEnabled = true;
}

void StatsFilling::Update() {
    if (!FillEnabled || !Statbar) return;
    Image& bar = *Statbar;
    // The test comes before the step, so the bar ends slightly past its target. With FillAmt 0.42,
    // Diviser 2 and frames of 0.1 s, each step adds 0.05; 0.40 still passes and the bar stops at
    // 0.45.
    if (bar.fillAmount() > FillAmt) return;
    if (Diviser <= 0) {
        // A bar with no filling time set shows its value at once rather than dividing by nothing.
        if (!warned_) LogMissing(*this, "Diviser");
        warned_ = true;
        bar.SetFillAmount(1);
        return;
    }
    bar.SetFillAmount(bar.fillAmount() + Time::deltaTime() / static_cast<float>(Diviser));
}

// ---- WheelMover -----------------------------------------------------------------------------------------

void WheelMover::Describe(TypeBuilder<WheelMover>& t) {
    t.field("turnSpeed", &WheelMover::turnSpeed)
        .field("X", &WheelMover::X)
        .field("Y", &WheelMover::Y)
        .field("Z", &WheelMover::Z)
        .field("direction", &WheelMover::direction);
}

void WheelMover::Update() {
    Transform& t = transform();
    // No frame time enters here: the defaults give 10 degrees per frame, and a negative direction
    // reverses the spin.
    const float step = turnSpeed * direction;
    // With several axes enabled the turns are applied one after another, so their order affects
    // the final pose.
    if (X) t.RotateLocal(Vec3::right(), step);
    if (Y) t.RotateLocal(Vec3::up(), step);
    if (Z) t.RotateLocal(Vec3::forward(), step);
}

// ---- Rotator --------------------------------------------------------------------------------------------

void Rotator::Describe(TypeBuilder<Rotator>& t) {
    t.field("RotationSpeed", &Rotator::RotationSpeed)
        .readOnly("dragging", &Rotator::dragging)
        .field("rb", &Rotator::rb)
        .field("x", &Rotator::x)
        .field("y", &Rotator::y);
}

void Rotator::Start() {
    rb = GetComponent<Rigidbody>();
    if (!rb) LogMissing(*this, "rb");
}

// Only marks the drag; the torque is applied in Update, which also ends the drag.
void Rotator::OnMouseDrag() { dragging = true; }

void Rotator::Update() {
    // The release is handled first, so the frame in which the button comes up adds no torque.
    if (Input::GetMouseButtonUp(0)) {
        dragging = false;
        return;
    }
    if (!dragging || !rb) return;
    // With RotationSpeed 100 and a fixed step of 0.02 the scale is 2, so a Mouse X reading of 0.5
    // gives a torque of -1 about the vertical axis.
    const float scale = RotationSpeed * Time::fixedDeltaTime();
    // The locks are named after the pointer axis: x blocks the turn about the vertical that
    // sideways motion causes, y the tilt from up and down motion.
    if (!x) rb->AddTorque(Vec3{0, -1, 0} * (Input::GetAxis("Mouse X") * scale), ForceMode::Force);
    if (!y) rb->AddTorque(Vec3{1, 0, 0} * (Input::GetAxis("Mouse Y") * scale), ForceMode::Force);
}

// ---- ObjectRotator --------------------------------------------------------------------------------------

void ObjectRotator::Describe(TypeBuilder<ObjectRotator>& t) {
    t.field("RotationSpeedY", &ObjectRotator::RotationSpeedY);
}

// Scaled by frame time, unlike WheelMover: at a speed of 90, a frame of 0.1 s turns the object 9
// degrees.
void ObjectRotator::Update() { transform().RotateLocal(Vec3::up(), RotationSpeedY * Time::deltaTime()); }

}  // namespace drev::game

DREV_REGISTER_TYPE(drev::game::ShowCar);
DREV_REGISTER_TYPE(drev::game::StatsFilling);
DREV_REGISTER_TYPE(drev::game::WheelMover);
DREV_REGISTER_TYPE(drev::game::Rotator);
DREV_REGISTER_TYPE(drev::game::ObjectRotator);
