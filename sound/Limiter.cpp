#include "sound/Limiter.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace drev::sound {

Limiter::Limiter(int sampleRate, float releaseSeconds) {
    const float frames = std::max(1.0f, releaseSeconds * static_cast<float>(std::max(sampleRate, 1)));
    release_ = 1 - std::exp(-1 / frames);
    ramp_.fill(1);
}

float Limiter::TakeLowestGain() { return std::exchange(lowest_, gain_); }

void Limiter::Process(float* samples, int frames, int channels) {
    if (channels < 1 || frames < 1) return;
    const int limited = std::min(channels, kMaxChannels);
    for (int i = 0; i < frames; ++i, ++frame_) {
        float* frame = samples + static_cast<std::size_t>(i) * static_cast<std::size_t>(channels);
        float peak = 0;
        for (int c = 0; c < limited; ++c) {
            if (!std::isfinite(frame[c])) frame[c] = 0;  // a broken sum is heard as silence, not as a blast
            peak = std::max(peak, std::fabs(frame[c]));
        }
        const float needed = peak > kCeiling ? kCeiling / peak : 1.0f;
        // The lowest need of the window: newer frames that need less gain push out the older ones that need
        // more, so the queue's head is the window's lowest.
        if (heldCount_ && frame_ - held_[heldFirst_].frame >= static_cast<std::uint64_t>(kWindow)) {
            heldFirst_ = (heldFirst_ + 1) % kWindow;
            --heldCount_;
        }
        while (heldCount_ && held_[(heldFirst_ + heldCount_ - 1) % kWindow].gain >= needed) --heldCount_;
        held_[(heldFirst_ + heldCount_++) % kWindow] = {frame_, needed};
        const float lowest = held_[heldFirst_].gain;
        // Down at once, up slowly; the ramp then spreads the fall over the window. Every frame of the ramp
        // already allowed for the frame coming out now, so its average does too.
        envelope_ = lowest < envelope_ ? lowest : envelope_ + (lowest - envelope_) * release_;
        const std::size_t slot = frame_ % kWindow;
        rampSum_ += static_cast<double>(envelope_) - ramp_[slot];
        ramp_[slot] = envelope_;
        gain_ = std::min(1.0f, static_cast<float>(rampSum_ / kWindow));
        lowest_ = std::min(lowest_, gain_);
        // In goes this frame, out the one kLatency frames before it.
        std::array<float, kMaxChannels>& delayed = delay_[slot];
        const std::array<float, kMaxChannels> in{frame[0], limited > 1 ? frame[1] : 0.0f};
        const std::array<float, kMaxChannels>& out = delay_[(frame_ + 1) % kWindow];
        for (int c = 0; c < limited; ++c) frame[c] = out[static_cast<std::size_t>(c)] * gain_;
        delayed = in;
    }
}

}  // namespace drev::sound
