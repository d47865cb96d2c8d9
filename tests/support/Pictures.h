/*
 * Builds small PNG and JPEG files as byte strings, and a PNG cut off after its header. Png and
 * Jpeg take their pixels from detail::Pixels and let stb_image_write send the encoded bytes
 * through detail::Append into the string they return. The writer is compiled as static, so several
 * sources can include this header without clashing symbols.
 */
#pragma once

// Pictures made in memory for tests.

#include <cstdint>
#include <string>
#include <vector>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace drev::testing {

namespace detail {
// The encoder may deliver a picture in several pieces, so each call adds to the string.
inline void Append(void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
}
// Three bytes a pixel, rows packed without padding. Each byte is its index times 7, kept to 8
// bits: byte 37 is 259 - 256 = 3. The same size thus gives the same picture every time.
inline std::vector<unsigned char> Pixels(int w, int h) {
    std::vector<unsigned char> p(static_cast<std::size_t>(w) * h * 3);
    for (std::size_t i = 0; i < p.size(); ++i) p[i] = static_cast<unsigned char>(i * 7);
    return p;
}
}  // namespace detail

inline std::string Png(int w, int h) {
    std::string out;
    auto px = detail::Pixels(w, h);
    stbi_write_png_to_func(detail::Append, &out, w, h, 3, px.data(), w * 3);
    return out;
}

inline std::string Jpeg(int w, int h) {
    std::string out;
    auto px = detail::Pixels(w, h);
    stbi_write_jpg_to_func(detail::Append, &out, w, h, 3, px.data(), 80);
    return out;
}

// A PNG signature and header chunk claiming w × h, with nothing after it.
inline std::string PngHeaderOnly(std::uint32_t w, std::uint32_t h) {
    // Most significant byte first, as PNG stores its numbers: 13 becomes 00 00 00 0D.
    auto be = [](std::uint32_t v) {
        return std::string{static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
                           static_cast<char>(v)};
    };
    // The explicit lengths keep the zero bytes that would otherwise end a literal early. 13 is the
    // size of the header's data: 4 + 4 for the two sides and 5 more.
    return std::string("\x89PNG\r\n\x1a\n", 8) + be(13) + "IHDR" + be(w) + be(h) +
           std::string("\x08\x02\x00\x00\x00", 5) + be(0);
}

}  // namespace drev::testing
