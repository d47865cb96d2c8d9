#pragma once

#include "engine/core/GameObject.h"

namespace drev::game {

// Keeps the first object that carries it alive for the rest of the run; every later carrier, the same
// object coming back with its scene included, is destroyed as it wakes.
class DontDestroyOnLoad final : public Behaviour {
public:
    static constexpr const char* kTypeName = "DontDestroyOnLoad";
    static void Describe(TypeBuilder<DontDestroyOnLoad>& t);

    void Awake() override;

    // The class-wide flag, readable by scenarios.
    bool isCreated() const { return created; }

private:
    static Static<bool> created;
};

}  // namespace drev::game
