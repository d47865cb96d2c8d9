#pragma once

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

// "WorldTestbed": the window's world drawing laid bare for screenshots. A fixed camera looks along a ground
// that wears a material, at a wall wearing another, a pool of water to its right, and at two red beacons past
// the fog's end, the right one glowing; previews of environment 1 and guns 1 and 2 hang across the top. Each of the
// five environments has its own such place; one is shown at a time. Not part of the game.

namespace drev::scenes {

// Shows the place of environment `environment` (0 … 4, kEnvironments order) and hides the others.
class WorldTestbedView final : public Behaviour {
public:
    static constexpr const char* kTypeName = "WorldTestbedView";
    static void Describe(TypeBuilder<WorldTestbedView>& t) { t.field("environment", &WorldTestbedView::environment); }

    int environment = 0;
    std::vector<Ref<GameObject>> places;

    void Update() override;
};

void AddWorldTestbed(SceneCatalog& catalog);

}  // namespace drev::scenes
