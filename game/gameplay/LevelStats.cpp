/*
 * Keeps the level's tally and writes it on the result panels once the level is decided. Kills,
 * head shots and the failure reason come in through static calls on the one instance, while shots
 * and hits are summed from the weapons' own counters whenever asked for. LateUpdate watches
 * GameManager for the first outcome, fixes the end time then, and from that frame on refreshes the
 * texts.
 */
#include "game/gameplay/LevelStats.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/TypeImpl.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/LevelClock.h"
#include "kit/Weapons.h"

namespace drev::game {

StaticRef<LevelStats> LevelStats::instance;

const char* FailureText(FailureReason reason) {
    switch (reason) {
        case FailureReason::None: return "";
        case FailureReason::Killed: return "You were killed";
        case FailureReason::FellInWater: return "You fell in the water";
        case FailureReason::TimeRanOut: return "Time ran out";
        case FailureReason::CaughtInBlast: return "Too close to the blast";
    }
    return "";
}

void LevelStats::Describe(TypeBuilder<LevelStats>& t) {
    t.field("weapons", &LevelStats::weapons)
        .field("reasonText", &LevelStats::reasonText)
        .field("killTexts", &LevelStats::killTexts)
        .field("headShotTexts", &LevelStats::headShotTexts)
        .field("accuracyTexts", &LevelStats::accuracyTexts)
        .field("timeTexts", &LevelStats::timeTexts)
        .property("reason", &LevelStats::reason)
        .property("kills", &LevelStats::kills)
        .property("headShots", &LevelStats::headShots)
        .property("shots", &LevelStats::shots)
        .property("hits", &LevelStats::hits)
        .property("seconds", &LevelStats::seconds);
}

void LevelStats::NoteFailure(FailureReason reason) {
    // Only the first reason is kept: a countdown that runs out after a fall into the water cannot
    // turn it into TimeRanOut.
    if (LevelStats* s = instance.get(); s && s->reason_ == FailureReason::None) s->reason_ = reason;
}

void LevelStats::CountKill() {
    if (LevelStats* s = instance.get()) ++s->kills_;
}

void LevelStats::CountHeadShot() {
    if (LevelStats* s = instance.get()) ++s->headShots_;
}

int LevelStats::shots() const {
    int n = 0;
    if (weapons)
        for (const auto& w : weapons->weapons)
            if (w) n += w->shotsFired();
    return n;
}

int LevelStats::hits() const {
    int n = 0;
    if (weapons)
        for (const auto& w : weapons->weapons)
            if (w) n += w->shotsHit();
    return n;
}

int LevelStats::seconds() const {
    // While endedAt_ is negative the level is still being played, and the time runs to now.
    const double end = endedAt_ >= 0 ? endedAt_ : Time::time();
    return static_cast<int>(std::lround(std::max(0.0, end - startedAt_)));  // to the nearest: frames add up unevenly
}

void LevelStats::Awake() { instance = this; }

void LevelStats::Start() { startedAt_ = Time::time(); }

void LevelStats::LateUpdate() {
    // The clock stops with the first outcome; the panels show from then on.
    GameManager* gm = GameManager::instance.get();
    if (endedAt_ < 0 && gm && (gm->isOver || gm->isCompleted)) endedAt_ = Time::time();
    if (endedAt_ < 0) return;
    // None reads as an empty text, so a level won with no failure noted shows no reason.
    if (reasonText) reasonText->text = FailureText(reason_);
    const int fired = shots(), landed = hits();
    // Adding half the divisor rounds to the nearest percent: 2 hits of 3 shots give (200 + 1) / 3
    // = 67, shown as "67% (2/3)". With no shot fired a dash is shown, which also avoids dividing
    // by zero.
    const std::string accuracy = fired > 0 ? std::to_string((landed * 100 + fired / 2) / fired) + "% (" +
                                                 std::to_string(landed) + "/" + std::to_string(fired) + ")"
                                           : "-";
    // Assigns a text only when its line has changed, as this runs every frame after the outcome.
    auto fill = [](const std::vector<Ref<Text>>& texts, const std::string& line) {
        for (const auto& t : texts)
            if (t && t->text != line) t->text = line;
    };
    fill(killTexts, "Kills " + std::to_string(kills_));
    fill(headShotTexts, "Head shots " + std::to_string(headShots_));
    fill(accuracyTexts, "Accuracy " + accuracy);
    fill(timeTexts, "Time " + ClockText(seconds()));
}

}  // namespace drev::game

DREV_REGISTER_TYPE(drev::game::LevelStats);
