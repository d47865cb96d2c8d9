#pragma once

#include "engine/core/GameObject.h"
#include "engine/ui/UI.h"
#include "game/shared/PlayerSettings.h"

namespace drev::game {

// The settings panel of the main menu: steps each value up or down, flips invert Y, saves at once.
class SettingsMenu final : public Behaviour {
public:
    static constexpr const char* kTypeName = "SettingsMenu";
    static void Describe(TypeBuilder<SettingsMenu>& t);

    Ref<GameObject> settingsPanel;
    Ref<Text> txtSensitivity, txtMasterVolume, txtEffectsVolume;
    Ref<Toggle> tglInvertY;

    void Start() override;

    void btn_settings();
    void btn_close_settings();
    bool isOpen() const { return settingsPanel && settingsPanel->activeSelf(); }
    void SensitivityUp() { step(settings_.lookSensitivity, PlayerSettings::kSensitivityStep); }
    void SensitivityDown() { step(settings_.lookSensitivity, -PlayerSettings::kSensitivityStep); }
    void MasterUp() { step(settings_.masterVolume, PlayerSettings::kVolumeStep); }
    void MasterDown() { step(settings_.masterVolume, -PlayerSettings::kVolumeStep); }
    void EffectsUp() { step(settings_.effectsVolume, PlayerSettings::kVolumeStep); }
    void EffectsDown() { step(settings_.effectsVolume, -PlayerSettings::kVolumeStep); }
    // Called by the toggle when it changes.
    void InvertYChanged();

private:
    void step(int& value, int by);
    void show();

    PlayerSettings settings_;
};

}  // namespace drev::game
