#include "game/gameplay/TouchControls.h"

#include <algorithm>
#include <cmath>

#include "engine/core/TypeImpl.h"
#include "engine/core/World.h"
#include "engine/ui/Layout.h"
#include "game/shared/PlayerSettings.h"

namespace drev::game {

void MovePad::Describe(TypeBuilder<MovePad>& t) {
    t.field("input", &MovePad::input)
        .field("ring", &MovePad::ring)
        .field("knob", &MovePad::knob)
        .field("radius", &MovePad::radius)
        .field("deadZone", &MovePad::deadZone)
        .readOnly("held", &MovePad::held_);
}

Vec2 MovePad::StickFor(float dx, float dy) const {
    if (!(radius > 0)) return {};
    const float length = std::sqrt(dx * dx + dy * dy) / radius;
    const float zone = std::clamp(deadZone, 0.0f, 0.99f);
    if (length <= zone) return {};
    const float strength = (std::min(length, 1.0f) - zone) / (1 - zone);
    return {dx / radius / length * strength, dy / radius / length * strength};
}

const RectTransform* MovePad::base() const {
    if (auto* r = ring.get()) return r;
    return GetComponent<RectTransform>().get();
}

Vec2 MovePad::centre() const {
    const RectTransform* b = base();
    return b ? ui::Placed(b->object(), CurrentWorld().screen()).center() : Vec2{};
}

// The knob under the finger (a point on the screen), kept within the ring. The offset is measured in the
// screen's pixels and turned back into the design's units, so the pad feels the same on every screen.
void MovePad::place(Vec2 at) {
    const RectTransform* b = base();
    float scale = b ? ui::ScaleOf(b->object(), CurrentWorld().screen()) : 1.0f;
    if (!(scale > 0)) scale = 1;  // a screen with no room left: the pad stays where it was designed
    const Vec2 c = centre();
    float dx = (at.x - c.x) / scale, dy = (at.y - c.y) / scale;
    const float length = std::sqrt(dx * dx + dy * dy);
    if (length > radius && length > 0) {
        dx *= radius / length;
        dy *= radius / length;
    }
    if (auto* k = knob.get(); k && b) {
        // The knob lays out as the ring does (same parent, same anchor): it sits at the ring's designed centre.
        const Vec2 designed = b->rect.center();
        k->rect.x = designed.x + dx - k->rect.width / 2;
        k->rect.y = designed.y + dy - k->rect.height / 2;
    }
    if (auto* in = input.get()) {
        const Vec2 stick = StickFor(dx, dy);
        in->SetJoystick(stick.x, stick.y);
    }
}

void MovePad::release() {
    held_ = false;
    place(centre());
    if (auto* in = input.get()) in->SetJoystick(0, 0);
}

void MovePad::Start() { place(centre()); }

void MovePad::FingerDown(int finger, Vec2 at) {
    if (held_) return;  // the pad is another finger's
    held_ = true;
    finger_ = finger;
    place(at);
}

void MovePad::FingerMoved(int finger, Vec2 at, Vec2) {
    if (held_ && finger == finger_) place(at);
}

void MovePad::FingerUp(int finger, Vec2, bool) {
    if (held_ && finger == finger_) release();
}

void MovePad::OnDisable() {
    if (held_) release();
}

void LookPad::Describe(TypeBuilder<LookPad>& t) {
    t.field("input", &LookPad::input).field("holdsFire", &LookPad::holdsFire).readOnly("fingers", &LookPad::fingers_);
}

void LookPad::FingerDown(int, Vec2) {
    // The settings change only on the menu's settings panel: read once a finger begins.
    const PlayerSettings settings = PlayerSettings::Load();
    sensitivity_ = static_cast<float>(settings.lookSensitivity) / 100.0f;
    invert_ = settings.invertY ? -1.0f : 1.0f;
    ++fingers_;
    if (holdsFire)
        if (auto* in = input.get()) {
            in->PressFire();
            in->SetFireHeld(true);
        }
}

void LookPad::FingerMoved(int, Vec2, Vec2 delta) {
    // A slide across the same share of the screen turns as far on every screen.
    const float scale = ui::ScaleOf(object(), CurrentWorld().screen());
    const float perPixel = sensitivity_ / (scale > 0 ? scale : 1.0f);
    if (auto* in = input.get()) in->AddLook(delta.x * perPixel, delta.y * perPixel * invert_);
}

void LookPad::FingerUp(int, Vec2, bool) {
    fingers_ = std::max(0, fingers_ - 1);
    if (holdsFire && fingers_ == 0)
        if (auto* in = input.get()) in->SetFireHeld(false);
}

void LookPad::OnDisable() {
    if (holdsFire && fingers_ > 0)
        if (auto* in = input.get()) in->SetFireHeld(false);
    fingers_ = 0;
}

}  // namespace drev::game

DREV_REGISTER_TYPE(drev::game::MovePad);
DREV_REGISTER_TYPE(drev::game::LookPad);
