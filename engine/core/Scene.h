#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace drev {

// The scenes the game is built with, by name, each with the code that builds its content. The first one
// added is the scene the game opens with.
class SceneCatalog {
public:
    using Builder = std::function<void()>;
    void Add(std::string name, Builder build);
    const Builder* Find(std::string_view name) const;
    std::vector<std::string> Names() const;
    const std::string& First() const;
    bool empty() const { return scenes_.empty(); }

private:
    std::vector<std::pair<std::string, Builder>> scenes_;
};

// The running engine's scenes: the catalog, the active scene, and the load that waits for the end of the frame.
struct SceneState {
    const SceneCatalog* catalog = nullptr;
    std::string active;
    std::optional<std::string> pending;
    // An unknown name is logged and ignored.
    void RequestLoad(std::string_view name);
};

SceneState& CurrentScenes();

// Loading scenes by name, as components do.
class SceneManager {
public:
    // Replaces the current scene at the end of this frame. An unknown name is logged and ignored.
    static void LoadScene(std::string_view name);
    static const std::string& activeSceneName();
};

}  // namespace drev
