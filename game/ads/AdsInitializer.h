#pragma once

#include "engine/core/GameObject.h"

namespace drev::game {

// Sits in the first scene for one thing: initialising the advert mediation when it starts.
class AdsInitializer final : public Behaviour {
public:
    static constexpr const char* kTypeName = "AdsInitializer";
    static void Describe(TypeBuilder<AdsInitializer>& t);

    void Start() override;
};

}  // namespace drev::game
