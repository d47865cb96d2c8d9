#pragma once

#include <string>

#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"

namespace drev::game {

// The main menu: play (through the shop), exit after a confirmation, the three outside pages; it counts
// its openings and, once the player has answered the consent step, puts up the banner and splash adverts.
class MainMenuUI final : public Behaviour {
public:
    static constexpr const char* kTypeName = "MainMenuUI";
    static void Describe(TypeBuilder<MainMenuUI>& t);

    // The rewarded-coins members come first here when that feature lands.

    std::string BtnClickClip;
    Ref<GameObject> menupanl;
    Ref<GameObject> exitpnl;

    void Start() override;

    void btn_Play();
    void btn_exit();
    void btn_yes();
    void btn_no();
    void btn_More_Fun();
    void btn_rate_Now();
    void privacy();
    void PlaySound();

private:
    Ref<AudioSource> srcBtnClick;
};

}  // namespace drev::game
