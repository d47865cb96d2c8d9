#pragma once

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/UI.h"

namespace drev::game {

// The mission briefing: shown when the level starts, holding game time still until the player closes it;
// it can be opened again during play.
class MissionUI : public Behaviour {
public:
    static constexpr const char* kTypeName = "MissionUI";
    static void Describe(TypeBuilder<MissionUI>& t);

    Ref<Text> txtMission;
    Ref<GameObject> panelMission;
    std::vector<std::string> missions;
    std::vector<std::string> missionsm2;
    std::vector<std::string> missionsm3;
    static StaticRef<MissionUI> instance;
    bool sound = false;  // set once the briefing has been closed; the entry sounds wait for it

    void Awake() override;
    void Start() override;
    void btnCloseBriefing();
    void btnOpenBriefing();
};

}  // namespace drev::game
