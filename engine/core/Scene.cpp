/*
 * Keeps the scene builders in the order they were added and turns a load request into a pending
 * name. A request is checked against the catalog first, so only a known name reaches the pending
 * slot.
 */
#include "engine/core/Scene.h"

#include "engine/core/Current.h"
#include "engine/core/Log.h"

namespace drev {

void SceneCatalog::Add(std::string name, Builder build) {
    for (auto& [n, b] : scenes_)
        if (n == name) {
            // Replacing in place keeps the scene's position, so adding the opening scene again
            // leaves it first.
            b = std::move(build);
            return;
        }
    scenes_.emplace_back(std::move(name), std::move(build));
}

const SceneCatalog::Builder* SceneCatalog::Find(std::string_view name) const {
    for (auto& [n, b] : scenes_)
        if (n == name) return &b;
    return nullptr;
}

std::vector<std::string> SceneCatalog::Names() const {
    std::vector<std::string> out;
    for (auto& [n, b] : scenes_) out.push_back(n);
    return out;
}

const std::string& SceneCatalog::First() const {
    static const std::string none;
    return scenes_.empty() ? none : scenes_.front().first;
}

void SceneState::RequestLoad(std::string_view name) {
    if (!catalog || !catalog->Find(name)) {
        Log::Write("Scene \"" + std::string(name) + "\" is not in the game; load ignored");
        return;
    }
    // A later request in the same frame overwrites an earlier one: the last known name wins.
    pending = std::string(name);
}

SceneState& CurrentScenes() { return CurrentSlot<SceneState>::Get(); }

void SceneManager::LoadScene(std::string_view name) { CurrentScenes().RequestLoad(name); }
const std::string& SceneManager::activeSceneName() { return CurrentScenes().active; }

}  // namespace drev
