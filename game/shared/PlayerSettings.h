#pragma once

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

}  // namespace drev::game
