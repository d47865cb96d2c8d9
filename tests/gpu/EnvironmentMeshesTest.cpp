#include <gtest/gtest.h>

#include <array>
#include <functional>

#include "gpu/Meshes.h"
#include "scenes/Environments.h"
#include "scenes/GamePlayLevels.h"
#include "tests/engine/Support.h"

namespace drev::gpu {
namespace {

class EnvironmentMeshesTest : public ::testing::Test, public testing::EngineFixture {
protected:
    void SetUp() override { Start(); }
};

// A phone draws a level of fifty soldiers within 150,000 triangles. A place keeps to a third of that even if
// every round shape in it came near enough to take its finest mesh (far ones take coarser ones).
TEST_F(EnvironmentMeshesTest, EachPlaceStaysWithinAThirdOfTheLevelsTrianglesAtItsFinest) {
    std::array<std::size_t, 4> perKind{};
    for (ShapeKind kind : {ShapeKind::Box, ShapeKind::Sphere, ShapeKind::Capsule, ShapeKind::Cylinder})
        perKind[static_cast<std::size_t>(kind)] = BuildMesh(kind, MeshDetail::Normal).indices.size() / 3;
    for (std::size_t e = 0; e < scenes::kEnvironments.size(); ++e) {
        SCOPED_TRACE(scenes::kEnvironments[e].name);
        auto root = scenes::BuildEnvironment(e);
        std::size_t triangles = 0;
        std::function<void(GameObject&)> count = [&](GameObject& o) {
            if (auto s = o.GetComponent<Shape>()) triangles += perKind[static_cast<std::size_t>(s->kind)];
            for (const auto& child : o.children()) count(*child);
        };
        count(*root);
        EXPECT_LE(triangles, 50'000u);
        root->SetActive(false);
    }
}

}  // namespace
}  // namespace drev::gpu
