/*
 * Carries the player's settings to and from PlayerPrefs as whole numbers, bringing the numeric
 * ones into range on the way in.
 */
#include "game/shared/PlayerSettings.h"

#include <algorithm>

#include "engine/store/PlayerPrefs.h"

namespace drev::game {

namespace {
int Clamp(int v, int lo, int hi) { return std::clamp(v, lo, hi); }
}  // namespace

PlayerSettings PlayerSettings::Load() {
    PlayerSettings s;
    // The member's initial value doubles as the fallback passed to the store. A stored 5 becomes
    // 10, and 900 becomes 500.
    s.lookSensitivity = Clamp(PlayerPrefs::GetInt(kLookSensitivityKey, s.lookSensitivity), kMinSensitivity,
                              kMaxSensitivity);
    // Any number but 0 counts as inverted.
    s.invertY = PlayerPrefs::GetInt(kInvertYKey, 0) != 0;
    s.masterVolume = Clamp(PlayerPrefs::GetInt(kMasterVolumeKey, s.masterVolume), 0, 100);
    s.effectsVolume = Clamp(PlayerPrefs::GetInt(kEffectsVolumeKey, s.effectsVolume), 0, 100);
    return s;
}

// Writes the fields as they stand; the ranges are applied in Load.
void PlayerSettings::Save() const {
    PlayerPrefs::SetInt(kLookSensitivityKey, lookSensitivity);
    PlayerPrefs::SetInt(kInvertYKey, invertY ? 1 : 0);
    PlayerPrefs::SetInt(kMasterVolumeKey, masterVolume);
    PlayerPrefs::SetInt(kEffectsVolumeKey, effectsVolume);
}

}  // namespace drev::game
