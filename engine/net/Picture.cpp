/*
 * Turns PNG or JPEG bytes into a texture of 8-bit RGBA pixels while capping the memory the decoder
 * may hold. stb_image is compiled in here with its allocation macros pointed at the budget
 * functions, so those functions and macros must come before its include. DecodePicture checks the
 * signature and length, sets a budget for the calling thread, holds the header's size against the
 * limits, and only then decodes and copies the pixels out. The budget pointer is per thread, so
 * decodes running side by side do not share a count.
 */
#include "engine/net/Picture.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace drev {

namespace {

// The decoder's allocations go through here, so that one decode has a memory cap. The budget is the calling
// thread's: it is set for the length of one DecodePicture call and only stb_image, inside it, draws on it.
struct DecodeBudget {
    std::size_t limit = 0;
    std::size_t used = 0;
};
// Null outside a BudgetScope, and then BudgetMalloc and BudgetRealloc refuse every request.
thread_local DecodeBudget* t_budget = nullptr;

// Every block carries its size in front, so that frees and reallocations give back what they took.
constexpr std::size_t kHeader = alignof(std::max_align_t);

void* BudgetMalloc(std::size_t size) {
    DecodeBudget* b = t_budget;
    // used stays at or below limit, so the subtraction cannot wrap, while used + size could. With
    // limit 100 and used 90, a request for 10 passes and one for 11 is refused. The last test
    // keeps size + kHeader from wrapping.
    if (!b || size > b->limit - b->used || size > SIZE_MAX - kHeader) return nullptr;
    auto* raw = static_cast<unsigned char*>(std::malloc(size + kHeader));
    if (!raw) return nullptr;
    std::memcpy(raw, &size, sizeof size);
    b->used += size;
    return raw + kHeader;
}

void BudgetFree(void* p) {
    if (!p) return;
    auto* raw = static_cast<unsigned char*>(p) - kHeader;
    std::size_t size;
    std::memcpy(&size, raw, sizeof size);
    if (DecodeBudget* b = t_budget) b->used -= size < b->used ? size : b->used;
    std::free(raw);
}

void* BudgetRealloc(void* p, std::size_t size) {
    if (!p) return BudgetMalloc(size);
    auto* raw = static_cast<unsigned char*>(p) - kHeader;
    std::size_t old;
    std::memcpy(&old, raw, sizeof old);
    DecodeBudget* b = t_budget;
    if (!b || size > SIZE_MAX - kHeader) return nullptr;
    // Only the growth is charged: going from 40 to 100 bytes needs 60 left in the budget. A
    // refusal leaves the old block valid and counted, as callers of realloc expect.
    if (size > old && size - old > b->limit - b->used) return nullptr;
    auto* grown = static_cast<unsigned char*>(std::realloc(raw, size + kHeader));
    if (!grown) return nullptr;
    std::memcpy(grown, &size, sizeof size);
    b->used = b->used - old + size;
    return grown + kHeader;
}

class BudgetScope {
public:
    explicit BudgetScope(std::size_t limit) : budget_{limit, 0}, previous_(t_budget) { t_budget = &budget_; }
    ~BudgetScope() { t_budget = previous_; }
    BudgetScope(const BudgetScope&) = delete;

private:
    DecodeBudget budget_;
    DecodeBudget* previous_;
};

}  // namespace

}  // namespace drev

#define STBI_MALLOC(sz) ::drev::BudgetMalloc(sz)
#define STBI_REALLOC(p, newsz) ::drev::BudgetRealloc(p, newsz)
#define STBI_FREE(p) ::drev::BudgetFree(p)
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#define STBI_MAX_DIMENSIONS 8192
#define STBI_ASSERT(x) ((void)0)
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

namespace drev {

namespace {

bool IsPng(std::string_view b) { return b.size() >= 8 && std::memcmp(b.data(), "\x89PNG\r\n\x1a\n", 8) == 0; }
bool IsJpeg(std::string_view b) { return b.size() >= 3 && std::memcmp(b.data(), "\xff\xd8\xff", 3) == 0; }

}  // namespace

DecodedPicture DecodePicture(std::string_view bytes, const PictureLimits& limits) {
    if (!IsPng(bytes) && !IsJpeg(bytes)) return {nullptr, "not a PNG or JPEG picture"};
    // stb_image takes the length as an int; a larger one would not survive the cast below.
    if (bytes.size() > static_cast<std::size_t>(INT32_MAX)) return {nullptr, "the picture is too large"};
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    const int size = static_cast<int>(bytes.size());

    // Set before the header is read, since that may allocate too, and alive until after
    // stbi_image_free, so that the frees are counted back.
    BudgetScope scope(limits.maxDecodeBytes);
    int w = 0, h = 0, channels = 0;
    if (!stbi_info_from_memory(data, size, &w, &h, &channels))
        return {nullptr, std::string("the picture's header cannot be read: ") + stbi_failure_reason()};
    if (w <= 0 || h <= 0 || w > limits.maxWidth || h > limits.maxHeight)
        return {nullptr, "the picture is " + std::to_string(w) + " x " + std::to_string(h) + ", above the " +
                             std::to_string(limits.maxWidth) + " x " + std::to_string(limits.maxHeight) + " allowed"};

    int dw = 0, dh = 0;
    // The 4 asks for RGBA whatever the file holds; channels receives the file's own count.
    stbi_uc* pixels = stbi_load_from_memory(data, size, &dw, &dh, &channels, 4);
    if (!pixels) return {nullptr, std::string("the picture cannot be decoded: ") + stbi_failure_reason()};
    auto texture = std::make_shared<Texture>();
    // The decode gave what the header said; anything else means a damaged file.
    if (dw != w || dh != h) {
        stbi_image_free(pixels);
        return {nullptr, "the picture cannot be decoded: its size changed while decoding"};
    }
    texture->width = dw;
    texture->height = dh;
    // The cast comes first so that the whole product is taken in size_t: 2048 x 2048 gives
    // 16,777,216 bytes.
    texture->pixels.assign(pixels, pixels + static_cast<std::size_t>(dw) * dh * 4);
    stbi_image_free(pixels);
    return {std::move(texture), {}};
}

}  // namespace drev
