#pragma once

#include "engine/core/GameObject.h"

namespace drev::game {

// The first scene's only job: hand over to the main menu after a fixed pause, with no skip.
class SplashScene final : public Behaviour {
public:
    static constexpr const char* kTypeName = "SplashScene";
    static constexpr double kSeconds = 3;
    static void Describe(TypeBuilder<SplashScene>& t);

    void Start() override;
    Routine lateStart();
};

}  // namespace drev::game
