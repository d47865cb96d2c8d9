#pragma once

#include <array>
#include <cstdint>

namespace drev::sound {

// The master bus's limiter: whatever the voices sum to, no sample leaves at or above full scale. It looks
// `kWindow` frames ahead, so the gain is already down when a peak arrives: the gain falls along a ramp of that
// many frames, never in a step, and rises again slowly, so a loud moment dips the whole mix smoothly instead of
// cutting its peaks flat. Both channels share one gain, so a sound keeps its place between the ears. Allocates
// nothing; the mix comes out `kLatency` frames late.
class Limiter {
public:
    static constexpr int kWindow = 64;  // 1.5 ms at 44.1 kHz
    static constexpr int kLatency = kWindow - 1;
    static constexpr float kCeiling = 0.97f;
    static constexpr int kMaxChannels = 2;  // channels past the second pass as they are

    explicit Limiter(int sampleRate, float releaseSeconds = 0.15f);

    // In place, `frames` frames of `channels` interleaved channels.
    void Process(float* samples, int frames, int channels);
    // The gain the last frame left with: 1 while nothing is limited.
    float gain() const { return gain_; }
    // The lowest gain since the last call.
    float TakeLowestGain();

private:
    struct Held {
        std::uint64_t frame;
        float gain;
    };

    float release_;
    // What each frame needs, the lowest of the last kWindow kept as a rising queue (oldest first).
    std::array<Held, kWindow> held_{};
    std::size_t heldFirst_ = 0, heldCount_ = 0;
    float envelope_ = 1;
    // The envelope's last kWindow values, averaged into the gain: the ramp.
    std::array<float, kWindow> ramp_{};
    double rampSum_ = kWindow;
    // The frames waiting to come out.
    std::array<std::array<float, kMaxChannels>, kWindow> delay_{};
    std::uint64_t frame_ = 0;
    float gain_ = 1, lowest_ = 1;
};

}  // namespace drev::sound
