#pragma once

#include <string>

#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"
#include "game/ads/RewardedCoins.h"
#include "game/menus/Settings.h"

namespace drev::game {

// The main menu: play (through the shop), exit after a confirmation, the three outside pages; it counts
// its openings and, once the player has answered the consent step, puts up the banner and splash adverts.
class MainMenuUI final : public Behaviour {
public:
    static constexpr const char* kTypeName = "MainMenuUI";
    static void Describe(TypeBuilder<MainMenuUI>& t);

    // Rewarded coins.
    Ref<GameObject> rewardprefab;
    Ref<GameObject> destination;
    Ref<GameObject> parent;
    int amount = 0;
    Ref<GameObject> RewardedCoinsButton;

    std::string BtnClickClip;
    Ref<GameObject> menupanl;
    Ref<GameObject> exitpnl;
    // The settings panel's owner: Escape and the back key close the panel on top first (settings, then the
    // exit question), and on the bare menu ask whether to quit.
    Ref<SettingsMenu> settings;
    // While the consent panel shows, the keys wait for its answer.
    Ref<GameObject> consentpnl;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void btn_Play();
    void btn_exit();
    void BackKey();
    void btn_yes();
    void btn_no();
    void btn_More_Fun();
    void btn_rate_Now();
    void privacy();
    void PlaySound();

    void EarnCoins();
    void CompleteMethod(bool completed, std::string advertiser);
    void animate();
    int coinsInFlight() const { return rewards_.inFlight(); }
    const RewardedCoins& rewards() const { return rewards_; }

private:
    int Coins = 0;
    Ref<AudioSource> srcBtnClick;
    RewardedCoins rewards_;
};

}  // namespace drev::game
