#pragma once

#include "engine/core/GameObject.h"

namespace drev::game {

// Shows the stored coin balance on the text of its own object, read afresh every frame, so the figure
// follows every screen's changes to it within a frame.
class showcoins final : public Behaviour {
public:
    static constexpr const char* kTypeName = "showcoins";

    void Start() override;
    void Update() override;

private:
    void Show();
    bool warned_ = false;
};

}  // namespace drev::game
