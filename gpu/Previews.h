#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/World.h"
#include "engine/render/Shape.h"
#include "gpu/Atmosphere.h"

namespace drev::gpu {

// The small world a preview picture shows ("preview:env/<index>": an environment from above its play area;
// "preview:gun/<index>": a shop gun's model at three-quarters on a plain backdrop), built aside from the
// running game under a holder that stays switched off, so that no component of it wakes or hears a hook,
// and it touches nothing of the game's (its physics, its indexes, its current world).
struct PreviewScene {
    PreviewScene() = default;
    ~PreviewScene();  // its objects go as they came, with no hook run
    PreviewScene(const PreviewScene&) = delete;

    World world;
    std::vector<const Shape*> shapes;  // every shape under the holder that would be shown
    Vec3 eye;
    Quat rotation;
    float fieldOfView = 50;
    Atmosphere atmosphere;
    Color backdrop{0.5f, 0.55f, 0.6f, 1};
    int width = 384, height = 216;
};

// The preview a sprite name asks for; null, with nothing built, for any other name or an index out of range.
std::unique_ptr<PreviewScene> BuildPreview(std::string_view sprite);

}  // namespace drev::gpu
