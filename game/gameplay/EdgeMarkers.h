#pragma once

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/ui/UI.h"

namespace drev::game {

// Shows the player the way to what the view leaves out. Each frame every live enemy beyond the edges of the
// view (or behind the player) gets one of `arrows`, at the edge of `area` (the HUD's, where the camera draws)
// and pointing its way; the others are put away. The level's goal (a charge still lying, else the objective or
// bomb site) gets `goalMarker`: a diamond over it while it is in view, an arrow at the edge while it is not.
// The arrows are sprites "edge_arrow_K", K × 22.5° anticlockwise from the right (K = 0 … 15).
class EdgeMarkers final : public Behaviour {
public:
    static constexpr const char* kTypeName = "EdgeMarkers";
    static void Describe(TypeBuilder<EdgeMarkers>& t);

    Ref<GameObject> area;
    std::vector<Ref<Image>> arrows;
    Ref<Image> goalMarker;
    float inset = 36;  // reference units between an arrow's centre and the area's edge
    float size = 44;   // an arrow's side, in reference units

    static constexpr int kDirections = 16;
    // The sprite of an arrow pointing along (dx, dy), screen up being +y.
    static std::string ArrowSprite(float dx, float dy);

    int enemiesMarked() const { return enemiesMarked_; }
    bool goalInView() const { return goalInView_; }

    void LateUpdate() override;

private:
    // Places `image` at the edge for the world point `at` and turns it its way; whether the point is in view
    // instead (placed over it only when `markInView`). Without a camera or an area it places nothing and says
    // in view.
    bool Place(Image& image, Vec3 at, bool markInView);

    std::vector<Component*> found_;  // this frame's enemies and goals, the room kept for the next
    int enemiesMarked_ = 0;
    bool goalInView_ = false;
};

}  // namespace drev::game
