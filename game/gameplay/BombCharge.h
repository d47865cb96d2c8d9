#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/physics/Physics.h"

namespace drev::game {

// The bomb mission's charge where it lies: the player walking over it picks it up, and while it is carried
// the HUD's marker shows. The bomb site (Objective) plants only a carried charge.
class BombCharge : public Behaviour {
public:
    static constexpr const char* kTypeName = "BombCharge";
    static void Describe(TypeBuilder<BombCharge>& t);

    std::string playerTag = "Player";
    Ref<GameObject> carriedMarker;  // on the HUD

private:
    bool carried = false;

public:
    bool isCarried() const { return carried; }
    void OnTriggerEnter(Ref<Collider> other) override;
    // The charge leaves the player's hands at the site: the marker goes.
    void Plant();
};

}  // namespace drev::game
