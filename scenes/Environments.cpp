#include "scenes/Environments.h"

#include <string>

#include "engine/physics/Physics.h"
#include "engine/render/Shape.h"
#include "kit/Rigs.h"
#include "scenes/GamePlayLevels.h"
#include "scenes/Layout.h"
#include "scenes/SceneSounds.h"

namespace drev::scenes {

namespace {

Ref<GameObject> Block(const std::string& name, Ref<GameObject> parent, Vec3 at, Vec3 size, Color color,
                      ShapeKind kind = ShapeKind::Box, bool solid = true) {
    auto o = Shaped(parent, name, at, size, kind, color);
    if (solid) o->AddComponent<BoxCollider>();
    return o;
}

// The five environments: each its own ground, props and colours around the same play area.
}  // namespace

Ref<GameObject> BuildEnvironment(std::size_t e) {
    {
        const Environment& env = kEnvironments[e];
        auto root = GameObject::Create(std::string("Env") + env.name);
        // The harbour's quay ends at x = 50, where the basin begins.
        Ref<GameObject> ground;
        if (env.water) {
            ground = Block("Quay", root, {-35, -0.5f, 0}, {170, 1, 240}, env.ground);
            auto water = kit::CreateWaterZone("Water", {90, -2.5f, 0}, {80, 3, 240});
            water->SetParent(root);
            Block("WaterSurface", root, {90, -1.2f, 0}, {80, 0.1f, 240}, env.accent, ShapeKind::Box, false);
        } else {
            ground = Block("Ground", root, {0, -0.5f, 0}, {240, 1, 240}, env.ground);
        }
        EnvironmentSounds(*root, *ground, e);
        // Props off the play lanes: houses, crates, trees, huts or towers by environment.
        const ShapeKind kinds[5] = {ShapeKind::Box, ShapeKind::Box, ShapeKind::Cylinder, ShapeKind::Box,
                                    ShapeKind::Box};
        const float heights[5] = {4, 3, 9, 3.5f, 14};
        for (int k = 0; k < 8; ++k) {
            float side = k % 2 ? 1.0f : -1.0f;
            float z = -45.0f + 14.0f * static_cast<float>(k);
            float h = heights[e] * (0.75f + 0.1f * static_cast<float>(k % 3));
            Block("Prop" + std::to_string(k + 1), root, {side * (30 + 3.0f * static_cast<float>(k % 3)), h / 2, z},
                  {6, h, 6}, env.props, kinds[e]);
        }
        Block("Cover1", root, {-6, 1, -8}, {5, 2, 1}, env.accent);
        Block("Cover2", root, {7, 1, 2}, {5, 2, 1}, env.accent);
        return root;
    }
}

}  // namespace drev::scenes
