// Prints every level of the gameplay scene as it is built: each object under each level by path, with its
// place, turn and size, one a line in scene order. tests/autoplay/same_run.sh digests it, so that two runs and
// two builds are seen to lay every level out alike.
#include <cstdio>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/loop/Engine.h"
#include "scenes/GamePlay.h"

namespace {

void Print(const drev::GameObject& o) {
    const drev::Vec3 p = o.transform.position(), s = o.transform.localScale();
    const drev::Quat r = o.transform.rotation();
    std::printf("%s %.4f %.4f %.4f | %.4f %.4f %.4f %.4f | %.4f %.4f %.4f\n", o.path().c_str(), p.x, p.y, p.z, r.x, r.y,
                r.z, r.w, s.x, s.y, s.z);
    for (const auto& child : o.children()) Print(*child);
}

bool IsLevel(const std::string& name) {
    for (const char* prefix : {"Mode1Level", "Mode2Level", "Mode3Level"})
        if (name.starts_with(prefix)) return true;
    return false;
}

}  // namespace

int main() {
    drev::Log::SetEcho(false);
    drev::SceneCatalog catalog;
    drev::scenes::AddGamePlayScene(catalog);
    drev::EngineOptions options;
    options.scenes = &catalog;
    options.seed = 7;
    drev::Engine engine(std::move(options));
    engine.Boot("GamePlay");
    int levels = 0;
    for (const auto& root : engine.world().Roots())
        if (IsLevel(root->name())) {
            Print(*root);
            ++levels;
        }
    if (levels != 140) {
        std::fprintf(stderr, "layout_dump: %d levels, not 140\n", levels);
        return 1;
    }
    return 0;
}
