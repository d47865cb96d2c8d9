#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/audio/Audio.h"
#include "sound/Limiter.h"

namespace drev::sound {

// The rate every clip is made at and every device is opened at.
inline constexpr int kSampleRate = 44100;

// The voices that sound at once, summed into the device's buffer on a master bus whose limiter keeps every
// sample below full scale. Mixing allocates nothing: the voices sit in a fixed array and point into clips their
// owner keeps for as long as the mixer lives. Not locked itself: the `SoundPlayer` calls it under the device's
// lock.
class Mixer {
public:
    static constexpr std::size_t kVoices = 48;
    // How many frames late the limiter lets the mix out.
    static constexpr int kLatency = Limiter::kLatency;

    Mixer() : Mixer(kSampleRate) {}
    explicit Mixer(int sampleRate) : limiter_(sampleRate) {}

    // Starts `samples` once, or looped under `loop` (an id of the audio model's loops) until StopLoop. On a
    // `voice` (a source's, from the audio model) that is still sounding it starts over in that voice's place;
    // voice 0 always takes a voice of its own. When every voice is busy the one furthest through its clip gives
    // way.
    void Start(const std::vector<float>& samples, Placement placement, std::uint64_t loop = 0, std::uint64_t voice = 0);
    void StopLoop(std::uint64_t loop);
    // The loop `from` goes on where it is as loop `to`, played by `voice`: the same sound taken up by
    // another source. False when `from` is not sounding.
    bool HandOver(std::uint64_t from, std::uint64_t to, Placement placement, std::uint64_t voice);
    void StopLoops();
    // The voices forget whose they were: a new audio model numbers its sources' voices afresh.
    void ForgetVoices();
    bool Looping(std::uint64_t loop) const;
    std::size_t voices() const;

    // Fills `frames` frames of `channels` interleaved channels (1: mono, 2: left, right; any further channel
    // silent). Paused, it writes silence and every voice, and the limiter's look-ahead, waits where it is.
    void Mix(float* out, int frames, int channels);
    // The lowest gain the limiter applied since the last call: 1 when the voices never summed too loud.
    float TakeLowestGain() { return limiter_.TakeLowestGain(); }

    bool paused = false;
    float effectsGain = 1;  // sounds played once
    float ambientGain = 1;  // loops

private:
    struct Voice {
        const std::vector<float>* samples = nullptr;
        std::size_t at = 0;
        float left = 0, right = 0;
        std::uint64_t loop = 0;
        std::uint64_t voice = 0;
    };
    static void Place(Voice& v, Placement placement);

    std::array<Voice, kVoices> voices_{};
    Limiter limiter_;
};

}  // namespace drev::sound
