/*
 * Chooses the briefing text for each chosen mode from that mode's list and ties game time to the
 * briefing panel. Start stops time and fills the panel; btnCloseBriefing starts time again and
 * hides it; btnOpenBriefing shows it again with the text Start put there. The time scale is shared
 * by the whole game, so opening and closing must stay paired or play remains frozen.
 */
#include "game/gameplay/MissionUI.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/TypeImpl.h"
#include "game/progress/Preferences.h"
#include "game/shared/ChosenMode.h"

namespace drev::game {

StaticRef<MissionUI> MissionUI::instance;

void MissionUI::Describe(TypeBuilder<MissionUI>& t) {
    t.field("txtMission", &MissionUI::txtMission)
        .field("panelMission", &MissionUI::panelMission)
        .field("missions", &MissionUI::missions)
        .field("missionsm2", &MissionUI::missionsm2)
        .field("missionsm3", &MissionUI::missionsm3)
        .field("sound", &MissionUI::sound)
        .op("btnCloseBriefing", &MissionUI::btnCloseBriefing)
        .op("btnOpenBriefing", &MissionUI::btnOpenBriefing);
}

void MissionUI::Awake() { instance = this; }

namespace {

// The briefing of a level; a stored level outside the array uses the nearest briefing, with a line in the log.
const std::string* BriefingFor(const std::vector<std::string>& texts, int level, const char* mode) {
    // An empty list must leave here: the clamp below would get an upper bound of 0 under its lower
    // bound of 1, which is undefined.
    if (texts.empty()) {
        Log::Write(std::string("No briefings for ") + mode);
        return nullptr;
    }
    int count = static_cast<int>(texts.size());
    // Levels count from 1 and the list from 0. With 5 texts, level 7 becomes 5 and returns index
    // 4; level 0 becomes 1 and returns index 0.
    int used = std::clamp(level, 1, count);
    if (used != level)
        Log::Write(std::string(mode) + " level " + std::to_string(level) + " has no briefing; showing level " +
                   std::to_string(used) + "'s");
    return &texts[static_cast<std::size_t>(used - 1)];
}

}  // namespace

void MissionUI::Start() {
    Time::SetTimeScale(0);
    ChosenModes modes = CurrentModes();
    Preferences& prefs = Preferences::Instance();
    struct Mode {
        bool chosen;
        const std::vector<std::string>& texts;
        int level;
        const char* name;
    };
    const Mode list[] = {{modes.m1, missions, prefs.Level(), "mode 1"},
                         {modes.m2, missionsm2, prefs.Levelm2(), "mode 2"},
                         {modes.m3, missionsm3, prefs.Levelm3(), "mode 3"}};
    // Should several modes be chosen, the last one with a text wins, since each pass writes the
    // same label.
    for (const Mode& m : list) {
        if (!m.chosen) continue;
        if (panelMission) panelMission->SetActive(true);
        const std::string* text = BriefingFor(m.texts, m.level, m.name);
        if (text && txtMission) txtMission->text = *text;
    }
}

void MissionUI::btnCloseBriefing() {
    Time::SetTimeScale(1);
    if (panelMission) panelMission->SetActive(false);
    sound = true;
}

void MissionUI::btnOpenBriefing() {
    if (panelMission) panelMission->SetActive(true);
    Time::SetTimeScale(0);
}

}  // namespace drev::game

DREV_REGISTER_TYPE(drev::game::MissionUI);
