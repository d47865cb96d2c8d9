#pragma once

#include <cstdint>
#include <vector>

namespace drev {

// A picture in memory: 8-bit RGBA pixels, rows from the top. What an Image element shows.
struct Texture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // width × height × 4
};

}  // namespace drev
