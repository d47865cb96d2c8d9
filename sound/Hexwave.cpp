#include "sound/Hexwave.h"

#include <mutex>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#pragma GCC diagnostic ignored "-Wpedantic"
#pragma GCC diagnostic ignored "-Wconversion"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#define STB_HEXWAVE_IMPLEMENTATION
#include <stb/stb_hexwave.h>
#pragma GCC diagnostic pop

namespace drev::sound {

Hexwave::Hexwave(const HexShape& s) {
    // The library's band-limiting tables are made once for the process and only read after that.
    static std::once_flag tables;
    std::call_once(tables, [] { hexwave_init(32, 16, nullptr); });
    hexwave_create(&wave_, s.reflect, s.peakTime, s.halfHeight, s.zeroWait);
}

void Hexwave::Generate(float* out, int n, float cyclesPerSample) {
    hexwave_generate_samples(out, n, &wave_, cyclesPerSample);
}

}  // namespace drev::sound
