#pragma once

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/UI.h"
#include "game/ads/RewardedCoins.h"
#include "game/shared/ChosenMode.h"

namespace drev::game {

// The mode and level selection screen. The chosen mode travels to the gameplay scene in m1, m2 and m3, held
// with this screen after its scene is gone (by `instance`, and by the shared chooser the gameplay scene asks);
// the level number travels through the progress record.
//
// Two families of operations share the panels mode1 … mode5: the environment family (twenty … hundred,
// exitlvel, and the lock messages four … hund) shows the level panel of one mode-1 environment; the mode
// family (modeone … modethree) chooses a mode and shows mode1 … mode3 as that mode's panel.
class LevelSelection final : public Behaviour, public ModeChooser {
public:
    static constexpr const char* kTypeName = "LevelSelection";
    static constexpr int kEnvironmentSize = 20;
    static constexpr double kMessageSeconds = 2;
    static constexpr double kLoadDelay = 0.5;
    static void Describe(TypeBuilder<LevelSelection>& t);

    // The most recently woken selection screen; never cleared, so it outlives its scene.
    static StaticRef<LevelSelection> instance;

    // Rewarded coins.
    Ref<GameObject> rewardprefab;
    Ref<GameObject> destination;
    Ref<GameObject> parent;
    int amount = 0;
    Ref<GameObject> RewardedCoinsButton;

    Ref<GameObject> bgtext;
    Ref<Text> textlvl;
    Ref<GameObject> btn1, btn2, btn3, btn4, btn5;
    Ref<GameObject> modeslection;
    Ref<GameObject> mode1, mode2, mode3, mode4, mode5;
    std::vector<Ref<Button>> levelsm2;
    bool m1 = false, m2 = false, m3 = false;
    std::vector<Ref<Button>> levels;
    std::vector<Ref<Button>> levelsm3;
    std::string lockSprite, lockSpritem2, lockSpritem3;
    bool multipleLocks = false;
    std::vector<std::string> multipleLockSprite, multipleLockSpritem2, multipleLockSpritem3;

    ChosenModes chosenModes() const override { return {m1, m2, m3, true}; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void modeone();
    void modetwo();
    void modethree();
    void twenty();
    void fourty();
    void sixty();
    void eighty();
    void hundred();
    void exitlvel();
    void four();
    void six();
    void eight();
    void hund();
    void btnSelectLevel(int levelNum);
    void btnSelectLevelm2(int levelNumm2);
    void btnSelectLevelm3(int levelNumm3);
    void btn_back();
    // Escape and the phone's back key.
    void BackKey();

    void EarnCoins();
    void CompleteMethod(bool completed, std::string advertiser);
    void animate();
    int coinsInFlight() const { return rewards_.inFlight(); }
    const RewardedCoins& rewards() const { return rewards_; }

private:
    int Coins = 0;
    RewardedCoins rewards_;

    Routine text_disable();
    Routine LoadLoading();

    void OpenEnvironment(const Ref<GameObject>& button, const char* field);
    void ShowOnlyPanel(int panel);  // 1 … 5; 0 hides them all
    void ShowLevelPanel(int panel);
    void LockMessage(const char* message);
    // Opens or locks every level button of one mode against its unlock counter, read afresh per button.
    void LockLevels(std::vector<Ref<Button>>& buttons, int (*counter)(), const char* child, const std::string& single,
                    const std::vector<std::string>& perLevel, const char* arrayField, const char* picturesField);
};

}  // namespace drev::game
