#pragma once

#include "engine/core/Engine.h"

namespace drev::game {

// The mode and level selection screen. The gameplay scene reads the chosen mode from `instance` after this
// screen's scene is gone.
class LevelSelection : public Behaviour {
public:
    static constexpr const char* kTypeName = "LevelSelection";
    static void Describe(TypeBuilder<LevelSelection>& t);

    bool m1 = false;
    bool m2 = false;
    bool m3 = false;

    // The most recently woken selection screen; never cleared.
    static StaticRef<LevelSelection> instance;

    void Awake() override;
    void Start() override;
};

}  // namespace drev::game
