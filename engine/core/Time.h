#pragma once

#include <cstdint>

namespace drev {

// The engine's clock. Game time is scaled time: deltaTime = real frame time × timeScale.
class Time {
public:
    static float deltaTime();          // this frame's (or, inside FixedUpdate, this step's) game time
    static float unscaledDeltaTime();  // this frame's real time
    static double time();              // game time since start-up
    static double unscaledTime();      // real frame time summed since start-up
    static float timeScale();
    static void SetTimeScale(float scale);
    static float fixedDeltaTime() { return 0.02f; }
    static std::uint64_t frameCount();
};

}  // namespace drev
