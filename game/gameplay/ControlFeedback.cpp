/*
 * Mirrors the fire input and the reload state onto two images, polled each frame. Start must take
 * the fire button's resting colour before LateUpdate first tints it, since the tint is worked out
 * from that colour and releasing fire restores it.
 */
#include "game/gameplay/ControlFeedback.h"

#include "engine/core/TypeImpl.h"

namespace drev::game {

void ControlFeedback::Describe(TypeBuilder<ControlFeedback>& t) {
    t.field("input", &ControlFeedback::input)
        .field("weapons", &ControlFeedback::weapons)
        .field("fireFace", &ControlFeedback::fireFace)
        .field("reloadRing", &ControlFeedback::reloadRing)
        .field("heldTint", &ControlFeedback::heldTint)
        .readOnly("fireShownHeld", &ControlFeedback::fireShownHeld_);
}

void ControlFeedback::Start() {
    if (fireFace) fireColour_ = fireFace->color;
}

void ControlFeedback::LateUpdate() {
    if (Image* face = fireFace.get()) {
        const bool held = input && input->FireDown();
        fireShownHeld_ = held;
        // Multiplied from the stored colour, not the one on screen, which would darken further
        // each frame: a channel of 1 stays at 0.55 while held. A missing input counts as not held.
        const Color shown = held ? Color{fireColour_.r * heldTint.r, fireColour_.g * heldTint.g,
                                         fireColour_.b * heldTint.b, fireColour_.a * heldTint.a}
                                 : fireColour_;
        if (face->color != shown) face->color = shown;
    }
    if (Image* ring = reloadRing.get()) {
        const kit::Weapon* w = weapons ? weapons->current() : nullptr;
        const bool reloading = w && w->reloading();
        // With no weapon in hand the ring is hidden, as it is when no reload runs.
        if (ring->gameObject()->activeSelf() != reloading) ring->gameObject()->SetActive(reloading);
        if (reloading) ring->SetFillAmount(w->reloadProgress());
    }
}

}  // namespace drev::game

DREV_REGISTER_TYPE(drev::game::ControlFeedback);
