#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Physics.h"
#include "kit/Defs.h"

namespace drev::kit {

class Enemy;
class Player;

// A part of an enemy's body: a child object whose collider carries the tag "Flesh". Hits on it reach its
// enemy scaled by the part's damage factor. A part with a head-shot sound is a head.
class BodyPart final : public Behaviour {
public:
    static constexpr const char* kTypeName = "BodyPart";
    static void Describe(TypeBuilder<BodyPart>& t);

    float damageFactor = 1;
    std::string headShotSound;        // non-empty marks a head
    bool headShotRegistered = false;  // this head has taken a head shot
    Ref<Enemy> enemy;                 // found among the parents when the scene leaves it empty

    bool isHead() const { return !headShotSound.empty(); }
    void ApplyDamage(float amount, Vec3 attackerPosition, bool fromPlayer, bool explosion);

    void Awake() override;
};

// An enemy: hit points, body parts below it, and a simple mind. It stands idle until it sees the player
// (a clear ray within sight range, asked of the player's SightRoster), is hit, or is told where he is
// (alerted), then comes on on a CharacterController of its own object until it holds at its distance, and
// shoots while the player is seen and within attack range. Hit, it takes cover near it and leans out to fire
// (EnemyDef tells how). It dies once; its body lies for corpseTime seconds, then its parts are put away (no
// longer active "Flesh").
//
// The enemy's own object is on the "Ignore Raycast" layer, so that rays pass its capsule and meet its parts.
class Enemy final : public Behaviour, public EnemyDef {
public:
    static constexpr const char* kTypeName = "Enemy";
    static void Describe(TypeBuilder<Enemy>& t);

    float hitPoints = 100;

    void Apply(const EnemyDef& def) { static_cast<EnemyDef&>(*this) = def; }

    // Takes `amount` off the hit points. Damage to an enemy at 0 or below changes nothing. The hit that
    // takes the hit points from above 0 to 0 or below kills: OnEnemyDeath is called, then OnHeadShotKill
    // when that hit was a head shot — from the player, not an explosion, on a head part that had not
    // registered a head shot before, from nearer than headShotRange to that part. A head shot that does
    // not kill registers on the part all the same.
    void ApplyDamage(float amount, Vec3 attackerPosition, bool fromPlayer, bool explosion, BodyPart* part);
    // Damage from nowhere in particular (not the player's).
    void Damage(float amount) { ApplyDamage(amount, transform().position(), false, false, nullptr); }

    bool dead() const { return state_ == EnemyState::Dead; }
    EnemyState state() const { return state_; }
    bool seesPlayer() const { return seesPlayer_; }
    int shotsFired() const { return shots_; }
    // Resting because its last sweep made too little of its way (see EnemyDef::blockedShare).
    bool blocked() const { return blocked_; }
    // What the figure's look follows (SoldierPose): the speed it walks at this frame (0 while it stands,
    // rests or waits), whether it aims at the player, and when it last shot, was hit and died (game time,
    // negative for never).
    float walkSpeed() const { return walkSpeed_; }
    bool aiming() const { return state_ == EnemyState::Attack; }
    // In cover (a place that hides it from the player), and leaning out of it to fire.
    bool inCover() const { return hasCover_ && !leaning_; }
    bool leaning() const { return hasCover_ && leaning_; }
    Vec3 coverPoint() const { return coverAt_; }
    // The share of its shots that hit the player at `distance` moving at `playerSpeed`.
    float HitChanceAt(float distance, float playerSpeed) const;
    // Lets a waiting enemy look for the player.
    void Release() { waiting = false; }
    Vec3 aimPoint() const { return aimPoint_; }
    double lastShotTime() const { return lastShotAt_; }
    double lastHitTime() const { return lastHitAt_; }
    double deathTime() const { return diedAt_; }
    // Far from the player it walks but did not step this frame (see EnemyDef::farStepFrames).
    bool betweenSteps() const { return betweenSteps_; }
    const std::vector<Ref<BodyPart>>& parts() const { return parts_; }
    // Parts register as they wake, so parts added after the enemy woke count too.
    void AddPart(BodyPart& part);
    // A head part, or null.
    BodyPart* head() const;
    Vec3 EyePosition() const { return transform().position() + Vec3::up() * eyeHeight; }

    // For the player's SightRoster: whether seeing `target` takes a ray now (alive, awake and in range);
    // when not, the enemy knows it does not see the player.
    bool NeedsSightRay(const Vec3& target);
    // Casts the line-of-sight ray(s); returns how many were cast.
    int LookFor(const Player& player, const Vec3& target);

    void Awake() override;
    void Update() override;

private:
    // This frame's way towards the player, as steering chose it.
    struct Steering {
        Vec3 walk;  // the velocity it means to walk at
        Vec3 playerPosition;
        bool far = false;      // beyond farDistance of the player
        bool arrived = false;  // within stopDistance of the player
    };
    Steering steer(const Vec3& position, float dt);
    std::optional<float> move(Steering& way, float dt);
    void noteBlocked(const Vec3& from, const Steering& way, float step);
    // Walks to the cover or the lean place when it has one; false when it has none.
    bool steerCover(Steering& way, const Vec3& position);
    void findCover(const Vec3& position, const Player& player);
    void die(bool headShot);
    void shoot(Player& player);
    void putAwayCorpse();
    Player* target();
    void play(const std::string& clip);

    std::vector<Ref<BodyPart>> parts_;
    Ref<CharacterController> controller_;
    Ref<Player> target_;
    EnemyState state_ = EnemyState::Idle;
    bool seesPlayer_ = false;
    bool grounded_ = false;
    bool corpseGone_ = false;
    float fallSpeed_ = 0;
    float unmoved_ = 0;  // seconds of movement not yet stepped
    bool blocked_ = false;
    Vec3 blockedPlayerAt_;    // where the player stood when it came to rest blocked
    double recheckAt_ = 0;    // when a blocked enemy tries again
    double asideUntil_ = 0;   // it walks to one side until then
    float side_ = 0;          // which side: -1 left, 1 right, 0 not chosen yet
    int tries_ = 0;           // blocks in a row that brought it no nearer (the first counts one)
    float blockedGap_ = 0;    // how far from the player the first of them stopped it
    unsigned stepPhase_ = 0;  // which of the far step frames is this enemy's
    float yaw_ = 0;
    double nextShot_ = 0;
    double corpseUntil_ = 0;
    int shots_ = 0;
    float walkSpeed_ = 0;
    bool betweenSteps_ = false;
    Vec3 aimPoint_;  // the middle of the player's body, when last in range
    double lastShotAt_ = -1;
    double lastHitAt_ = -1;
    double diedAt_ = -1;
    double aimingSince_ = -1;  // when it last raised the rifle (negative while it is not aiming)
    bool wantCover_ = false;   // look for cover on the next frame
    bool sighted_ = false;     // it has seen the player once
    bool hasCover_ = false;
    bool leaning_ = false;
    bool sawFromLean_ = false;  // it saw the player while leaning out this time
    Vec3 coverAt_, leanAt_;
    double phaseUntil_ = 0;  // when it next leans out or hides again
};

}  // namespace drev::kit
