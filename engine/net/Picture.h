#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "engine/ui/Texture.h"

namespace drev {

// The most memory the decoder holds at once for a w x h picture of the heaviest kind it takes, a 16-bit RGBA
// PNG, interlaced: its inflated scanlines (8 bytes a pixel) in a buffer that may have doubled on the way, the
// 16-bit image (8) and its largest interlace pass (4), so 28 bytes a pixel, and a little for tables and the
// scanlines' filter bytes.
constexpr std::size_t DecodeBytesFor(int w, int h) {
    return 28 * static_cast<std::size_t>(w > 0 ? w : 0) * static_cast<std::size_t>(h > 0 ? h : 0) + (1u << 20);
}

// Bounds on a picture taken from outside the game.
struct PictureLimits {
    int maxWidth = 2048;
    int maxHeight = 2048;
    // Most memory the decoder may hold at once; a damaged file must not make it ask for more. By default what
    // the largest picture within the size cap needs, so that every picture the size cap lets through decodes.
    std::size_t maxDecodeBytes = DecodeBytesFor(maxWidth, maxHeight);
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
