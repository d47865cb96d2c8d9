#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "engine/ui/Texture.h"

namespace drev {

// Bounds on a picture taken from outside the game.
struct PictureLimits {
    int maxWidth = 2048;
    int maxHeight = 2048;
    // Most memory the decoder may hold at once; a damaged file must not make it ask for more.
    std::size_t maxDecodeBytes = 64u << 20;
};

struct DecodedPicture {
    std::shared_ptr<const Texture> texture;  // empty when the bytes were refused
    std::string error;                       // why, when they were
};

// Decodes PNG or JPEG bytes into a texture. Other formats, sizes above the limits (read from the header before
// anything is decoded) and files the decoder cannot finish within its memory cap are refused with a reason.
// Safe to call from any thread.
DecodedPicture DecodePicture(std::string_view bytes, const PictureLimits& limits = {});

}  // namespace drev
