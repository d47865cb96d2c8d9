/*
 * Turns a missing scene reference into a log line and a false result, so callers can carry on.
 */
#include "game/shared/SceneValues.h"

#include <string>

#include "engine/core/Log.h"

namespace drev::game {

void LogMissing(const Component& owner, std::string_view field) {
    // The owner's object reference may be empty; "?" then stands for its name.
    auto o = owner.gameObject();
    Log::Write(owner.type().name + " on " + (o ? o->name() : std::string("?")) + ": " + std::string(field) +
               " is not set");
}

bool SetShown(const Ref<GameObject>& object, bool shown, const Component& owner, std::string_view field) {
    if (!object) {
        LogMissing(owner, field);
        return false;
    }
    object->SetActive(shown);
    return true;
}

}  // namespace drev::game
