/*
 * Sums the sounding clips into the device's buffer and sends the sum through the limiter. Start
 * puts a clip in a slot of the fixed array, Mix moves each slot's read position on and clears a
 * slot whose one-shot has run out, and the loop calls find their slot by id. A slot is free
 * exactly when its samples pointer is null, and loop 0 marks a clip played once.
 */
#include "sound/Mixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace drev::sound {

void Mixer::Place(Voice& v, Placement placement) {
    // A balance law: a centred sound is at full level in both ears, one to the right fades from the left.
    const float gain = std::isfinite(placement.gain) ? std::max(placement.gain, 0.0f) : 0.0f;
    const float pan = std::isfinite(placement.pan) ? std::clamp(placement.pan, -1.0f, 1.0f) : 0.0f;
    // With gain 1 and pan 0.5, left is min(1, 0.5) = 0.5 and right is min(1, 1.5) = 1.
    v.left = gain * std::min(1.0f, 1 - pan);
    v.right = gain * std::min(1.0f, 1 + pan);
}

void Mixer::Start(const std::vector<float>& samples, Placement placement, std::uint64_t loop, std::uint64_t voice) {
    if (samples.empty()) return;
    Voice* slot = nullptr;
    if (voice)
        for (Voice& v : voices_)
            if (v.samples && v.voice == voice) {
                slot = &v;
                break;
            }
    if (!slot)
        for (Voice& v : voices_)
            if (!v.samples) {
                slot = &v;
                break;
            }
    if (!slot) {
        for (Voice& v : voices_) {
            if (v.loop) continue;
            // Progress is a share of the clip, not a count of samples: 600 of 1000 (0.6) gives way
            // before 5000 of 10000 (0.5).
            const auto progress = [](const Voice& x) { return static_cast<double>(x.at) / x.samples->size(); };
            if (!slot || progress(v) > progress(*slot)) slot = &v;
        }
        if (!slot) return;  // every voice a loop: the newest sound waits its turn
    }
    *slot = {&samples, 0, 0, 0, loop, voice};
    Place(*slot, placement);
}

// The id must not be 0: clips played once carry loop 0, so all of them would stop.
void Mixer::StopLoop(std::uint64_t loop) {
    for (Voice& v : voices_)
        if (v.samples && v.loop == loop) v = {};
}

// Leaves the clip and its read position alone, so the sound runs on without a jump back to its
// start.
bool Mixer::HandOver(std::uint64_t from, std::uint64_t to, Placement placement, std::uint64_t voice) {
    for (Voice& v : voices_)
        if (v.samples && v.loop == from) {
            v.loop = to;
            v.voice = voice;
            Place(v, placement);
            return true;
        }
    return false;
}

void Mixer::ForgetVoices() {
    for (Voice& v : voices_) v.voice = 0;
}

void Mixer::StopLoops() {
    for (Voice& v : voices_)
        if (v.loop) v = {};
}

bool Mixer::Looping(std::uint64_t loop) const {
    return std::any_of(voices_.begin(), voices_.end(), [loop](const Voice& v) { return v.samples && v.loop == loop; });
}

std::size_t Mixer::voices() const {
    return static_cast<std::size_t>(
        std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.samples != nullptr; }));
}

void Mixer::Mix(float* out, int frames, int channels) {
    const auto values = static_cast<std::size_t>(frames) * static_cast<std::size_t>(channels);
    std::memset(out, 0, values * sizeof(float));
    if (paused || channels < 1) return;
    for (Voice& v : voices_) {
        if (!v.samples) continue;
        const std::vector<float>& s = *v.samples;
        const float group = v.loop ? ambientGain : effectsGain;
        const float left = v.left * group, right = v.right * group, middle = (left + right) / 2;
        for (int i = 0; i < frames; ++i) {
            // Checked before the read, as a loop may stand at its end between two calls. The wrap
            // to 0 needs a clip of at least one sample, which Start sees to by refusing empty
            // ones.
            if (v.at >= s.size()) {
                if (!v.loop) break;
                v.at = 0;
            }
            const float x = s[v.at++];
            float* frame = out + static_cast<std::size_t>(i) * static_cast<std::size_t>(channels);
            if (channels == 1) {
                frame[0] += x * middle;
            } else {
                frame[0] += x * left;
                frame[1] += x * right;
            }
        }
        if (!v.loop && v.at >= s.size()) v = {};
    }
    limiter_.Process(out, frames, channels);
}

}  // namespace drev::sound
