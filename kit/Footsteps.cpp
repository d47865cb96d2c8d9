/*
 * Turns the distance a walker covers on the ground into footstep sounds played through the
 * walker's own audio source.
 */
#include "kit/Footsteps.h"

#include "engine/audio/Audio.h"
#include "engine/core/TypeImpl.h"

namespace drev::kit {

void Ground::Describe(TypeBuilder<Ground>& t) { t.field("footstepSound", &Ground::footstepSound); }

void Footsteps::Walked(GameObject& walker, float distance, bool grounded) {
    if (!grounded || !(distance > 0)) return;
    sinceStep_ += distance;
    if (sinceStep_ < stride) return;
    // The excess is dropped, not carried over: with a stride of 1.8, a sum of 2.0 restarts at 0.
    sinceStep_ = 0;
    // Looked up once a stride, not once a frame.
    auto ground = FindObjectOfType<Ground>();
    if (!ground || ground->footstepSound.empty()) return;
    if (auto source = walker.GetComponentInChildren<AudioSource>()) source->PlayOneShot(ground->footstepSound);
}

}  // namespace drev::kit

DREV_REGISTER_TYPE(drev::kit::Ground);
