#pragma once

#include "engine/core/GameObject.h"

namespace drev::game {

// Five sounds in a timed sequence, started once, when the level's briefing is first closed.
class entrysound : public Behaviour {
public:
    static constexpr const char* kTypeName = "entrysound";
    static void Describe(TypeBuilder<entrysound>& t);

    bool sound = true;  // armed until the sequence starts
    Ref<GameObject> soundone, soundtwo, soundthree, soundfour, soundfive;

    void Update() override;
    Routine second();
};

}  // namespace drev::game
