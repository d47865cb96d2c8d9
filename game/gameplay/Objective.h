#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/physics/Physics.h"
#include "engine/ui/UI.h"

namespace drev::game {

// A level's objective: the player reaching its trigger tells the level's mission it is done, once, or, when
// the scene binds `onReached` (the first level's tutorial), calls what is bound instead.
class Objective : public Behaviour {
public:
    static constexpr const char* kTypeName = "Objective";
    static void Describe(TypeBuilder<Objective>& t);

    std::string playerTag = "Player";
    bool reached = false;
    ClickEvent onReached;

    void OnTriggerEnter(Ref<Collider> other) override;
    void RemapReferences(const RefRemap& remap) override { onReached.Remap(remap); }
};

}  // namespace drev::game
