#pragma once

#include <cstdint>

#include "engine/core/GameObject.h"
#include "engine/ui/UI.h"

namespace drev::game {

// The player's own settings, kept in the store under keys of their own (whole numbers: hundredths for the
// sensitivity, percent for the volumes). The front end reads them to look, invert and mix.
struct PlayerSettings {
    static constexpr const char* kLookSensitivityKey = "SettingsLookSensitivity";
    static constexpr const char* kInvertYKey = "SettingsInvertY";
    static constexpr const char* kMasterVolumeKey = "SettingsMasterVolume";
    static constexpr const char* kEffectsVolumeKey = "SettingsEffectsVolume";
    static constexpr int kMinSensitivity = 10, kMaxSensitivity = 500, kSensitivityStep = 10;
    static constexpr int kVolumeStep = 10;

    int lookSensitivity = 100;  // hundredths: 100 is the kit's own look speed
    bool invertY = false;
    int masterVolume = 80;  // percent
    int effectsVolume = 100;

    // From the store; values outside their ranges (a damaged store) are brought back into them.
    static PlayerSettings Load();
    void Save() const;
};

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
