#pragma once

#include <cstdint>

namespace drev {

// The running engine's clock: the loop advances it, `Time` reads it. Game time is scaled time:
// deltaTime = real frame time × scale.
struct Clock {
    static constexpr float kFixedStep = 0.02f;

    float delta = 0, unscaledDelta = 0, scale = 1;
    double time = 0, unscaledTime = 0;
    bool inFixedStep = false;
    std::uint64_t frame = 0;

    // This frame's game time, or inside FixedUpdate this step's.
    float deltaTime() const { return inFixedStep ? kFixedStep : delta; }
    void SetScale(float s) { scale = s < 0 ? 0 : s; }
};

Clock& CurrentClock();

// The engine's clock, as components read it.
class Time {
public:
    static float deltaTime();          // this frame's (or, inside FixedUpdate, this step's) game time
    static float unscaledDeltaTime();  // this frame's real time
    static double time();              // game time since start-up
    static double unscaledTime();      // real frame time summed since start-up
    static float timeScale();
    static void SetTimeScale(float scale);
    static float fixedDeltaTime() { return Clock::kFixedStep; }
    static std::uint64_t frameCount();
};

}  // namespace drev
