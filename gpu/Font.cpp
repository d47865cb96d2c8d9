/*
 * Turns UTF-8 text into placed rectangles whose bitmaps sit in one shared atlas. Layout decodes
 * the text, has glyph() rasterise what the cache lacks, breaks lines by the glyphs' advances and
 * centres them; TakeDirtyRows then tells which atlas rows to upload. A face has to be loaded
 * before there is anything to lay out. A full atlas is wiped whole, so glyphs laid out earlier
 * lose their bitmaps unless beforeReset gets them drawn first.
 */
#include "gpu/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

namespace drev::gpu {

namespace {
FT_Library Lib(void* p) { return static_cast<FT_Library>(p); }
FT_Face Face(void* p) { return static_cast<FT_Face>(p); }
}  // namespace

// The lead byte gives the sequence length and the top bits, and each continuation byte adds six
// more: E2 82 AC starts as 2, becomes 130, then 8364, which is U+20AC.
std::vector<std::uint32_t> DecodeUtf8(std::string_view text) {
    std::vector<std::uint32_t> out;
    for (std::size_t i = 0; i < text.size();) {
        auto b = static_cast<unsigned char>(text[i]);
        int extra = 0;
        std::uint32_t cp = b;
        if (b < 0x80) extra = 0;
        else if ((b >> 5) == 6) extra = 1, cp = b & 0x1Fu;
        else if ((b >> 4) == 14) extra = 2, cp = b & 0x0Fu;
        else if ((b >> 3) == 30) extra = 3, cp = b & 0x07u;
        else extra = -1;
        bool ok = extra >= 0;
        for (int k = 1; ok && k <= extra; ++k) {
            std::size_t at = i + static_cast<std::size_t>(k);
            ok = at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80;
            if (ok) cp = (cp << 6) | (static_cast<unsigned char>(text[at]) & 0x3Fu);
        }
        if (!ok) {
            out.push_back(0xFFFD);
            // Skips one byte, not the whole expected sequence, so a valid character right after a
            // broken lead byte is still decoded.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

Font::Font() : atlas_(static_cast<std::size_t>(kAtlasSize) * kAtlasSize, 0) {}

Font::~Font() {
    // The face goes before the library that made it; fontData_, which the face reads, is a member
    // and outlives this body.
    if (face_) FT_Done_Face(Face(face_));
    if (library_) FT_Done_FreeType(Lib(library_));
}

bool ReadPlainFile(const std::filesystem::path& file, std::vector<std::uint8_t>& data) {
    // Far beyond any file the game ships.
    constexpr std::uintmax_t kLargest = std::uintmax_t{64} << 20;
    data.clear();
    std::error_code ec;
    // On an error file_size returns the largest value, so a failed query is refused as well.
    if (!std::filesystem::is_regular_file(file, ec) || std::filesystem::file_size(file, ec) > kLargest || ec)
        return false;
    std::ifstream in(file, std::ios::binary);
    data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (!in.eof() || in.bad() || data.empty()) {
        data.clear();
        return false;
    }
    return true;
}

bool Font::Load(const std::filesystem::path& path, std::string& error, const FileReader& read) {
    if (!library_) {
        FT_Library lib = nullptr;
        if (FT_Init_FreeType(&lib) != 0) {
            error = "FreeType cannot start";
            return false;
        }
        library_ = lib;
    }
    // FreeType reads the face from this memory for as long as the face lives.
    std::vector<std::uint8_t> data;
    // The new face is opened before the old one is released, so a failed load leaves the previous
    // font usable.
    FT_Face face = nullptr;
    if (!read(path, data) ||
        FT_New_Memory_Face(Lib(library_), data.data(), static_cast<FT_Long>(data.size()), 0, &face) != 0) {
        error = "cannot read the font " + path.string();
        return false;
    }
    // The old face must be closed before its bytes are replaced. Moving the vector keeps its
    // buffer where it is, so the new face's pointer into it stays valid.
    if (face_) FT_Done_Face(Face(face_));
    face_ = face;
    fontData_ = std::move(data);
    reset();
    return true;
}

void Font::reset() {
    std::fill(atlas_.begin(), atlas_.end(), 0);
    glyphs_.clear();
    penX_ = penY_ = 1;
    shelfHeight_ = 0;
    // The whole atlas counts as changed, so that the next upload also wipes the old glyphs from
    // the texture.
    dirtyFirst_ = 0;
    dirtyLast_ = kAtlasSize;
}

std::pair<int, int> Font::TakeDirtyRows() {
    if (dirtyFirst_ >= dirtyLast_) return {0, 0};
    auto r = std::make_pair(dirtyFirst_, dirtyLast_);
    // An inverted range means no change, and lets the min and max in glyph() start afresh.
    dirtyFirst_ = kAtlasSize;
    dirtyLast_ = 0;
    return r;
}

Font::Metrics Font::metrics(int pixelSize) {
    FT_Face f = Face(face_);
    FT_Set_Pixel_Sizes(f, 0, static_cast<FT_UInt>(pixelSize));
    // FreeType gives these in 1/64 pixel: 1216 means 19 pixels.
    return {static_cast<float>(f->size->metrics.ascender) / 64.0f, static_cast<float>(f->size->metrics.height) / 64.0f};
}

// Packs glyphs left to right on shelves, each as high as its tallest glyph, with a blank texel
// between neighbours. The pointer returned holds until the next reset clears the map; nullptr
// means that the glyph cannot be rendered or is too large for the atlas.
const Glyph* Font::glyph(std::uint32_t codepoint, int pixelSize) {
    // The size fills the upper 32 bits and the code point the lower, so one letter at two sizes
    // makes two entries.
    std::uint64_t key = (static_cast<std::uint64_t>(pixelSize) << 32) | codepoint;
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return &it->second;
    FT_Face f = Face(face_);
    FT_Set_Pixel_Sizes(f, 0, static_cast<FT_UInt>(pixelSize));
    if (FT_Load_Char(f, codepoint, FT_LOAD_RENDER) != 0) return nullptr;
    const FT_Bitmap& bm = f->glyph->bitmap;
    int w = static_cast<int>(bm.width), h = static_cast<int>(bm.rows);
    // Whatever passes here fits an empty atlas with its margins, so the retry after a reset below
    // cannot recurse again.
    if (w + 2 > kAtlasSize || h + 2 > kAtlasSize) return nullptr;
    if (penX_ + w + 1 > kAtlasSize) {
        penX_ = 1;
        penY_ += shelfHeight_ + 1;
        shelfHeight_ = 0;
    }
    if (penY_ + h + 1 > kAtlasSize) {
        // Must run while the atlas still holds the old bitmaps.
        if (beforeReset) beforeReset();
        reset();
        return glyph(codepoint, pixelSize);
    }
    Glyph g{penX_,
            penY_,
            w,
            h,
            f->glyph->bitmap_left,
            f->glyph->bitmap_top,
            static_cast<float>(f->glyph->advance.x) / 64.0f};
    for (int row = 0; row < h; ++row)
        std::copy_n(bm.buffer + row * bm.pitch, w,
                    atlas_.begin() + static_cast<std::ptrdiff_t>((penY_ + row) * kAtlasSize + penX_));
    dirtyFirst_ = std::min(dirtyFirst_, penY_);
    dirtyLast_ = std::max(dirtyLast_, penY_ + h);
    penX_ += w + 1;
    shelfHeight_ = std::max(shelfHeight_, h);
    // Glyphs without pixels, such as a space, are kept too, for their advance.
    return &glyphs_.emplace(key, g).first->second;
}

std::vector<PlacedGlyph> Font::Layout(std::string_view text, int pixelSize, const Rect& box) {
    std::vector<PlacedGlyph> out;
    if (!face_ || pixelSize <= 0 || text.empty()) return out;
    const auto codepoints = DecodeUtf8(text);
    // Glyphs first, so that a reset of the atlas happens before any is placed.
    for (std::uint32_t cp : codepoints)
        if (cp != '\n') glyph(cp, pixelSize);
    const Metrics m = metrics(pixelSize);
    auto advanceOf = [&](std::uint32_t cp) {
        const Glyph* g = glyph(cp, pixelSize);
        return g ? g->advance : 0.0f;
    };

    // Lines: break at newlines, and at the last space before the box's width runs out.
    std::vector<std::pair<std::size_t, std::size_t>> lines;
    std::vector<float> widths;
    std::size_t start = 0;
    const std::size_t n = codepoints.size();
    while (true) {
        float width = 0, widthAtSpace = 0;
        // npos means that the line has no space yet to break at.
        std::size_t i = start, lastSpace = std::string::npos;
        bool wrapped = false;
        for (; i < n && codepoints[i] != '\n'; ++i) {
            float a = advanceOf(codepoints[i]);
            if (codepoints[i] == ' ') {
                lastSpace = i;
                widthAtSpace = width;
            }
            // Words are never split: one too long for the box runs past its edges.
            if (width + a > box.width && lastSpace != std::string::npos) {
                wrapped = true;
                break;
            }
            width += a;
        }
        if (wrapped) {
            // The space at the break belongs to neither line. With advances of 20 and a box of
            // 100, "aaa bbb" overflows at the second b (120), so the first line is "aaa", 60 wide,
            // and the next starts at the first b.
            lines.emplace_back(start, lastSpace);
            widths.push_back(widthAtSpace);
            start = lastSpace + 1;
            continue;
        }
        // A newline at the very end still adds an empty line, which counts in the height.
        lines.emplace_back(start, i);
        widths.push_back(width);
        if (i >= n) break;
        start = i + 1;  // past the newline
    }

    const float total = m.lineHeight * static_cast<float>(lines.size());
    // With y up, this starts at the box's top, goes down half the spare height and then the
    // ascender. A box at 0, 100 high, with two lines of 20 and an ascender of 15 gives baselines
    // at 55 and 35.
    float baseline = box.y + box.height - (box.height - total) / 2 - m.ascender;
    for (std::size_t l = 0; l < lines.size(); ++l) {
        float pen = box.x + (box.width - widths[l]) / 2;
        for (std::size_t i = lines[l].first; i < lines[l].second; ++i) {
            const Glyph* g = glyph(codepoints[i], pixelSize);
            if (!g) continue;
            if (g->width > 0 && g->height > 0) {
                // Rounding puts texels on whole pixels; pen itself keeps its fraction, so the
                // errors do not add up along the line. The bitmap's lower edge is top - height
                // above the baseline.
                Rect r{std::round(pen) + static_cast<float>(g->left),
                       std::round(baseline) + static_cast<float>(g->top - g->height), static_cast<float>(g->width),
                       static_cast<float>(g->height)};
                out.push_back({r, *g});
            }
            pen += g->advance;
        }
        baseline -= m.lineHeight;
    }
    return out;
}

}  // namespace drev::gpu
