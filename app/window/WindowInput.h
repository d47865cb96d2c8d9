#pragma once

#include "app/window/InputMap.h"
#include "app/window/PlayerSink.h"
#include "app/window/Window.h"
#include "engine/loop/Engine.h"

namespace drev::window {

// Play: a live player in the scene and game time running.
bool Playing(Engine& engine);

// Every event SDL holds, in the order it came: the app's life cycle to the engine's, a context SDL made anew
// after a resume to the window, the rest to the game's input through the mapper.
void ReadEvents(Window& window, Engine& engine, PlayerSink& player, InputMapper& mapper);

// The mouse looks round (captured, relative) while the player's sink says it does, and is free to press the
// interface otherwise; each stretch of play starts looking.
void FollowLook(Engine& engine, PlayerSink& player, InputMapper& mapper);

}  // namespace drev::window
