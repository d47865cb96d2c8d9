#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/core/Screen.h"
#include "engine/store/Store.h"

namespace drev::launch {

// A run of the game, as the command line gives it: what a headless run, a screenshot's scenario and the window
// share.
struct Options {
    std::optional<std::string> script;
    bool autoplay = false;
    std::filesystem::path store;
    std::chrono::milliseconds storeOpenPatience = StoreOptions{}.openPatience;  // for a store held at launch
    int fps = 60;
    std::optional<std::uint32_t> seed;
    std::optional<std::string> log;
    std::optional<std::string> scene;
    bool quiet = false;
    std::optional<std::string> feedUrl;  // where every scene's promotions fetch their feed
    Screen screen;                       // the size (--size) and safe area (--safe-area) the interface lays out on
};

}  // namespace drev::launch
