#pragma once

// Where the game attaches to the kit. The kit depends on the engine only; the game implements KitHooks and
// installs it for as long as its scene runs. Every call is guarded: what a hook throws is logged and the kit
// goes on with its own step.

#include <exception>
#include <string>

#include "engine/core/Log.h"

namespace drev::kit {

class Player;
class Weapon;
class Enemy;

class KitHooks {
public:
    virtual ~KitHooks() = default;
    // At the very start of the player's per-frame update, before any of the kit's own work.
    virtual void OnPlayerUpdateStart(Player&) {}
    // At the very start of the in-hand weapon's per-frame update, before the kit reads the fire controls.
    virtual void OnWeaponUpdateStart(Weapon&) {}
    // An enemy's hit points went from above 0 to 0 or below: called once per enemy.
    virtual void OnEnemyDeath(Enemy&) {}
    // Right after OnEnemyDeath, when the killing hit was a head shot (see Enemy::ApplyDamage).
    virtual void OnHeadShotKill(Enemy&) {}
    // The player entered a water zone while jumping or off the ground.
    virtual void OnPlayerFellInWater(Player&) {}
};

// Installs the game's hooks (not owned); nullptr removes them. A relaunch of the game clears them.
void SetHooks(KitHooks* hooks);
KitHooks* CurrentHooks();

// Installs hooks for its lifetime and puts back what was there before.
class ScopedHooks {
public:
    explicit ScopedHooks(KitHooks& hooks) : previous_(CurrentHooks()) { SetHooks(&hooks); }
    ~ScopedHooks() { SetHooks(previous_); }
    ScopedHooks(const ScopedHooks&) = delete;
    ScopedHooks& operator=(const ScopedHooks&) = delete;

private:
    KitHooks* previous_;
};

// Calls one hook of the installed hooks, if any, logging instead of passing on what it throws.
template <class F>
void CallHook(const char* name, F&& call) {
    KitHooks* hooks = CurrentHooks();
    if (!hooks) return;
    try {
        call(*hooks);
    } catch (const std::exception& e) {
        Log::Write(std::string("Error in kit hook ") + name + ": " + e.what());
    }
}

}  // namespace drev::kit
