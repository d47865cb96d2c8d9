/*
 * Every LateUpdate fits the camera's viewport to the crosshair canvas's layout area, then, if
 * there is a player, copies the player's position and look angles to a camera outside its object
 * and restyles the crosshair.
 */
#include "kit/CameraController.h"

#include "engine/core/TypeImpl.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/ui/Layout.h"
#include "kit/Player.h"

namespace drev::kit {

void CameraController::Describe(TypeBuilder<CameraController>& t) {
    t.field("playerObj", &CameraController::playerObj)
        .field("crosshair", &CameraController::crosshair)
        .field("crosshairPixels", &CameraDef::crosshairPixels);
}

Ref<Player> CameraController::player() const {
    GameObject* o = playerObj.get();
    return o ? o->GetComponent<Player>() : nullptr;
}

void CameraController::FitViewToCrosshair() {
    Image* image = crosshair.get();
    auto camera = GetComponent<Camera>();
    if (!image || !camera) return;
    const Ref<Canvas> canvas = ui::CanvasOf(image->object());
    const Screen& screen = CurrentWorld().screen();
    // A zero screen size would divide by zero below; any early return leaves the viewport as it
    // was.
    if (!canvas || screen.width <= 0 || screen.height <= 0) return;
    const Rect area = ui::LayoutArea(screen, canvas->sortingOrder);
    const auto w = static_cast<float>(screen.width), h = static_cast<float>(screen.height);
    // Shares of the screen: an area 1280 wide and 670 high at y 50 on 1280 × 720 gives about {0,
    // 0.069, 1, 0.931}.
    camera->viewport = {area.x / w, area.y / h, area.width / w, area.height / h};
}

void CameraController::LateUpdate() {
    FitViewToCrosshair();
    Ref<Player> p = player();
    if (!p) return;
    // Under the player's object the camera moves with its parent, so its own offset is left alone.
    if (!object().IsChildOf(p->object())) {
        transform().SetPosition(p->transform().position() + Vec3::up() * p->eyeHeight);
        transform().SetRotation(Quat::Euler(p->pitch(), p->yaw(), 0));
    }
    if (Image* image = crosshair.get()) {
        image->color = p->reticleColor;
        if (auto rect = image->GetComponent<RectTransform>()) {
            // Centred on the 1280 × 720 reference screen.
            float side = p->crosshairSize * crosshairPixels;
            // Size 0.055 at 720 pixels gives side 39.6 and a corner at (620.2, 340.2).
            rect->rect = {640 - side / 2, 360 - side / 2, side, side};
        }
    }
}

}  // namespace drev::kit

DREV_REGISTER_TYPE(drev::kit::CameraController);
