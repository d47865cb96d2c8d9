#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace drev::gpu {

// The game ships no downloaded pictures: each sprite name the scenes use is drawn here in code, as RGBA.
struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
    // Texels at each edge kept unstretched (rounded corners and rims); 0: the whole picture stretches.
    int border = 0;
};

// The picture for a sprite name; none for a name the game does not draw (drawn as a plain rectangle).
std::optional<Picture> SpritePicture(std::string_view name);

}  // namespace drev::gpu
