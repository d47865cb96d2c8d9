#pragma once

#include <vector>

#include "engine/core/GameObject.h"

namespace drev::game {

// The first level's walk through the controls: nine messages, each hidden when the player does what it
// says, the next shown a second later; the mission is done after the ninth. A step is taken only while its
// message shows: what the player does in the second between two messages, or before, asks nothing.
class Tutorial : public Behaviour {
public:
    static constexpr const char* kTypeName = "Tutorial";
    static void Describe(TypeBuilder<Tutorial>& t);

    std::vector<Ref<GameObject>> tutorials;

private:
    int count = 0;
    bool shown = false;  // the current step's message has been shown

public:
    static constexpr int kSteps = 9;

    void Start() override;

    void CharacterMove();
    void CharacterRotate();
    void PickUpCar();
    void GunAimSet();
    void ShootFire();
    void PlayerHealth();
    void MissionHelp();
    void MissionKey();
    // The last step, the objective's: whether it was taken (its message showing), so that the beacon stays
    // live until then.
    bool Radar();

    Routine WaitNextMessage(int t);
    int step() const { return count; }
    bool showing() const { return shown; }

private:
    bool Step(int k);
    void Show(int k, bool shown);
};

}  // namespace drev::game
