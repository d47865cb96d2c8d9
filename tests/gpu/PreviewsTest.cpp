#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/loop/Engine.h"
#include "engine/physics/PhysicsWorld.h"
#include "gpu/Previews.h"
#include "scenes/Catalog.h"

namespace drev::gpu {
namespace {

// A preview's world is built beside the running game's: the game's world, physics and current world are as
// they were, none of the preview's components wakes (the harbour's has colliders and a water zone), and it goes
// without a trace.
TEST(PreviewsTest, APreviewIsBuiltAsideAndLeavesTheRunningGameAsItWas) {
    Log::SetEcho(false);
    scenes::RegisterGameTypes();
    Engine engine(EngineOptions{});
    engine.world().Create("GameObject");
    const std::size_t objects = engine.world().ObjectCount(), colliders = engine.physics().ColliderCount();
    for (const char* name : {"preview:env/0", "preview:env/1", "preview:env/4", "preview:gun/0", "preview:gun/15"}) {
        SCOPED_TRACE(name);
        auto scene = BuildPreview(name);
        ASSERT_TRUE(scene);
        EXPECT_FALSE(scene->shapes.empty());
        EXPECT_EQ(&CurrentWorld(), &engine.world());
        EXPECT_EQ(engine.world().ObjectCount(), objects);
        EXPECT_EQ(engine.physics().ColliderCount(), colliders) << "a preview's collider joined the game";
        for (const Shape* shape : scene->shapes) EXPECT_FALSE(shape->object().activeInHierarchy()) << "woken";
        scene.reset();
        EXPECT_EQ(&CurrentWorld(), &engine.world());
    }
    for (const char* other : {"preview:env/5", "preview:gun/16", "preview:env/", "preview:env/1x", "preview:car/1",
                              "preview:gun/-1", "btnBlue"})
        EXPECT_FALSE(BuildPreview(other)) << other;
}

}  // namespace
}  // namespace drev::gpu
