#pragma once

#include <string_view>

#include "engine/core/GameObject.h"

namespace drev::game {

// Shows or hides a scene object that the scene was meant to set; one that is missing is logged and
// skipped, so that the rest of the step still happens.
bool SetShown(const Ref<GameObject>& object, bool shown, const Component& owner, std::string_view field);

// Logs a scene value that is missing: "<Type> on <object>: <field> is not set".
void LogMissing(const Component& owner, std::string_view field);

}  // namespace drev::game
