#pragma once

#include <array>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/physics/Physics.h"
#include "engine/ui/UI.h"

namespace drev::game {

enum class Mission { Mission1, Mission2, Mission3, Mission4, Mission5, Mission6 };

// A level's mission: what is set up when the level starts (a countdown, hidden controls, a kill quota) and
// what a mission-done signal means (success, one more kill, or planting a timed bomb).
class MissionAI : public Behaviour {
public:
    static constexpr const char* kTypeName = "MissionAI";
    static void Describe(TypeBuilder<MissionAI>& t);

    Mission mission = Mission::Mission1;

private:
    int enemiesToKill = 0;

public:
    Ref<GameObject> btnWeapon;
    Ref<Collider> carSpecialCollider;
    Ref<Text> txtTimer;

private:
    int timer = 0;

public:
    Ref<GameObject> moveJoystick;
    Ref<GameObject> timeBomb;
    Ref<GameObject> explosion;
    Ref<GameObject> explosionObjects;
    Ref<GameObject> pnBlood;

private:
    bool once = false;

public:
    // Seconds of game time from planting the bomb to the blast, and from the blast to the distance check.
    static constexpr double kFuse = 15, kAfterBlast = 4;
    static constexpr float kBlastRadius = 8;

    // Seconds left on the countdown, and on the planted bomb's fuse (negative while no fuse burns).
    int timeLeft() const { return timer; }
    double fuseLeft() const;

    void Start() override;
    void MissionDone();
    void timeClock();

private:
    Routine CarSpecial();
    Routine PlantBomb();
    void ReportSuccess();
    void ReportFailure();
    void ShowCountdown(int seconds);
    double blastAt_ = -1;  // game time the planted bomb goes off
};

}  // namespace drev::game

namespace drev {
template <>
struct EnumNames<game::Mission> {
    static constexpr std::array<std::string_view, 6> names{"Mission1", "Mission2", "Mission3",
                                                           "Mission4", "Mission5", "Mission6"};
};
}  // namespace drev
