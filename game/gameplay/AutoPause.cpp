#include "game/gameplay/AutoPause.h"

#include "engine/core/Time.h"
#include "engine/core/TypeImpl.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/HitTest.h"
#include "game/shared/BackKey.h"

namespace drev::game {

void AutoPause::Describe(TypeBuilder<AutoPause>& t) {
    t.field("pauseButton", &AutoPause::pauseButton)
        .field("resumeButton", &AutoPause::resumeButton)
        .field("key", &AutoPause::key)
        .op("PauseNow", &AutoPause::PauseNow);
}

void AutoPause::Update() {
    if (!Input::GetKeyDown(key) && !Input::GetKeyDown(kBackKey)) return;
    // A panel shown this frame has not started, so the press that paused cannot resume in the same frame.
    if (!PauseNow() && resumeButton) ui::TapCentre(CurrentWorld(), *resumeButton);
}

void AutoPause::OnApplicationFocus(bool focused) {
    if (!focused) PauseNow();
}

void AutoPause::OnApplicationPause(bool paused) {
    if (paused) PauseNow();
}

bool AutoPause::PauseNow() {
    // Stopped time (the briefing, a pause or a failure already showing) has nothing to pause.
    if (Time::timeScale() <= 0 || !pauseButton) return false;
    return ui::TapCentre(CurrentWorld(), *pauseButton);
}

}  // namespace drev::game

DREV_REGISTER_TYPE(drev::game::AutoPause);
