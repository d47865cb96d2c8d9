/*
 * Writes the active mission's countdown and bomb fuse as minutes and seconds. LateUpdate polls the
 * MissionAI, searching for one as long as none is held, and the sign of fuseLeft() decides whether
 * the fuse panel shows.
 */
#include "game/gameplay/LevelClock.h"

#include <algorithm>
#include <cmath>

#include "engine/core/TypeImpl.h"

namespace drev::game {

std::string ClockText(int seconds) {
    // The mission's countdown runs on below 0 after the time is up; this holds the clock at 0:00.
    seconds = std::max(seconds, 0);
    const int s = seconds % 60;
    return std::to_string(seconds / 60) + (s < 10 ? ":0" : ":") + std::to_string(s);
}

void LevelClock::Describe(TypeBuilder<LevelClock>& t) {
    t.field("mission", &LevelClock::mission)
        .field("clockText", &LevelClock::clockText)
        .field("fusePanel", &LevelClock::fusePanel)
        .field("fuseText", &LevelClock::fuseText);
}

void LevelClock::Start() {
    if (fusePanel) fusePanel->SetActive(false);
}

void LevelClock::LateUpdate() {
    if (!mission) mission = FindObjectOfType<MissionAI>();
    MissionAI* m = mission.get();
    if (!m) return;
    if (clockText) clockText->text = ClockText(m->timeLeft());
    const double fuse = m->fuseLeft();
    if (GameObject* panel = fusePanel.get(); panel && panel->activeSelf() != (fuse >= 0)) panel->SetActive(fuse >= 0);
    // Whole seconds up: the last second reads 0:01 until the blast.
    if (fuse >= 0 && fuseText) fuseText->text = "Run! " + ClockText(static_cast<int>(std::ceil(fuse)));
}

}  // namespace drev::game

DREV_REGISTER_TYPE(drev::game::LevelClock);
