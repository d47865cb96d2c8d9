#include "app/window/GameFiles.h"

#include <SDL.h>

namespace drev::window {

namespace {
// Far beyond any file the game ships; a folder opened as a file reports a size near the largest offset.
constexpr Sint64 kLargest = Sint64{64} << 20;
}  // namespace

bool ReadGameFile(const std::filesystem::path& file, std::vector<std::uint8_t>& data) {
    data.clear();
    SDL_RWops* in = SDL_RWFromFile(file.c_str(), "rb");
    if (!in) return false;
    const Sint64 size = SDL_RWsize(in);
    bool whole = size > 0 && size <= kLargest;
    if (whole) {
        data.resize(static_cast<std::size_t>(size));
        whole = SDL_RWread(in, data.data(), 1, data.size()) == data.size();
    }
    SDL_RWclose(in);
    if (!whole) data.clear();
    return whole;
}

}  // namespace drev::window
