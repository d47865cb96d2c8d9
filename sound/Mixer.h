#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/audio/Audio.h"

namespace drev::sound {

// The voices that sound at once, summed into the device's buffer. Mixing allocates nothing: the voices sit in
// a fixed array and point into clips their owner keeps for as long as the mixer lives. Not locked itself: the
// `SoundPlayer` calls it under the device's lock.
class Mixer {
public:
    static constexpr std::size_t kVoices = 48;

    // Starts `samples` once, or looped under `loop` (an id of the audio model's loops) until StopLoop. When
    // every voice is busy the one furthest through its clip gives way.
    void Start(const std::vector<float>& samples, Placement placement, std::uint64_t loop = 0);
    void StopLoop(std::uint64_t loop);
    void StopLoops();
    bool Looping(std::uint64_t loop) const;
    std::size_t voices() const;

    // Fills `frames` frames of `channels` interleaved channels (1: mono, 2: left, right). Paused, it writes
    // silence and every voice waits where it is.
    void Mix(float* out, int frames, int channels);

    bool paused = false;
    float effectsGain = 1;  // sounds played once
    float ambientGain = 1;  // loops

private:
    struct Voice {
        const std::vector<float>* samples = nullptr;
        std::size_t at = 0;
        float left = 0, right = 0;
        std::uint64_t loop = 0;
    };
    std::array<Voice, kVoices> voices_{};
};

}  // namespace drev::sound
