#pragma once

#include <string>

#include "engine/core/Engine.h"
#include "engine/physics/Physics.h"

namespace drev::game {

// A level's objective: the player reaching its trigger tells the level's mission it is done, once.
class Objective : public Behaviour {
public:
    static constexpr const char* kTypeName = "Objective";
    static void Describe(TypeBuilder<Objective>& t);

    std::string playerTag = "Player";
    bool reached = false;

    void OnTriggerEnter(Ref<Collider> other) override;
};

}  // namespace drev::game
