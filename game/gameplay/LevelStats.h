#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/UI.h"

namespace drev::kit {
class WeaponManager;
}

namespace drev::game {

// Why a level was lost, as the failure panel says it.
enum class FailureReason { None, Killed, FellInWater, TimeRanOut, CaughtInBlast };

// What the player reads on the failure panel for each reason ("" for none known).
const char* FailureText(FailureReason reason);

// The level's record for the result panels: kills, head shots, shots and hits of the player's weapons, the
// game time played until the outcome, and why the level was lost. Whoever reports a failure notes its reason
// here first; the first noted stands, as the first report does.
class LevelStats final : public Behaviour {
public:
    static constexpr const char* kTypeName = "LevelStats";
    static void Describe(TypeBuilder<LevelStats>& t);

    static StaticRef<LevelStats> instance;

    Ref<kit::WeaponManager> weapons;
    Ref<Text> reasonText;  // on the failure panel
    // One of each per result panel.
    std::vector<Ref<Text>> killTexts, headShotTexts, accuracyTexts, timeTexts;

    // Through `instance`; nothing happens in a scene without one.
    static void NoteFailure(FailureReason reason);
    static void CountKill();
    static void CountHeadShot();

    FailureReason reason() const { return reason_; }
    int kills() const { return kills_; }
    int headShots() const { return headShots_; }
    int shots() const;
    int hits() const;
    // Seconds of game time, to the nearest, from the level's start to its outcome (or to now, while it is played).
    int seconds() const;

    void Awake() override;
    void Start() override;
    void LateUpdate() override;

private:
    FailureReason reason_ = FailureReason::None;
    int kills_ = 0, headShots_ = 0;
    double startedAt_ = 0, endedAt_ = -1;
};

}  // namespace drev::game

namespace drev {
template <>
struct EnumNames<game::FailureReason> {
    static constexpr std::array<std::string_view, 5> names{"None", "Killed", "FellInWater", "TimeRanOut",
                                                           "CaughtInBlast"};
};
}  // namespace drev
