#pragma once

#include <stb/stb_hexwave.h>

namespace drev::sound {

// One of stb_hexwave's wave shapes (its header draws them): a saw, a square, a triangle and the shapes between.
struct HexShape {
    int reflect;
    float peakTime, halfHeight, zeroWait;
};

// A band-limited oscillator of stb_hexwave: no aliasing whistle on high notes.
class Hexwave {
public:
    explicit Hexwave(const HexShape& shape);
    // `n` samples at `cyclesPerSample` (the pitch over the sample rate), carrying on from the last call.
    void Generate(float* out, int n, float cyclesPerSample);

private:
    HexWave wave_;
};

}  // namespace drev::sound
