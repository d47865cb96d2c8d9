#include "game/progress/Preferences.h"

#include "engine/store/PlayerPrefs.h"

namespace drev::game {

std::unique_ptr<Preferences> Preferences::_instance;

const Preferences::Key Preferences::kKeys[12] = {
    {"level", 1, &Preferences::_level},
    {"levelUnlock", 1, &Preferences::_levelUnlock},
    {"levelm2", 1, &Preferences::_levelm2},
    {"levelUnlockm2", 1, &Preferences::_levelUnlockm2},
    {"levelm3", 1, &Preferences::_levelm3},
    {"levelUnlockm3", 1, &Preferences::_levelUnlockm3},
    {"score", 0, &Preferences::_score},
    {"rateUs", 1, &Preferences::_rateUs},
    {"control", 1, &Preferences::_control},
    {"swordSelected", 1, &Preferences::_SwordSelected},
    {"sword1Unlock", 0, &Preferences::_Sword1Unlock},
    {"sword2Unlock", 0, &Preferences::_Sword2Unlock},
};

// Every field starts at its key's default, then takes what the store holds.
Preferences::Preferences() {
    for (const Key& key : kKeys) this->*key.field = key.fallback;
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
    for (const Key& key : kKeys) this->*key.field = PlayerPrefs::GetInt(key.name, key.fallback);
}

void Preferences::Save() {
    // The writes only change the store's memory; the flush commits them in one transaction.
    for (const Key& key : kKeys) PlayerPrefs::SetInt(key.name, this->*key.field);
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
