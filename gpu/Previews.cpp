/*
 * Turns a preview's sprite name into a posed scene: objects, camera, light and the list of shapes
 * to draw. BuildPreview parses the name, builds either an environment or a gun under an inactive
 * holder, and sets the camera to suit. CollectShapes then walks the result, leaving pointers into
 * objects that belong to the scene's own world, so they must not outlive it.
 */
#include "gpu/Previews.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>
#include <optional>
#include <string>

#include "scenes/Environments.h"
#include "scenes/GamePlayLevels.h"
#include "scenes/GunModels.h"
#include "scenes/LoadoutGuns.h"

namespace drev::gpu {

namespace {

// The whole rest of the name must be a number: "preview:env/12" gives 12, while "preview:env/",
// "preview:env/12a" and a number too big for size_t give nothing.
std::optional<std::size_t> IndexAfter(std::string_view name, std::string_view prefix) {
    if (!name.starts_with(prefix)) return std::nullopt;
    const std::string_view digits = name.substr(prefix.size());
    std::size_t index = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
    if (error != std::errc{} || end != digits.data() + digits.size() || digits.empty()) return std::nullopt;
    return index;
}

// An inactive child hides its whole branch. The object passed in is not tested itself, so callers
// check it first.
void CollectShapes(const GameObject& o, std::vector<const Shape*>& out) {
    for (const auto& c : o.components())
        if (const auto* shape = dynamic_cast<const Shape*>(c.get())) out.push_back(shape);
    for (const auto& child : o.children())
        if (child && child->activeSelf()) CollectShapes(*child, out);
}

}  // namespace

PreviewScene::~PreviewScene() {
    World::Aside aside(world);
    world.Clear();
}

std::unique_ptr<PreviewScene> BuildPreview(std::string_view sprite) {
    const auto env = IndexAfter(sprite, "preview:env/");
    const auto gun = IndexAfter(sprite, "preview:gun/");
    // The index is checked against the list its prefix names, before anything is built.
    if (env ? *env >= scenes::kEnvironments.size() : !gun || *gun >= scenes::ShopGuns().size()) return nullptr;

    auto scene = std::make_unique<PreviewScene>();
    World::Aside aside(scene->world);
    Ref<GameObject> holder;
    {
        World::BuildScope build(scene->world);
        holder = GameObject::Create("Preview");
        holder->SetActive(false);
        if (env) {
            Ref<GameObject> root = scenes::BuildEnvironment(*env);
            root->SetParent(holder);
            scene->atmosphere = AtmosphereFor(root->name());
            // From behind the players' end of the play area, high enough to see its cover and props.
            scene->eye = {0, 16, -44};
            scene->rotation = Quat::LookRotation((Vec3{0, 0, 6} - scene->eye).normalized());
            scene->fieldOfView = 55;
            // The backdrop takes the fog's colour, so shapes lost in fog blend into it.
            scene->backdrop = scene->atmosphere.fog;
        } else {
            Ref<GameObject> model = scenes::BuildGunModel(*gun, holder);
            // Three-quarters from the front, lit from over the viewer's shoulder, no fog; near enough that the
            // gun fills the picture, a pistol as a machine gun.
            const scenes::ModelBounds bounds = scenes::BoundsOf(*model);
            const Vec3 centre = model->transform.TransformPoint(bounds.centre()), size = bounds.size();
            scene->fieldOfView = 34;
            const float halfHigh = std::tan(scene->fieldOfView * 0.5f * std::numbers::pi_v<float> / 180);
            // The aspect ratio here must match the width and height set below.
            const float halfWide = halfHigh * 384 / 192;
            // The distance at which the tighter of width and height just fits, plus a quarter as
            // margin and half the depth. A model 1.2 by 0.3 by 0.1 needs about 0.98 for its width
            // and 0.49 for its height, giving 1.25 * 0.98 + 0.05, about 1.28. The floor of 0.3
            // keeps the eye off the centre of a tiny model.
            const float distance = 1.25f * std::max(size.x * 0.5f / halfWide, size.y * 0.5f / halfHigh) + size.z * 0.5f;
            scene->eye = centre + Vec3{1.3f, 0.75f, -2.0f}.normalized() * std::max(distance, 0.3f);
            scene->rotation = Quat::LookRotation((centre - scene->eye).normalized());
            scene->atmosphere.lightDirection = {0.35f, -0.7f, 0.6f};
            scene->atmosphere.fogStart = 1000;
            scene->atmosphere.fogEnd = 2000;
            scene->width = 384;
            scene->height = 192;
        }
    }
    // Each child's own flag is asked, because the holder above them is switched off.
    for (const auto& child : holder->children())
        if (child && child->activeSelf()) CollectShapes(*child, scene->shapes);
    return scene;
}

}  // namespace drev::gpu
