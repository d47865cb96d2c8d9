#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/UI.h"
#include "game/gameplay/MissionAI.h"

namespace drev::game {

// Seconds as a clock, minutes and two-digit seconds: 125 reads "2:05"; below 0 reads "0:00".
std::string ClockText(int seconds);

// The countdown as a clock beside the plain number the mission writes, and, from the planting of the bomb to
// its blast, the fuse burning down with the cue to run. Reads the active level's mission, never changes it.
class LevelClock final : public Behaviour {
public:
    static constexpr const char* kTypeName = "LevelClock";
    static void Describe(TypeBuilder<LevelClock>& t);

    Ref<MissionAI> mission;  // the active level's, found when left empty
    Ref<Text> clockText;     // on the countdown panel, shown and hidden with it
    Ref<GameObject> fusePanel;
    Ref<Text> fuseText;

    void Start() override;
    void LateUpdate() override;
};

}  // namespace drev::game
