#pragma once

#include <filesystem>
#include <ostream>
#include <string>

#include "engine/loop/Engine.h"

namespace drev::launch {

// Points every promotion of the engine's world at the feed address (the --feed-url of either front end).
void UseFeedUrl(Engine& engine, const std::string& address);

// Where the player's store lives when no --store is given.
std::filesystem::path DefaultStorePath();

// The exit status of a game refused because another Drevmark process holds its store.
constexpr int kStoreInUseStatus = 3;

// True, having said so on `err`, when another Drevmark holds the engine's store: the front end then exits
// with kStoreInUseStatus rather than play a run that saves nothing.
bool RefusedForAnotherGame(Engine& engine, std::ostream& err);

}  // namespace drev::launch
