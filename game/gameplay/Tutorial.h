#pragma once

#include <vector>

#include "engine/core/GameObject.h"

namespace drev::game {

// The first level's walk through the controls: nine messages, each hidden when the player does what it
// says, the next shown a second later; the mission is done after the ninth.
class Tutorial : public Behaviour {
public:
    static constexpr const char* kTypeName = "Tutorial";
    static void Describe(TypeBuilder<Tutorial>& t);

    std::vector<Ref<GameObject>> tutorials;

private:
    int count = 0;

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
    void Radar();

    Routine WaitNextMessage(int t);
    int step() const { return count; }

private:
    void Step(int k);
    void Show(int k, bool shown);
};

}  // namespace drev::game
