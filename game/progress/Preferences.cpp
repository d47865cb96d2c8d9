/*
 * Mirrors the stored progress in one shared object: Instance creates or reloads it, getters read
 * the fields, and a setter changes one field and writes the whole record back. For that reason a
 * reference kept while something else writes these keys would put old values back at its next
 * setter; call Instance again before setting.
 */
#include "game/progress/Preferences.h"

#include "engine/store/PlayerPrefs.h"

namespace drev::game {

std::unique_ptr<Preferences> Preferences::_instance;

Preferences::Preferences()
    : _level(1),
      _levelUnlock(1),
      _levelm2(1),
      _levelUnlockm2(1),
      _levelm3(1),
      _levelUnlockm3(1),
      _score(0),
      _rateUs(1),
      _SwordSelected(1),
      _Sword1Unlock(0),
      _Sword2Unlock(0),
      _control(1) {
    // Replaces all the values set above, so a new default takes effect only if it is changed in
    // Load.
    Load();
}

Preferences& Preferences::Instance() {
    // One record, reloaded at every access: as fresh as a new one, and a reference taken from an earlier
    // access never dangles.
    if (!_instance) _instance = std::make_unique<Preferences>();
    else _instance->Load();
    return *_instance;
}

void Preferences::Load() {
    // The second argument is what a key not yet stored reads as, which is also how Reset arrives
    // at a fresh record.
    _level = PlayerPrefs::GetInt("level", 1);
    _levelUnlock = PlayerPrefs::GetInt("levelUnlock", 1);
    _levelm2 = PlayerPrefs::GetInt("levelm2", 1);
    _levelUnlockm2 = PlayerPrefs::GetInt("levelUnlockm2", 1);
    _levelm3 = PlayerPrefs::GetInt("levelm3", 1);
    _levelUnlockm3 = PlayerPrefs::GetInt("levelUnlockm3", 1);
    _score = PlayerPrefs::GetInt("score", 0);
    _rateUs = PlayerPrefs::GetInt("rateUs", 1);
    _control = PlayerPrefs::GetInt("control", 1);
    _SwordSelected = PlayerPrefs::GetInt("swordSelected", 1);
    _Sword1Unlock = PlayerPrefs::GetInt("sword1Unlock", 0);
    _Sword2Unlock = PlayerPrefs::GetInt("sword2Unlock", 0);
}

void Preferences::Save() {
    // The writes only change the store's memory; the flush commits them in one transaction.
    PlayerPrefs::SetInt("level", _level);
    PlayerPrefs::SetInt("levelUnlock", _levelUnlock);
    PlayerPrefs::SetInt("levelm2", _levelm2);
    PlayerPrefs::SetInt("levelUnlockm2", _levelUnlockm2);
    PlayerPrefs::SetInt("levelm3", _levelm3);
    PlayerPrefs::SetInt("levelUnlockm3", _levelUnlockm3);
    PlayerPrefs::SetInt("score", _score);
    PlayerPrefs::SetInt("rateUs", _rateUs);
    PlayerPrefs::SetInt("control", _control);
    PlayerPrefs::SetInt("swordSelected", _SwordSelected);
    PlayerPrefs::SetInt("sword1Unlock", _Sword1Unlock);
    PlayerPrefs::SetInt("sword2Unlock", _Sword2Unlock);
    PlayerPrefs::Save();
}

void Preferences::Reset() {
    // This takes the coin balance and the privacy agreement too, so the consent panel stays up at
    // its next Start. Load comes last, or the fields would keep the erased progress and the next
    // setter would store it again.
    PlayerPrefs::DeleteAll();
    PlayerPrefs::Save();
    Load();
}

}  // namespace drev::game
