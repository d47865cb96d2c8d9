#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace drev::window {

// Reads a whole file the game ships (the font) through SDL_RWFromFile: a path on the desktop, and on Android
// a name inside the APK's assets, which no path reaches. False when it cannot be read whole.
bool ReadGameFile(const std::filesystem::path& file, std::vector<std::uint8_t>& data);

}  // namespace drev::window
