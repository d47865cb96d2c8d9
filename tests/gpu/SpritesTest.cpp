#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/loop/Engine.h"
#include "engine/ui/UI.h"
#include "gpu/Sprites.h"
#include "scenes/Catalog.h"

namespace drev::testing {
namespace {

// The pictures that fill the screen hide what lies beneath: every texel of them is opaque. The house adverts
// among them, over a menu that must not show through.
TEST(SpritesTest, FullScreenPicturesAreOpaqueEverywhere) {
    for (const char* name : {"house_splash", "house_interstitial", "house_video", "menu_background",
                             "selection_background", "loading", "splash"}) {
        SCOPED_TRACE(name);
        auto picture = gpu::SpritePicture(name);
        ASSERT_TRUE(picture);
        ASSERT_EQ(picture->rgba.size(), static_cast<std::size_t>(picture->width * picture->height * 4));
        int seeThrough = 0;
        for (std::size_t i = 3; i < picture->rgba.size(); i += 4)
            if (picture->rgba[i] != 255) ++seeThrough;
        EXPECT_EQ(seeThrough, 0);
    }
}

// Every sprite an image of the game's scenes names is drawn in code: a name without a picture would show as a
// plain rectangle (the HUD's icons, the crosshair, the adverts' marks among them).
TEST(SpritesTest, EverySpriteTheScenesNameHasAPicture) {
    Log::SetEcho(false);
    SceneCatalog catalog;
    scenes::AddGameScenes(catalog);
    RegisterEngineTypes();
    scenes::RegisterGameTypes();
    for (const std::string& scene : catalog.Names()) {
        SCOPED_TRACE(scene);
        EngineOptions o;
        o.scenes = &catalog;
        Engine engine(std::move(o));
        engine.Boot(scene);
        engine.Frame(1.0 / 60);
        std::vector<Component*> images;
        engine.world().AllOfType(TypeOf<Image>(), images, false);
        for (Component* c : images) {
            const std::string& sprite = static_cast<Image*>(c)->sprite;
            // Previews are rendered from a scene of their own, not painted.
            if (sprite.empty() || sprite.starts_with("preview:")) continue;
            EXPECT_TRUE(gpu::SpritePicture(sprite)) << sprite << " on " << c->name();
        }
    }
}

}  // namespace
}  // namespace drev::testing
