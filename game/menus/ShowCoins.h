#pragma once

#include <string_view>

#include "engine/core/GameObject.h"

namespace drev::game {

// Shows the stored coin balance on the text of its own object, read afresh every frame, so the figure
// follows every screen's changes to it within a frame. With fitWidth its box keeps its left edge and is as
// wide as the figure, so that a coin icon just left of the box sits beside the number, whatever its length.
class showcoins final : public Behaviour {
public:
    static constexpr const char* kTypeName = "showcoins";
    static void Describe(TypeBuilder<showcoins>& t);

    bool fitWidth = false;

    void Start() override;
    void Update() override;

    // About the width `figure` takes at `fontSize` in the game's font (DejaVu Sans, whose digits and minus
    // are 0.64 em wide), in reference pixels.
    static float FigureWidth(std::string_view figure, int fontSize);

private:
    void Show();
    bool warned_ = false;
};

}  // namespace drev::game
