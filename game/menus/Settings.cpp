/*
 * Works on a private copy of the player's settings. Start and opening the panel reload that copy
 * and redraw the texts and the toggle. Each step button clamps one integer of the copy, saves and
 * redraws, while the toggle's callback stores the toggle's own state. A save writes the copy back,
 * so it has to be loaded before a button is handled.
 */
#include "game/menus/Settings.h"

#include <algorithm>
#include <string>

#include "engine/core/TypeImpl.h"
#include "game/shared/SceneValues.h"

namespace drev::game {

namespace {
int Clamp(int v, int lo, int hi) { return std::clamp(v, lo, hi); }
}  // namespace

void SettingsMenu::Describe(TypeBuilder<SettingsMenu>& t) {
    t.field("settingsPanel", &SettingsMenu::settingsPanel)
        .field("txtSensitivity", &SettingsMenu::txtSensitivity)
        .field("txtMasterVolume", &SettingsMenu::txtMasterVolume)
        .field("txtEffectsVolume", &SettingsMenu::txtEffectsVolume)
        .field("tglInvertY", &SettingsMenu::tglInvertY)
        .op("btn_settings", &SettingsMenu::btn_settings)
        .op("btn_close_settings", &SettingsMenu::btn_close_settings)
        .op("SensitivityUp", &SettingsMenu::SensitivityUp)
        .op("SensitivityDown", &SettingsMenu::SensitivityDown)
        .op("MasterUp", &SettingsMenu::MasterUp)
        .op("MasterDown", &SettingsMenu::MasterDown)
        .op("EffectsUp", &SettingsMenu::EffectsUp)
        .op("EffectsDown", &SettingsMenu::EffectsDown)
        .op("InvertYChanged", &SettingsMenu::InvertYChanged);
}

void SettingsMenu::Start() {
    settings_ = PlayerSettings::Load();
    show();
}

void SettingsMenu::btn_settings() {
    // Loads again so that the panel opens on the stored values, not on the copy taken in Start.
    settings_ = PlayerSettings::Load();
    show();
    SetShown(settingsPanel, true, *this, "settingsPanel");
}

void SettingsMenu::btn_close_settings() { SetShown(settingsPanel, false, *this, "settingsPanel"); }

void SettingsMenu::InvertYChanged() {
    if (!tglInvertY) return LogMissing(*this, "tglInvertY");
    // Takes the toggle's state instead of flipping the stored flag, so a repeated call leaves the
    // setting the same.
    settings_.invertY = tglInvertY->isOn();
    settings_.Save();
}

void SettingsMenu::step(int& value, int by) {
    // The address tells which range applies, so value has to refer to the member of settings_
    // itself; a reference to a copy of the sensitivity would get the volume range.
    const bool sensitivity = &value == &settings_.lookSensitivity;
    const int lo = sensitivity ? PlayerSettings::kMinSensitivity : 0;
    const int hi = sensitivity ? PlayerSettings::kMaxSensitivity : 100;
    // The sum is clamped before it is stored: a volume of 95 with by at 10 gives 105 and is kept
    // as 100.
    value = Clamp(value + by, lo, hi);
    settings_.Save();
    show();
}

void SettingsMenu::show() {
    auto percent = [](int v) { return std::to_string(v) + "%"; };
    if (txtSensitivity) {
        int s = settings_.lookSensitivity;
        // The sensitivity is held in hundredths. 105 splits into 1 and 5, and the padding zero
        // makes it "Look 1.05" instead of "Look 1.5".
        txtSensitivity->text = "Look " + std::to_string(s / 100) + "." + (s % 100 < 10 ? "0" : "") +
                               std::to_string(s % 100);
    } else {
        LogMissing(*this, "txtSensitivity");
    }
    if (txtMasterVolume) txtMasterVolume->text = "Master " + percent(settings_.masterVolume);
    else LogMissing(*this, "txtMasterVolume");
    if (txtEffectsVolume) txtEffectsVolume->text = "Effects " + percent(settings_.effectsVolume);
    else LogMissing(*this, "txtEffectsVolume");
    // Setting the toggle would call back here; it only follows the stored value.
    if (tglInvertY && tglInvertY->isOn() != settings_.invertY) tglInvertY->SetIsOn(settings_.invertY);
}

}  // namespace drev::game

DREV_REGISTER_TYPE(drev::game::SettingsMenu);
