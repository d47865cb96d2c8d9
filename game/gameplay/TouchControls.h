#pragma once

#include "engine/core/GameObject.h"
#include "engine/ui/Fingers.h"
#include "engine/ui/UI.h"
#include "kit/PlayerInput.h"

namespace drev::game {

// The level's move pad for the left thumb: the finger that goes down on it steers until it lifts, wherever it
// slides. The knob sits under that finger, held within `radius` of the ring's centre; the stick is the knob's
// offset over the radius, nothing within the dead zone (a resting thumb), rising from 0 at its edge to 1.
class MovePad final : public ui::FingerControl {
public:
    static constexpr const char* kTypeName = "MovePad";
    static void Describe(TypeBuilder<MovePad>& t);

    Ref<kit::PlayerInput> input;
    Ref<RectTransform> ring, knob;
    float radius = 80;       // the knob's travel, in the design's pixels (scaled as the pad is)
    float deadZone = 0.15f;  // share of the radius

    // The stick a knob offset of (dx, dy) pixels gives, x right and y forward, at most 1 long.
    Vec2 StickFor(float dx, float dy) const;

    void FingerDown(int finger, Vec2 at) override;
    void FingerMoved(int finger, Vec2 at, Vec2 delta) override;
    void FingerUp(int finger, Vec2 at, bool cancelled) override;
    void Start() override;
    void OnDisable() override;

private:
    // The ring, or the pad's own rectangle without one.
    const RectTransform* base() const;
    // The ring's centre on the screen, in pixels.
    Vec2 centre() const;
    void place(Vec2 at);
    void release();
    bool held_ = false;
    int finger_ = 0;
};

// Looking around with a finger dragged across the screen, at the player's sensitivity and vertical invert.
// On the fire button (`holdsFire`), the finger also fires: a press when it goes down, held while it stays.
class LookPad final : public ui::FingerControl {
public:
    static constexpr const char* kTypeName = "LookPad";
    static void Describe(TypeBuilder<LookPad>& t);

    Ref<kit::PlayerInput> input;
    bool holdsFire = false;

    void FingerDown(int finger, Vec2 at) override;
    void FingerMoved(int finger, Vec2 at, Vec2 delta) override;
    void FingerUp(int finger, Vec2 at, bool cancelled) override;
    void OnDisable() override;

private:
    int fingers_ = 0;  // down on it now
    float sensitivity_ = 1, invert_ = 1;
};

}  // namespace drev::game
