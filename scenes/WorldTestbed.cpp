/*
 * Builds a scene with one place per environment and switches between them. The builder creates
 * every place up front, each under its own root, and hands the roots to the view in table order.
 * From then on the view's update alone decides which root is active, by comparing its index with
 * the chosen number. Camera and preview pictures sit outside the roots, so switching leaves them
 * alone.
 */
#include "scenes/WorldTestbed.h"

#include <string>

#include "engine/core/TypeImpl.h"
#include "engine/physics/Physics.h"
#include "engine/render/Shape.h"
#include "engine/ui/UI.h"
#include "scenes/GamePlayLevels.h"
#include "scenes/Layout.h"

namespace drev::scenes {

// Writing `environment` is enough to switch, since each call compares every index again. A number
// without a place, such as 7 among five, hides them all.
void WorldTestbedView::Update() {
    for (std::size_t i = 0; i < places.size(); ++i)
        if (places[i]) places[i]->SetActive(static_cast<int>(i) == environment);
}

namespace {

void BuildWorldTestbed() {
    // A ground and a wall of each environment's own surfaces, in its own colours.
    constexpr const char* kGround[5] = {"sand", "concrete", "grass", "snow", "asphalt"};
    // Like `kGround`, indexed unchecked by position in `kEnvironments`, so a sixth environment
    // needs a sixth entry in both.
    constexpr const char* kWall[5] = {"mudbrick", "container", "bark", "ice", "windows_lit"};
    auto view = GameObject::Create("WorldTestbed")->AddComponent<WorldTestbedView>();
    for (std::size_t e = 0; e < kEnvironments.size(); ++e) {
        const Environment& env = kEnvironments[e];
        auto root = GameObject::Create(std::string("Env") + env.name);
        // Matches the default `environment` of 0 before the first update.
        root->SetActive(e == 0);
        view->places.push_back(root);
        auto ground = Shaped(root, "Ground", {0, -0.5f, 0}, {240, 1, 240}, ShapeKind::Box, env.ground);
        ground->GetComponent<Shape>()->material = kGround[e];
        auto wall = Shaped(root, "Wall", {-6, 2, 14}, {8, 4, 1}, ShapeKind::Box, env.props);
        wall->GetComponent<Shape>()->material = kWall[e];
        // Its top lies at 0.02 + 0.05 = 0.07, just above the ground's top at 0.
        auto pool = Shaped(root, "Pool", {5, 0.02f, -3}, {5, 0.1f, 4}, ShapeKind::Box, {0.35f, 0.5f, 0.6f, 1});
        pool->GetComponent<Shape>()->material = "water";
        // Past every environment's fog end: the plain one fades into the fog, the glowing one stays red.
        Shaped(root, "FoggedBeacon", {-30, 8, 262}, {16, 16, 16}, ShapeKind::Box, {1, 0, 0, 1});
        auto glowing = Shaped(root, "GlowingBeacon", {30, 8, 262}, {16, 16, 16}, ShapeKind::Box, {1, 0, 0, 1});
        glowing->GetComponent<Shape>()->glow = true;
    }
    auto camera = GameObject::Create("MainCamera");
    camera->SetTag("MainCamera");
    camera->transform.SetLocalPosition({0, 1.7f, -10});
    camera->transform.SetLocalRotation(Quat::Euler(5, 0, 0));
    camera->AddComponent<Camera>();

    auto canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    Picture(canvas, "EnvPreview", {20, 500, 352, 198}, "preview:env/0");
    Picture(canvas, "GunPreview1", {400, 560, 256, 128}, "preview:gun/0");
    Picture(canvas, "GunPreview2", {680, 560, 256, 128}, "preview:gun/1");
}

}  // namespace

// Hands over the function uncalled; no object is created here.
void AddWorldTestbed(SceneCatalog& catalog) { catalog.Add("WorldTestbed", BuildWorldTestbed); }

}  // namespace drev::scenes

DREV_REGISTER_TYPE(drev::scenes::WorldTestbedView);
