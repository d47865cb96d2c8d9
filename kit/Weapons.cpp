/*
 * Fires, reloads and switches the player's weapons. Each weapon's Update reads the input and calls
 * Fire or Reload; a shot is a ray through the middle of the main camera's view, which hands damage
 * to the body part it meets. The manager keeps the list of weapons, of which Equip activates the
 * one in hand. A switch or a reload just sets times when it is asked for, and a later Update
 * carries it out once they have passed. The manager's Awake must have linked a weapon before
 * inHand() can ask the manager about it.
 */
#include "kit/Weapons.h"

#include <algorithm>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/TypeImpl.h"
#include "kit/Enemy.h"
#include "kit/Hooks.h"

namespace drev::kit {

// ---- weapon -------------------------------------------------------------------------------------------

void Weapon::Describe(TypeBuilder<Weapon>& t) {
    t.field("haveWeapon", &Weapon::haveWeapon)
        .field("ammo", &Weapon::ammo)
        .field("bulletsLeft", &Weapon::bulletsLeft)
        .field("bulletsPerClip", &WeaponDef::bulletsPerClip)
        .field("damage", &WeaponDef::damage)
        .field("fireRate", &WeaponDef::fireRate)
        .field("range", &WeaponDef::range)
        .field("reloadTime", &WeaponDef::reloadTime)
        .field("force", &WeaponDef::force)
        .field("fireMode", &WeaponDef::fireMode)
        .field("melee", &WeaponDef::melee)
        .field("autoReload", &WeaponDef::autoReload)
        .field("fireSound", &WeaponDef::fireSound)
        .field("emptySound", &WeaponDef::emptySound)
        .field("reloadSound", &WeaponDef::reloadSound)
        .field("input", &Weapon::input)
        .property("inHand", &Weapon::inHand)
        .property("reloading", &Weapon::reloading)
        .property("shotsFired", &Weapon::shotsFired)
        .property("lastHit", &Weapon::lastHit)
        .property("lastHitPoint", &Weapon::lastHitPoint)
        .property("firedThisFrame", &Weapon::firedThisFrame)
        .property("reloadProgress", &Weapon::reloadProgress)
        .op("Fire", &Weapon::Fire)
        .op("Reload", &Weapon::Reload);
}

// The count is tested first because the stored frame means nothing until a shot has been fired.
bool Weapon::firedThisFrame() const { return shots_ > 0 && lastShotFrame_ == Time::frameCount(); }

// Worked out from the time left: with a reloadTime of 2 and half a second to go it gives 1 - 0.5 /
// 2 = 0.75. A reloadTime of zero would divide by zero, so such a reload counts as complete until
// Update finishes it.
float Weapon::reloadProgress() const {
    if (!reloading_) return 0;
    if (reloadTime <= 0) return 1;
    return std::clamp(1.0f - static_cast<float>(reloadDone_ - Time::time()) / reloadTime, 0.0f, 1.0f);
}

bool Weapon::inHand() const {
    if (!isActiveAndEnabled() || !haveWeapon) return false;
    if (!manager_.identity()) return true;  // a weapon of its own, outside any manager
    // Once linked, a weapon whose manager no longer resolves is not in hand; it does not fall back
    // to being a weapon of its own.
    WeaponManager* m = manager_.get();
    return m && m->InHand(*this);
}

// Looks in order at the weapon's own input, the manager's, then whatever the scene holds, and
// stores what it finds so that the search is not repeated each frame.
PlayerInput* Weapon::resolveInput() {
    if (PlayerInput* in = input.get()) return in;
    if (WeaponManager* m = manager_.get()) input = Ref<PlayerInput>(m->inputSource());
    if (!input) input = FindObjectOfType<PlayerInput>();
    return input.get();
}

void Weapon::play(const std::string& clip) {
    if (clip.empty()) return;
    if (auto source = GetComponent<AudioSource>()) source->PlayOneShot(clip);
}

// Returns true when a shot went off, whether or not it hit. The tests run before anything is
// spent, so a refused call costs no round; an empty clip still uses up the shot's time.
bool Weapon::Fire() {
    if (!inHand() || reloading_) return false;
    if (fireMode == FireMode::Semi) {
        PlayerInput* in = resolveInput();
        if (!in || !in->FirePressedNow()) return false;  // one shot per press
    }
    const double now = Time::time();
    if (now < nextShot_) return false;
    // A fireRate of 10 gives 0.1 seconds between shots; zero or less sets no wait at all.
    const double interval = fireRate > 0 ? 1.0 / fireRate : 0.0;
    if (!melee) {
        if (bulletsLeft <= 0) {
            play(emptySound);
            nextShot_ = now + interval;  // one click per shot's time, not one per frame
            // The last round already starts a reload below; this one serves a clip found empty,
            // such as when ammo arrived after it ran out.
            if (autoReload) Reload();
            return false;
        }
        --bulletsLeft;
    }
    // Counted from this shot and not from when it was due, so late frames are not made up for: at
    // 0.1 seconds between shots and frames of 0.03, the next shot comes at 0.12.
    nextShot_ = now + interval;
    ++shots_;
    lastShotAt_ = now;
    lastShotFrame_ = Time::frameCount();
    play(fireSound);

    // Cleared before the ray so that a miss leaves no hit object. The hit point and normal keep
    // their old values then, so they mean something only while lastHit is set.
    lastHit_ = nullptr;
    if (Ref<Camera> cam = Camera::main()) {
        Ray ray = cam->ViewportPointToRay({0.5f, 0.5f, 0});
        RaycastHit hit;
        if (Physics::Raycast(ray, hit, range)) {
            lastHit_ = hit.gameObject;
            lastHitPoint_ = hit.point;
            lastHitNormal_ = hit.normal;
            if (GameObject* o = hit.gameObject.get())
                if (auto part = o->GetComponent<BodyPart>()) {
                    ++hits_;
                    part->ApplyDamage(damage, ray.origin, true, false);
                }
            // What the damage handling left standing may still be pushed.
            if (Collider* c = hit.collider.get(); c && !c->isDestroying())
                if (auto body = c->attachedRigidbody()) body->AddForce(ray.direction * force, ForceMode::Impulse);
        }
    } else {
        // The shot still counts without a camera: the round is spent, the sound has played and
        // Fire returns true.
        Log::Write("Weapon " + name() + ": no main camera to aim with");
    }
    if (!melee && bulletsLeft == 0 && autoReload) Reload();
    return true;
}

// Starts the wait and moves no rounds; finishReload moves them. A full clip, no spare ammo, a
// melee weapon or a reload already running makes the call do nothing.
void Weapon::Reload() {
    if (melee || reloading_ || bulletsLeft >= bulletsPerClip || ammo <= 0 || !isActiveAndEnabled()) return;
    reloading_ = true;
    reloadDone_ = Time::time() + reloadTime;
    play(reloadSound);
}

void Weapon::finishReload() {
    // Taken from the counts as they stand at the end of the reload. With a clip of 30, 12 left and
    // 10 spare, it takes min(18, 10) = 10, leaving 22 in the clip and none spare. The test below
    // keeps a clip filled beyond its size from giving rounds back.
    int take = std::min(bulletsPerClip - bulletsLeft, ammo);
    if (take > 0) {
        bulletsLeft += take;
        ammo -= take;
    }
    reloading_ = false;
}

void Weapon::Update() {
    CallHook("OnWeaponUpdateStart", [this](KitHooks& h) { h.OnWeaponUpdateStart(*this); });
    // Comes before the trigger is read, so a weapon can fire on the very frame its reload ends,
    // and before the input test, so a reload ends even without an input.
    if (reloading_ && Time::time() >= reloadDone_) finishReload();
    PlayerInput* in = resolveInput();
    if (!in) return;
    if (inHand()) {
        if (in->TakeReload()) Reload();
        bool trigger = fireMode == FireMode::Auto ? in->FireDown() : in->FirePressedNow();
        if (trigger) Fire();
    }
    in->firePressed = false;  // this frame's press has been handled
}

// Putting the weapon away drops its reload. No rounds are lost, since they move only when a reload
// finishes.
void Weapon::OnDisable() { reloading_ = false; }

// ---- manager ------------------------------------------------------------------------------------------

StaticRef<WeaponManager> WeaponManager::instance;

void WeaponManager::Describe(TypeBuilder<WeaponManager>& t) {
    t.field("weapons", &WeaponManager::weapons)
        .field("input", &WeaponManager::input)
        .field("switchTime", &WeaponManagerDef::switchTime)
        .field("startPosition", &WeaponManagerDef::startPosition)
        .property("currentWeapon", &WeaponManager::currentWeapon)
        .property("switching", &WeaponManager::switching)
        .property("switchLowered", &WeaponManager::switchLowered)
        .op("SelectWeapon", &WeaponManager::SelectWeapon)
        .op("NextWeapon", &WeaponManager::NextWeapon)
        .op("PreviousWeapon", &WeaponManager::PreviousWeapon)
        .op("Equip", &WeaponManager::Equip);
}

Weapon* WeaponManager::weaponAt(int position) const {
    if (position < 0 || position >= static_cast<int>(weapons.size())) return nullptr;
    return weapons[static_cast<std::size_t>(position)].get();
}

Weapon* WeaponManager::current() const { return weaponAt(current_); }

// Rises from 0 to 1 up to the swap and falls back to 0 after it. For a switch of 0.6 seconds the
// swap is at 0.3: at 0.15 it gives 0.5, at 0.3 it gives 1, at 0.45 again 0.5.
float WeaponManager::switchLowered() const {
    if (!switching_) return 0;
    const double now = Time::time(), half = doneAt_ - swapAt_;
    if (half <= 0) return 0;
    const double lowered = now < swapAt_ ? 1 - (swapAt_ - now) / half : (doneAt_ - now) / half;
    return static_cast<float>(std::clamp(lowered, 0.0, 1.0));
}

PlayerInput* WeaponManager::inputSource() {
    if (!input) input = GetComponent<PlayerInput>();
    if (!input) input = FindObjectOfType<PlayerInput>();
    return input.get();
}

int WeaponManager::NextCarried(int from, int step) const {
    const int n = static_cast<int>(weapons.size());
    if (n == 0) return -1;
    // A negative `from` starts just outside the list, so that the first step lands on its first or
    // last entry: of four weapons, -1 + 1 is 0 going up and 4 - 1 is 3 going down.
    int start = from >= 0 ? from : (step > 0 ? -1 : n);
    for (int k = 1; k <= n; ++k) {
        // The remainder of a negative number is negative in C++, hence the added n: from 0 one
        // step back of four, -1 becomes 3. The last round of the loop comes back to `from` itself,
        // so a sole carried weapon is found again.
        int i = ((start + step * k) % n + n) % n;
        if (Weapon* w = weaponAt(i); w && w->haveWeapon) return i;
    }
    return -1;
}

void WeaponManager::Awake() {
    instance = this;
    for (std::size_t i = 0; i < weapons.size(); ++i) {
        if (Weapon* w = weapons[i].get()) w->manager_ = Ref<WeaponManager>(this);
        else Log::Write("WeaponManager: no weapon at position " + std::to_string(i) + ", skipped");
    }
}

void WeaponManager::Start() {
    if (startPosition == kStrongestCarried) {
        // In hand at once, and taken again at the first update, after the creates that hand guns out.
        choosingStart_ = true;
        // Searching down from the end makes the last carried position in the list the strongest.
        Equip(NextCarried(-1, -1));
        return;
    }
    Weapon* preferred = weaponAt(startPosition);
    Equip(preferred && preferred->haveWeapon ? startPosition : NextCarried(-1, 1));
}

// Makes the change at once, without the timing of a switch. A negative position puts every weapon
// away; a position without a weapon is refused and the hand stays as it was.
void WeaponManager::Equip(int position) {
    if (position >= 0 && !weaponAt(position)) {
        Log::Write("WeaponManager: no weapon at position " + std::to_string(position));
        return;
    }
    for (std::size_t i = 0; i < weapons.size(); ++i) {
        GameObject* o = weapons[i] ? weapons[i]->gameObject().get() : nullptr;
        bool inHand = static_cast<int>(i) == position;
        if (o && o->activeSelf() != inHand) o->SetActive(inHand);
    }
    current_ = position;
}

// Sets the swap halfway through the duration. The new ticket releases a SelectWeapon still waiting
// on an earlier switch, which this one replaces.
void WeaponManager::beginSwitch(int position, float duration) {
    const double now = Time::time();
    target_ = position;
    switching_ = true;
    swapped_ = false;
    swapAt_ = now + duration / 2;
    doneAt_ = now + duration;
    ++switchTicket_;
}

// Checks and starts the switch, then merely waits; Update does the swap, so the switch goes on
// even if nobody resumes this routine.
Routine WeaponManager::SelectWeapon(int position, bool offhandThrow, bool endOffhandThrow) {
    if (endOffhandThrow && offhandReturn_ >= 0) {
        position = offhandReturn_;
        offhandReturn_ = -1;
    }
    Weapon* w = weaponAt(position);
    if (!w) {
        Log::Write("WeaponManager: no weapon at position " + std::to_string(position) + " to switch to");
        co_return;
    }
    if (!w->haveWeapon) {
        Log::Write("WeaponManager: the weapon at position " + std::to_string(position) + " is not carried");
        co_return;
    }
    // During a switch the current weapon may still be chosen, which turns the switch back to it.
    if (position == current_ && !switching_) co_return;  // already in hand
    // Remembered for the call that ends the throw, which ignores the position it is given and
    // returns here. Each of the two switches takes half of switchTime.
    if (offhandThrow) offhandReturn_ = current_;
    beginSwitch(position, offhandThrow || endOffhandThrow ? switchTime / 2 : switchTime);
    // Whoever runs this routine may outlive the manager: only the reference is touched from here on.
    const unsigned ticket = switchTicket_;
    Ref<WeaponManager> self(this);
    // A named wait: GCC 12 destroys a temporary awaitable with a non-trivial destructor twice.
    WaitUntil over{[self, ticket] { return !self || self->switchTicket_ != ticket || !self->switching_; }};
    co_await over;
}

void WeaponManager::NextWeapon() {
    // Steps on from the weapon being switched to, so quick presses add up: with 0 in hand and 1 on
    // its way, the next press goes to 2 if it is carried.
    int from = switching_ ? target_ : current_;
    int to = NextCarried(from, 1);
    if (to >= 0 && to != from) StartCoroutine(SelectWeapon(to, false, false));
}

void WeaponManager::PreviousWeapon() {
    int from = switching_ ? target_ : current_;
    int to = NextCarried(from, -1);
    if (to >= 0 && to != from) StartCoroutine(SelectWeapon(to, false, false));
}

void WeaponManager::Update() {
    if (std::exchange(choosingStart_, false) && !switching_)
        if (int strongest = NextCarried(-1, -1); strongest != current_) Equip(strongest);
    const double now = Time::time();
    if (switching_) {
        // The swap is tested before the end, so a single long frame that passes both times still
        // changes the weapon.
        if (!swapped_ && now >= swapAt_) {
            swapped_ = true;
            Weapon* next = weaponAt(target_);
            if (next && next->haveWeapon) Equip(target_);
            else switching_ = false;  // taken away meanwhile: stay with what is in hand
        }
        if (now >= doneAt_) switching_ = false;
    }
    if (!switching_) {
        // A weapon taken away while in hand (the loadout decides at level start) gives way to a carried one.
        Weapon* w = current();
        if (!w || !w->haveWeapon) {
            // Gives -1 when nothing is carried, which empties the hand; the comparison then keeps
            // Equip from running again each frame.
            int next = NextCarried(current_, 1);
            if (next != current_) Equip(next);
        }
    }
    if (PlayerInput* in = inputSource()) {
        if (int step = in->TakeWeaponStep(); step > 0) NextWeapon();
        else if (step < 0) PreviousWeapon();
        if (!current()) in->firePressed = false;  // no weapon to take this frame's press
    }
}

}  // namespace drev::kit

DREV_REGISTER_TYPE(drev::kit::Weapon);
DREV_REGISTER_TYPE(drev::kit::WeaponManager);
