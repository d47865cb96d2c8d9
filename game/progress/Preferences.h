#pragma once

#include <cstdint>
#include <memory>

namespace drev::game {
// Accessors a line each, laid out by hand.
// clang-format off

// The progress record: twelve integers, each under a key of its own in the store. Every property write
// saves the whole record and flushes it in one commit, so the twelve keys reach storage together or not at
// all.
class Preferences {
public:
    Preferences();

    // The shared record, read afresh from the store at every access, so that it always equals what the
    // store holds (the store's own memory keeps this cheap).
    static Preferences& Instance();

    std::int32_t Level() const { return _level; }
    void Level(std::int32_t v) { _level = v; Save(); }
    std::int32_t LevelUnlock() const { return _levelUnlock; }
    void LevelUnlock(std::int32_t v) { _levelUnlock = v; Save(); }
    std::int32_t Levelm2() const { return _levelm2; }
    void Levelm2(std::int32_t v) { _levelm2 = v; Save(); }
    std::int32_t LevelUnlockm2() const { return _levelUnlockm2; }
    void LevelUnlockm2(std::int32_t v) { _levelUnlockm2 = v; Save(); }
    std::int32_t Levelm3() const { return _levelm3; }
    void Levelm3(std::int32_t v) { _levelm3 = v; Save(); }
    std::int32_t LevelUnlockm3() const { return _levelUnlockm3; }
    void LevelUnlockm3(std::int32_t v) { _levelUnlockm3 = v; Save(); }
    std::int32_t Score() const { return _score; }
    void Score(std::int32_t v) { _score = v; Save(); }
    std::int32_t RateUs() const { return _rateUs; }
    void RateUs(std::int32_t v) { _rateUs = v; Save(); }
    std::int32_t SwordSelected() const { return _SwordSelected; }
    void SwordSelected(std::int32_t v) { _SwordSelected = v; Save(); }
    std::int32_t Sword1Unlock() const { return _Sword1Unlock; }
    void Sword1Unlock(std::int32_t v) { _Sword1Unlock = v; Save(); }
    std::int32_t Sword2Unlock() const { return _Sword2Unlock; }
    void Sword2Unlock(std::int32_t v) { _Sword2Unlock = v; Save(); }
    std::int32_t Control() const { return _control; }
    void Control(std::int32_t v) { _control = v; Save(); }

    // Reads all twelve fields from the store.
    void Load();
    // Writes all twelve fields and flushes the store: one transaction.
    void Save();
    // Erases every key of the store (not only the record's), flushes, then loads the defaults.
    void Reset();

private:
    // A key of the record: its name in the store, what it reads as when absent, and its field.
    struct Key {
        const char* name;
        std::int32_t fallback;
        std::int32_t Preferences::*field;
    };
    // The twelve, in the order Load reads them and Save writes them.
    static const Key kKeys[12];

    std::int32_t _level;
    std::int32_t _levelUnlock;
    std::int32_t _levelm2;
    std::int32_t _levelUnlockm2;
    std::int32_t _levelm3;
    std::int32_t _levelUnlockm3;
    std::int32_t _score;
    std::int32_t _rateUs;
    std::int32_t _SwordSelected;
    std::int32_t _Sword1Unlock;
    std::int32_t _Sword2Unlock;
    std::int32_t _control;

    static std::unique_ptr<Preferences> _instance;
};

// clang-format on
}  // namespace drev::game
