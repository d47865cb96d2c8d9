#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Physics.h"
#include "kit/Defs.h"
#include "kit/PlayerInput.h"

namespace drev::kit {

class WeaponManager;

// One weapon of the player, on its own object; the object is shown (active) while the weapon is in hand.
// Shots are rays from the main camera through the centre of the view; an enemy body part that a shot hits
// takes the weapon's damage times the part's factor.
class Weapon final : public Behaviour, public WeaponDef {
public:
    static constexpr const char* kTypeName = "Weapon";
    static void Describe(TypeBuilder<Weapon>& t);

    bool haveWeapon = false;  // carried: the manager switches only to carried weapons
    int ammo = 90;            // reserve, outside the magazine
    int bulletsLeft = 30;     // in the magazine
    Ref<PlayerInput> input;   // found through the manager (or in the scene) when left empty

    void Apply(const WeaponDef& def) { static_cast<WeaponDef&>(*this) = def; }

    // One shot, if the kit's rules allow it now: in hand, not reloading, a fresh press for a semi-automatic
    // weapon, the rate of fire, and a round in the magazine (melee weapons need none). An empty magazine
    // clicks and starts a reload when there are rounds in reserve. Returns whether a shot left.
    bool Fire();
    // Starts refilling the magazine from the reserve (takes reloadTime).
    void Reload();

    // In the player's hands and ready (not being switched away or to).
    bool inHand() const;
    bool reloading() const { return reloading_; }
    int shotsFired() const { return shots_; }
    // Shots that met an enemy's body part.
    int shotsHit() const { return hits_; }
    // The object the last shot hit, empty for a miss; where the ray met it and the surface's normal there.
    Ref<GameObject> lastHit() const { return lastHit_; }
    Vec3 lastHitPoint() const { return lastHitPoint_; }
    Vec3 lastHitNormal() const { return lastHitNormal_; }
    // A shot left in this frame (what shows a shot — recoil, flash, marks — shows on that frame).
    bool firedThisFrame() const;
    // Game time of the last shot; negative before the first.
    double lastShotTime() const { return lastShotAt_; }
    // How far a reload has come, 0 to 1; 0 when not reloading.
    float reloadProgress() const;

    void Update() override;
    void OnDisable() override;  // put away: a reload in progress is abandoned

private:
    friend class WeaponManager;
    PlayerInput* resolveInput();
    void play(const std::string& clip);
    void finishReload();

    Ref<WeaponManager> manager_;
    double nextShot_ = 0;
    double reloadDone_ = 0;
    bool reloading_ = false;
    int shots_ = 0;
    int hits_ = 0;
    Ref<GameObject> lastHit_;
    Vec3 lastHitPoint_, lastHitNormal_;
    double lastShotAt_ = -1;
    std::uint64_t lastShotFrame_ = 0;
};

// The player's weapons in weapon order (index = position; empty entries are holes, skipped). One weapon is
// in hand; switching to another takes switchTime, the old weapon going down in the first half and the new
// one coming up in the second. A later switch takes over from one still running.
class WeaponManager final : public Behaviour, public WeaponManagerDef {
public:
    static constexpr const char* kTypeName = "WeaponManager";
    static void Describe(TypeBuilder<WeaponManager>& t);

    // The manager created last.
    static StaticRef<WeaponManager> instance;

    std::vector<Ref<Weapon>> weapons;
    Ref<PlayerInput> input;  // found on this object, then in the scene, when left empty

    void Apply(const WeaponManagerDef& def) { static_cast<WeaponManagerDef&>(*this) = def; }

    // Switches to the carried weapon at `position`, taking switchTime; ends when that switch is over or a
    // later one took over. With `offhandThrow` the weapon in hand is remembered and the switch is quick;
    // `endOffhandThrow` goes back to the remembered weapon (ignoring `position` when there is one).
    Routine SelectWeapon(int position, bool offhandThrow, bool endOffhandThrow);
    // Starts a switch to the next / previous carried weapon in weapon order, wrapping round.
    void NextWeapon();
    void PreviousWeapon();
    // Puts the weapon at `position` in hand at once (or nothing, with -1).
    void Equip(int position);

    int currentWeapon() const { return current_; }
    bool switching() const { return switching_; }
    // How far a switch has lowered the weapon in hand: 0 at rest, rising to 1 while the old weapon goes
    // down, falling back to 0 while the new one comes up.
    float switchLowered() const;
    Weapon* current() const;
    Weapon* weaponAt(int position) const;
    bool InHand(const Weapon& w) const { return !switching_ && current() == &w; }
    // The first carried weapon after (step 1) or before (step -1) `from`, or -1.
    int NextCarried(int from, int step) const;
    // The controls the weapons read.
    PlayerInput* inputSource();

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void beginSwitch(int position, float duration);

    int current_ = -1;
    int target_ = -1;
    bool switching_ = false;
    bool swapped_ = false;
    double swapAt_ = 0, doneAt_ = 0;
    unsigned switchTicket_ = 0;
    int offhandReturn_ = -1;
    bool choosingStart_ = false;  // the strongest carried weapon is still to be taken up
};

}  // namespace drev::kit
