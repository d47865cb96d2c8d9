#include "kit/Enemy.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/TypeImpl.h"
#include "kit/Hooks.h"
#include "kit/Player.h"

namespace drev::kit {

namespace {
constexpr float kRadToDeg = 180.0f / std::numbers::pi_v<float>;

constexpr float kMostUnmoved = 0.25f;  // seconds of movement a far enemy may gather between its steps
constexpr float kNearer = 0.5f;        // a block this much nearer the player than the last one was worth it
constexpr int kMostAsideTries = 8;     // the walk aside grows no longer than this many times its time
constexpr float kAtPlace = 0.3f;       // near enough the cover or lean place to stand
constexpr int kCoverDirections = 12;   // directions round it that a cover search tries, at three distances
constexpr float kWaist = 0.9f;         // the height a way to a place is tried at
constexpr float kBodyRadius = 0.5f;    // room it needs beside a wall
constexpr float kFooting = 0.6f;       // a place whose ground is this much above or below its feet is no place

// Brings an angle into the range from -180 up to, but not including, 180, so that turns go the
// short way round. For 190, fmod leaves 10 and the result is -170; for -190 it leaves -10, which
// is lifted to 350 and gives 170.
float Wrap180(float deg) {
    deg = std::fmod(deg + 180.0f, 360.0f);
    if (deg < 0) deg += 360.0f;
    return deg - 180.0f;
}
}  // namespace

// ---- body parts ---------------------------------------------------------------------------------------

void BodyPart::Describe(TypeBuilder<BodyPart>& t) {
    t.field("damageFactor", &BodyPart::damageFactor)
        .field("headShotSound", &BodyPart::headShotSound)
        .field("headShotRegistered", &BodyPart::headShotRegistered)
        .field("enemy", &BodyPart::enemy)
        .property("isHead", &BodyPart::isHead)
        .op("ApplyDamage", &BodyPart::ApplyDamage);
}

void BodyPart::Awake() {
    // The search starts at the part's own object and climbs to the nearest Enemy. One that is
    // already set is kept, so a part may belong to an enemy outside its own ancestors.
    for (Ref<GameObject> o = gameObject(); o && !enemy; o = o->parent()) enemy = o->GetComponent<Enemy>();
    if (Enemy* e = enemy.get()) e->AddPart(*this);
}

void BodyPart::ApplyDamage(float amount, Vec3 attackerPosition, bool fromPlayer, bool explosion) {
    Enemy* e = enemy.get();
    if (!e) {
        Log::Write("BodyPart " + name() + ": no enemy to pass the damage to");
        return;
    }
    // The part goes along with the scaled amount because the enemy needs it to judge a head shot.
    e->ApplyDamage(amount * damageFactor, attackerPosition, fromPlayer, explosion, this);
}

// ---- enemy --------------------------------------------------------------------------------------------

void Enemy::Describe(TypeBuilder<Enemy>& t) {
    t.field("hitPoints", &Enemy::hitPoints)
        .field("maxHitPoints", &EnemyDef::maxHitPoints)
        .field("sightRange", &EnemyDef::sightRange)
        .field("attackRange", &EnemyDef::attackRange)
        .field("stopDistance", &EnemyDef::stopDistance)
        .field("moveSpeed", &EnemyDef::moveSpeed)
        .field("turnSpeed", &EnemyDef::turnSpeed)
        .field("walkAngle", &EnemyDef::walkAngle)
        .field("farDistance", &EnemyDef::farDistance)
        .field("farStepFrames", &EnemyDef::farStepFrames)
        .field("blockedShare", &EnemyDef::blockedShare)
        .field("blockedRecheck", &EnemyDef::blockedRecheck)
        .field("blockedLongest", &EnemyDef::blockedLongest)
        .field("blockedPlayerMove", &EnemyDef::blockedPlayerMove)
        .field("asideAngle", &EnemyDef::asideAngle)
        .field("asideTime", &EnemyDef::asideTime)
        .field("gravity", &EnemyDef::gravity)
        .field("eyeHeight", &EnemyDef::eyeHeight)
        .field("attackDamage", &EnemyDef::attackDamage)
        .field("attackRate", &EnemyDef::attackRate)
        .field("hitChance", &EnemyDef::hitChance)
        .field("sureRange", &EnemyDef::sureRange)
        .field("farHitShare", &EnemyDef::farHitShare)
        .field("dodgeSpeed", &EnemyDef::dodgeSpeed)
        .field("dodgeShare", &EnemyDef::dodgeShare)
        .field("raiseTime", &EnemyDef::raiseTime)
        .field("holdDistance", &EnemyDef::holdDistance)
        .field("coverSearch", &EnemyDef::coverSearch)
        .field("coverOnSight", &EnemyDef::coverOnSight)
        .field("leanReach", &EnemyDef::leanReach)
        .field("leanTime", &EnemyDef::leanTime)
        .field("hideTime", &EnemyDef::hideTime)
        .field("waiting", &EnemyDef::waiting)
        .field("alerted", &EnemyDef::alerted)
        .field("corpseTime", &EnemyDef::corpseTime)
        .field("headShotRange", &EnemyDef::headShotRange)
        .field("shootSound", &EnemyDef::shootSound)
        .field("deathSound", &EnemyDef::deathSound)
        .field("hitSound", &EnemyDef::hitSound)
        .property("state", &Enemy::state)
        .property("dead", &Enemy::dead)
        .property("seesPlayer", &Enemy::seesPlayer)
        .property("shotsFired", &Enemy::shotsFired)
        .property("blocked", &Enemy::blocked)
        .property("walkSpeed", &Enemy::walkSpeed)
        .property("aiming", &Enemy::aiming)
        .property("inCover", &Enemy::inCover)
        .property("leaning", &Enemy::leaning)
        .op("Release", &Enemy::Release)
        .op("Damage", &Enemy::Damage);
}

void Enemy::Awake() {
    controller_ = GetComponent<CharacterController>();
    if (!controller_) Log::Write("Enemy " + name() + " has no CharacterController: it will not move");
    parts_.clear();  // a copy's list still names the original's parts
    for (auto& part : object().GetComponentsInChildren<BodyPart>(true)) {
        // Parts without an enemy are claimed here, while those that name another one are left
        // alone. Enemy and parts can therefore wake in either order, since both sides register.
        if (!part->enemy) part->enemy = Ref<Enemy>(this);
        if (part->enemy.get() == this) AddPart(*part);
    }
    // The heading is kept in yaw_ from here on and the rotation is written from it, so Update has
    // no need to read angles back.
    yaw_ = transform().rotation().eulerAngles().y;
}

// Called from both the part's Awake and the enemy's, so a part that is already listed is ignored.
void Enemy::AddPart(BodyPart& part) {
    for (auto& p : parts_)
        if (p.get() == &part) return;
    parts_.emplace_back(&part);
}

BodyPart* Enemy::head() const {
    for (auto& part : parts_)
        if (BodyPart* p = part.get(); p && p->isHead()) return p;
    return nullptr;
}

void Enemy::play(const std::string& clip) {
    if (clip.empty()) return;
    if (auto source = GetComponent<AudioSource>()) source->PlayOneShot(clip);
}

void Enemy::ApplyDamage(float amount, Vec3 attackerPosition, bool fromPlayer, bool explosion, BodyPart* part) {
    if (hitPoints <= 0 || dead() || !(amount > 0)) return;
    const bool headShot = part && part->isHead() && fromPlayer && !explosion && !part->headShotRegistered &&
                          Vec3::Distance(attackerPosition, part->transform().position()) < headShotRange;
    if (headShot) {
        part->headShotRegistered = true;
        if (auto source = part->GetComponent<AudioSource>()) source->PlayOneShot(part->headShotSound);
        else play(part->headShotSound);
    } else {
        play(hitSound);
    }
    if (fromPlayer && state_ == EnemyState::Idle) state_ = EnemyState::Chase;  // shot at: it knows where from
    waiting = false;
    hitPoints -= amount;
    lastHitAt_ = Time::time();
    if (hitPoints <= 0) {
        die(headShot);
    } else if (hasCover_) {
        leaning_ = false;  // back behind the cover at once
        phaseUntil_ = Time::time() + hideTime;
    } else {
        wantCover_ = true;
    }
}

void Enemy::die(bool headShot) {
    // The state is set before the hooks run, so a hook that damages this enemy again is turned
    // away by ApplyDamage and cannot kill it twice.
    state_ = EnemyState::Dead;
    seesPlayer_ = false;
    walkSpeed_ = 0;
    betweenSteps_ = false;
    diedAt_ = Time::time();
    corpseUntil_ = Time::time() + corpseTime;
    // The body neither walks nor blocks from now on; its parts stay to be seen until the corpse goes.
    if (auto* cc = controller_.get()) cc->SetEnabled(false);
    play(deathSound);
    CallHook("OnEnemyDeath", [this](KitHooks& h) { h.OnEnemyDeath(*this); });
    // Follows OnEnemyDeath, so a listener to both hears of the death first.
    if (headShot) CallHook("OnHeadShotKill", [this](KitHooks& h) { h.OnHeadShotKill(*this); });
}

// Switches the parts' objects off without destroying them. The flag keeps Update from repeating
// this every frame.
void Enemy::putAwayCorpse() {
    corpseGone_ = true;
    for (auto& part : parts_)
        if (BodyPart* p = part.get())
            if (GameObject* o = p->gameObject().get()) o->SetActive(false);
}

// Looks the player up whenever the reference is empty, and joins its sight list at the same
// moment. The list's size then serves as this enemy's own number, which staggers far steps and
// waits and picks the first side.
Player* Enemy::target() {
    if (!target_) {
        target_ = FindObjectOfType<Player>();
        if (Player* p = target_.get()) {
            p->sight().Add(*this);
            stepPhase_ = static_cast<unsigned>(p->sight().size());  // spreads the far steps evenly
        }
    }
    return target_.get();
}

bool Enemy::NeedsSightRay(const Vec3& target) {
    if (dead() || hitPoints <= 0 || waiting || !isActiveAndEnabled() ||
        Vec3::Distance(EyePosition(), target) > sightRange) {
        seesPlayer_ = false;
        return false;
    }
    return true;
}

// Casts up to two rays from the eyes to the target, stores the answer in seesPlayer_ and returns
// how many rays were spent, from 0 to 2.
int Enemy::LookFor(const Player& player, const Vec3& target) {
    Vec3 from = EyePosition();
    int rays = 0;
    // Its own body may stand in the way of a steep look: one more ray from just past it.
    for (int attempt = 0; attempt < 2; ++attempt) {
        Vec3 to = target - from;
        float length = to.magnitude();
        // Too short to give a direction; dividing by it would yield a useless vector.
        if (length < 1e-4f) break;
        Vec3 dir = to / length;
        RaycastHit hit;
        ++rays;
        if (!Physics::Raycast(Ray{from, dir}, hit, length)) {
            seesPlayer_ = true;  // nothing between the eyes and the body's middle
            return rays;
        }
        GameObject* o = hit.gameObject.get();
        if (o && o->IsChildOf(player.object())) {
            seesPlayer_ = true;
            return rays;
        }
        // Only the enemy's own body earns a second ray. Anything else in the way ends the look as
        // unseen.
        if (!o || !o->IsChildOf(object())) break;
        from = hit.point + dir * 0.01f;  // inside the part, which a ray from within passes
    }
    seesPlayer_ = false;
    return rays;
}

void Enemy::shoot(Player& player) {
    nextShot_ = Time::time() + 1.0 / attackRate;
    lastShotAt_ = Time::time();
    ++shots_;
    play(shootSound);
    const float chance = HitChanceAt(Vec3::Distance(transform().position(), player.transform().position()),
                                     player.groundSpeed());
    if (chance >= 1 || Random::value() < chance) player.ApplyDamageFrom(attackDamage, EyePosition());
}

float Enemy::HitChanceAt(float distance, float playerSpeed) const {
    const float span = attackRange - sureRange;
    const float far = span > 0 ? std::clamp((distance - sureRange) / span, 0.0f, 1.0f) : (distance > sureRange);
    const float moving = dodgeSpeed > 0 ? std::clamp(playerSpeed / dodgeSpeed, 0.0f, 1.0f) : 0.0f;
    return hitChance * (1 - (1 - farHitShare) * far) * (1 - dodgeShare * moving);
}

void Enemy::Update() {
    if (dead()) {
        if (!corpseGone_ && Time::time() >= corpseUntil_) putAwayCorpse();
        return;
    }
    const float dt = Time::deltaTime();
    if (hitPoints <= 0 || dt <= 0) return;
    walkSpeed_ = 0;
    betweenSteps_ = false;

    const Vec3 position = transform().position();
    Steering way = steer(position, dt);
    if (const std::optional<float> step = move(way, dt)) noteBlocked(position, way, *step);
}

// Whom it hunts and how: it turns towards the player it has seen and walks on while facing near enough its
// way, until it holds (near enough) or has cover to keep to; it shoots while the player
// is seen and within range, once the rifle is up.
Enemy::Steering Enemy::steer(const Vec3& position, float dt) {
    Steering way;
    Player* player = target();
    if (!player || !player->alive() || waiting) {
        state_ = EnemyState::Idle;
        aimingSince_ = -1;
        return way;
    }
    way.playerPosition = player->transform().position();
    way.far = Vec3::Distance(position, way.playerPosition) > farDistance;
    if (seesPlayer_ && !sighted_) {
        sighted_ = true;
        if (coverOnSight) wantCover_ = true;
    }
    if (state_ == EnemyState::Idle && (seesPlayer_ || alerted)) state_ = EnemyState::Chase;
    if (state_ == EnemyState::Idle) return way;
    if (wantCover_) {
        wantCover_ = false;
        findCover(position, *player);
    }
    Vec3 flat = way.playerPosition - position;
    flat.y = 0;
    float distance = flat.magnitude();
    const bool seen = seesPlayer_;
    if (distance > 1e-3f) {
        float turn = Wrap180(std::atan2(flat.x, flat.z) * kRadToDeg - yaw_);
        float most = turnSpeed * dt;
        float turned = std::clamp(turn, -most, most);
        if (turned != 0) {
            yaw_ += turned;
            transform().SetRotation(Quat::Euler(0, yaw_, 0));
        }
        const bool hold = seen && distance <= std::min(holdDistance, attackRange);
        if (!steerCover(way, position) && !hold && distance > stopDistance && std::fabs(turn - turned) <= walkAngle)
            way.walk = transform().forward() * moveSpeed;
    }
    way.arrived = distance <= stopDistance;
    bool inRange = seen && Vec3::Distance(position, way.playerPosition) <= attackRange;
    if (inRange) aimPoint_ = player->transform().position() + Vec3::up() * (eyeHeight * 0.75f);
    state_ = inRange ? EnemyState::Attack : EnemyState::Chase;
    const double now = Time::time();
    if (!inRange) aimingSince_ = -1;
    else if (aimingSince_ < 0) aimingSince_ = now;
    if (inRange && attackRate > 0 && now >= nextShot_ && now - aimingSince_ >= raiseTime) shoot(*player);
    return way;
}

// Between hiding and leaning out, by turns; it keeps facing the player while it steps between the two.
bool Enemy::steerCover(Steering& way, const Vec3& position) {
    if (!hasCover_) return false;
    const double now = Time::time();
    if (leaning_ && seesPlayer_) sawFromLean_ = true;
    if (now >= phaseUntil_) {
        if (leaning_ && !sawFromLean_) {
            // Leaning out showed it nothing (the player has gone, or others stand in the way): this cover is no
            // use, and it goes on as without, to find the next once it sees the player again.
            hasCover_ = false;
            leaning_ = false;
            sighted_ = false;
            return false;
        }
        leaning_ = !leaning_;
        sawFromLean_ = false;
        phaseUntil_ = now + (leaning_ ? leanTime : hideTime);
    }
    Vec3 to = (leaning_ ? leanAt_ : coverAt_) - position;
    to.y = 0;
    const float d = to.magnitude();
    if (d > kAtPlace) way.walk = to / d * moveSpeed;
    return true;
}

// The nearest place round it that hides it from the player's body, on ground it can walk to, and the place
// nearest that one, within leanReach, that sees the player again. Without both it keeps no cover.
void Enemy::findCover(const Vec3& position, const Player& player) {
    const Vec3 playerBody = player.BodyCentre();
    hasCover_ = false;
    leaning_ = false;
    const Ref<GameObject> self = gameObject();
    auto standsOn = [&](const Vec3& at) {
        RaycastHit hit;
        if (!Physics::Raycast(Ray{at + Vec3::up() * 2, Vec3{0, -1, 0}}, hit, 2 + kFooting)) return false;
        return std::fabs(hit.point.y - position.y) <= kFooting;
    };
    auto walkable = [&](const Vec3& from, const Vec3& to) {
        Vec3 d = to - from;
        d.y = 0;
        const float length = d.magnitude();
        if (length < 1e-3f) return true;
        RaycastHit hit;
        if (!Physics::Raycast(Ray{from + Vec3::up() * kWaist, d / length}, hit, length + kBodyRadius)) return true;
        GameObject* o = hit.gameObject.get();
        return o && (o->IsChildOf(*self) || o->tag() == "Flesh");  // itself, or another soldier who moves
    };
    auto hidden = [&](const Vec3& at) {
        const Vec3 eye = at + Vec3::up() * eyeHeight;
        Vec3 d = playerBody - eye;
        const float length = d.magnitude();
        if (length < 1e-3f) return false;
        RaycastHit hit;
        if (!Physics::Raycast(Ray{eye, d / length}, hit, length)) return false;
        GameObject* o = hit.gameObject.get();
        return o && !o->IsChildOf(*self) && !o->IsChildOf(player.object()) && o->tag() != "Flesh";
    };
    struct Place {
        Vec3 at;
        bool hides;
    };
    std::vector<Place> places{{position, hidden(position)}};
    if (places[0].hides) return;  // already out of sight: it comes looking rather than hides
    for (int ring = 1; ring <= 3; ++ring) {
        const float r = coverSearch * static_cast<float>(ring) / 3;
        for (int k = 0; k < kCoverDirections; ++k) {
            const float a = 2 * std::numbers::pi_v<float> * static_cast<float>(k) / kCoverDirections;
            const Vec3 at = position + Vec3{std::sin(a) * r, 0, std::cos(a) * r};
            if (!standsOn(at) || !walkable(position, at)) continue;
            places.push_back({at, hidden(at)});
        }
    }
    const Place* cover = nullptr;
    for (const Place& p : places)  // nearest first: the rings go outwards
        if (p.hides && !cover) cover = &p;
    if (!cover) return;
    const Place* lean = nullptr;
    float best = 0;
    for (const Place& p : places) {
        const float d = Vec3::Distance(p.at, cover->at);
        if (p.hides || d > leanReach || (lean && d >= best)) continue;
        if (Vec3::Distance(p.at, position) > 1e-3f && !walkable(cover->at, p.at)) continue;
        lean = &p;
        best = d;
    }
    if (!lean) return;
    hasCover_ = true;
    coverAt_ = cover->at;
    leanAt_ = lean->at;
    phaseUntil_ = Time::time() + hideTime;
}

// Walks the way on its controller (or straight through the world without one), round to one side while
// it tries a way past a block. Returns the seconds a sweep stepped, or nothing when it did not sweep.
std::optional<float> Enemy::move(Steering& way, float dt) {
    CharacterController* cc = controller_.get();
    if (!cc || !cc->isActiveAndEnabled()) {
        walkSpeed_ = way.walk.magnitude();
        transform().Translate(way.walk * dt);
        return std::nullopt;
    }
    if (way.arrived) {
        blocked_ = false;
        tries_ = 0;
    } else if (blocked_ && way.walk != Vec3{}) {
        if (Vec3::Distance(way.playerPosition, blockedPlayerAt_) > blockedPlayerMove) {
            blocked_ = false;  // the way may lie elsewhere now: straight at the player again
            tries_ = 0;
        } else if (Time::time() >= recheckAt_) {
            blocked_ = false;
            // Round whoever stands in front. One sent to find the player he has not yet seen goes farther each
            // time the blocks bring him no nearer, so that by turns to either side he finds the end of a long
            // wall too.
            const int farther = alerted && !sighted_ ? std::clamp(tries_, 1, kMostAsideTries) : 1;
            asideUntil_ = Time::time() + asideTime * farther;
        }
    }
    if (grounded_ && (way.walk == Vec3{} || blocked_)) {  // standing, or waiting for the way to clear: no sweep
        unmoved_ = 0;
        return std::nullopt;
    }
    walkSpeed_ = way.walk.magnitude();
    if (way.walk != Vec3{} && Time::time() < asideUntil_)
        way.walk = Quat::Euler(0, yaw_ + side_ * asideAngle, 0) * Vec3::forward() * moveSpeed;
    // A sweep costs microseconds: far from the player an enemy moves only every few frames, by the time
    // gathered meanwhile, each on a frame of its own.
    unmoved_ = std::min(unmoved_ + dt, kMostUnmoved);
    betweenSteps_ = way.far && farStepFrames > 1 &&
                    (Time::frameCount() + stepPhase_) % static_cast<unsigned>(farStepFrames) != 0;
    if (betweenSteps_) return std::nullopt;
    const float step = unmoved_;
    unmoved_ = 0;
    fallSpeed_ = grounded_ ? stickToGround : fallSpeed_ + gravity * step;
    cc->Move((way.walk - Vec3::up() * fallSpeed_) * step);
    grounded_ = cc->isGrounded();
    return step;
}

// Too little of the way made: blocked. It rests (on the ground) until the player moves off or it is time to
// try again, the other side; the wait grows while the blocks bring it no nearer.
void Enemy::noteBlocked(const Vec3& from, const Steering& way, float step) {
    const float wanted = way.walk.magnitude() * step;
    Vec3 now = transform().position();
    Vec3 made = now - from;
    made.y = 0;
    const bool blocked = grounded_ && wanted > 1e-5f && made.magnitude() < blockedShare * wanted;
    if (!blocked) return;
    Vec3 flat = way.playerPosition - now;
    flat.y = 0;
    const float gap = flat.magnitude();
    tries_ = tries_ > 0 && gap > blockedGap_ - kNearer ? tries_ + 1 : 1;
    if (tries_ == 1) blockedGap_ = gap;
    blocked_ = true;
    blockedPlayerAt_ = way.playerPosition;
    const float wait = std::min(blockedRecheck * std::exp2(static_cast<float>(std::min(tries_ - 1, 16))),
                                std::max(blockedLongest, blockedRecheck));
    recheckAt_ = Time::time() + wait * (1 + static_cast<float>(stepPhase_ % 8) / 16);
    asideUntil_ = 0;
    side_ = side_ == 0 ? (stepPhase_ % 2 ? 1.0f : -1.0f) : -side_;
}

}  // namespace drev::kit

DREV_REGISTER_TYPE(drev::kit::BodyPart);
DREV_REGISTER_TYPE(drev::kit::Enemy);
