#pragma once

#include "engine/core/GameObject.h"
#include "engine/ui/UI.h"
#include "kit/Defs.h"

namespace drev::kit {

class Player;

// On the main camera (tag "MainCamera", with the engine's Camera): knows the player it looks out of, keeps
// up with it when it is not riding on the player's object, and draws the crosshair with the player's
// crosshair size and reticle colour, after every per-frame step has had its say. With a crosshair image, the
// camera draws into the part of the screen that image's canvas lays out in (all of it but a banner's strip and
// a cut-out's edge), so the view's centre, where shots go, is the crosshair's wherever a banner shows.
class CameraController final : public Behaviour, public CameraDef {
public:
    static constexpr const char* kTypeName = "CameraController";
    static void Describe(TypeBuilder<CameraController>& t);

    Ref<GameObject> playerObj;  // carries the Player component
    Ref<Image> crosshair;       // optional: the image the crosshair is drawn with

    void Apply(const CameraDef& def) { static_cast<CameraDef&>(*this) = def; }
    // The Player on playerObj, or empty.
    Ref<Player> player() const;

    void Start() override { FitViewToCrosshair(); }
    void LateUpdate() override;

private:
    void FitViewToCrosshair();
};

}  // namespace drev::kit
