#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"

namespace drev::gpu {

// One glyph in the atlas: where its bitmap sits (pixels) and how it stands on the baseline.
struct Glyph {
    int x = 0, y = 0, width = 0, height = 0;  // in the atlas
    int left = 0, top = 0;                    // bitmap offset from the pen, y up
    float advance = 0;
};

// A glyph placed for drawing: its screen rectangle (origin bottom left) and its atlas rectangle.
struct PlacedGlyph {
    Rect screen;
    Glyph glyph;
};

// Reads a whole file the game ships into `data`; false when it cannot be read whole. A shell whose files are
// not plain paths (the phone's, inside the APK's assets) gives its own.
using FileReader = std::function<bool(const std::filesystem::path&, std::vector<std::uint8_t>&)>;
bool ReadPlainFile(const std::filesystem::path& file, std::vector<std::uint8_t>& data);

// DejaVu Sans (or the font at the path given) through FreeType: glyphs rasterised at the sizes asked for
// into one single-channel atlas, texts laid out centred in their rectangles with word wrapping.
class Font {
public:
    static constexpr int kAtlasSize = 1024;

    Font();
    ~Font();
    Font(const Font&) = delete;

    // False (with the reason in `error`) when the file cannot be read as a font.
    bool Load(const std::filesystem::path& path, std::string& error, const FileReader& read = ReadPlainFile);
    bool loaded() const { return face_ != nullptr; }

    // Lays out `text` at `pixelSize`, centred in `box`; glyphs missing from the atlas are added first.
    std::vector<PlacedGlyph> Layout(std::string_view text, int pixelSize, const Rect& box);

    // The atlas, top row first in memory as uploaded: rows of kAtlasSize bytes.
    const std::vector<std::uint8_t>& atlas() const { return atlas_; }
    // Rows changed since the last call (empty when none): [first, last).
    std::pair<int, int> TakeDirtyRows();
    // Called before the atlas is cleared to make room, so that glyphs already laid out get drawn first.
    std::function<void()> beforeReset;

private:
    const Glyph* glyph(std::uint32_t codepoint, int pixelSize);
    struct Metrics {
        float ascender = 0, lineHeight = 0;
    };
    Metrics metrics(int pixelSize);
    void reset();

    void* library_ = nullptr;             // FT_Library
    void* face_ = nullptr;                // FT_Face
    std::vector<std::uint8_t> fontData_;  // the face's file, which FreeType reads in place
    std::vector<std::uint8_t> atlas_;
    std::unordered_map<std::uint64_t, Glyph> glyphs_;
    int penX_ = 1, penY_ = 1, shelfHeight_ = 0;
    int dirtyFirst_ = kAtlasSize, dirtyLast_ = 0;
};

// Decodes UTF-8; a malformed byte reads as U+FFFD.
std::vector<std::uint32_t> DecodeUtf8(std::string_view text);

}  // namespace drev::gpu
