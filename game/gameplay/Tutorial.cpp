/*
 * Runs the tutorial as a small state machine on count, the current step, and shown, whether that
 * step may be taken. Start opens the first message, and each handler passes its fixed index to
 * Step. An accepted Step hides the message, moves count on and starts WaitNextMessage, which
 * either opens the next step or reports the mission done.
 */
#include "game/gameplay/Tutorial.h"

#include "engine/core/Log.h"
#include "engine/core/TypeImpl.h"
#include "game/gameplay/MissionAI.h"
#include "game/progress/Preferences.h"

namespace drev::game {

void Tutorial::Describe(TypeBuilder<Tutorial>& t) {
    t.field("tutorials", &Tutorial::tutorials)
        .readOnly("count", &Tutorial::count)
        .readOnly("shown", &Tutorial::shown)
        .op("CharacterMove", &Tutorial::CharacterMove)
        .op("CharacterRotate", &Tutorial::CharacterRotate)
        .op("PickUpCar", &Tutorial::PickUpCar)
        .op("GunAimSet", &Tutorial::GunAimSet)
        .op("ShootFire", &Tutorial::ShootFire)
        .op("PlayerHealth", &Tutorial::PlayerHealth)
        .op("MissionHelp", &Tutorial::MissionHelp)
        .op("MissionKey", &Tutorial::MissionKey)
        .op("Radar", &Tutorial::Radar)
        .op("WaitNextMessage", &Tutorial::WaitNextMessage);
}

void Tutorial::Show(int k, bool shown) {
    // Indexes start at 0 but the log counts from 1: a missing entry at k = 2 is logged as message
    // 3.
    if (k < 0 || static_cast<std::size_t>(k) >= tutorials.size() || !tutorials[static_cast<std::size_t>(k)]) {
        Log::Write("Tutorial: no message " + std::to_string(k + 1));
        return;
    }
    tutorials[static_cast<std::size_t>(k)]->SetActive(shown);
}

void Tutorial::Start() {
    count = 0;
    Show(0, true);
    shown = true;
}

bool Tutorial::Step(int k) {
    // Handlers may be called at any moment, so wrong calls end here: ShootFire passes 4 and is
    // refused while count is 3.
    if (Preferences::Instance().Level() != 1 || count != k || !shown) return false;
    Show(k, false);
    count = k + 1;
    // Closes the next step until its message is up. Otherwise its handler could be accepted during
    // the wait, and two waits would overlap.
    shown = false;
    StartCoroutine(WaitNextMessage(1));
    return true;
}

void Tutorial::CharacterMove() {
    Log::Write("First Click" + std::to_string(Preferences::Instance().Level()));
    Step(0);
}
void Tutorial::CharacterRotate() { Step(1); }
void Tutorial::PickUpCar() { Step(2); }
void Tutorial::GunAimSet() { Step(3); }
void Tutorial::ShootFire() { Step(4); }
void Tutorial::PlayerHealth() { Step(5); }
void Tutorial::MissionHelp() { Step(6); }
void Tutorial::MissionKey() { Step(7); }
bool Tutorial::Radar() { return Step(8); }

Routine Tutorial::WaitNextMessage(int t) {
    co_await WaitForSeconds(t);
    // The ninth step, index 8, leaves count at 9, one past the last message, so there is nothing
    // more to show.
    if (count == kSteps) {
        if (auto mission = FindObjectOfType<MissionAI>()) mission->MissionDone();
        else Log::Write("Tutorial: no mission to report to");
    } else {
        Show(count, true);
        shown = true;  // a missing message is logged; its step still comes, or the tutorial would stall
    }
}

}  // namespace drev::game

DREV_REGISTER_TYPE(drev::game::Tutorial);
