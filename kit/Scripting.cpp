/*
 * Carries out scenario steps on the live scene. Each step finds its objects afresh, checks what it
 * needs and returns a message if something is lacking, then acts through the player, enemy or
 * input components; nothing is remembered between steps. Refusals come before any change, except
 * that KillEnemies can also report an enemy that survived its hit, after earlier ones have died.
 */
#include "kit/Scripting.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "kit/Enemy.h"
#include "kit/Player.h"
#include "kit/WaterZone.h"

namespace drev::kit {

namespace {

constexpr float kRadToDeg = 180.0f / std::numbers::pi_v<float>;
constexpr float kHeadShotFrom = 5;    // how far from the head a scripted head shot is fired (well within 10)
constexpr float kDropAbove = 0.3f;    // how high above the water a scripted fall starts
constexpr float kGroundProbe = 50;    // how far down a placement looks for the ground
constexpr float kLiftAbove = 2;       // where above the target's feet that look starts
constexpr float kStandClear = 0.01f;  // feet this far above the ground found

const std::string kNoPlayer = "no player in the scene";

Player* ThePlayer() { return FindObjectOfType<Player>().get(); }

// The nearest active object tagged `tag`, the player's own objects left out.
GameObject* NearestTagged(const std::string& tag, const Vec3& from, const GameObject& player) {
    std::vector<GameObject*> tagged;
    CurrentWorld().FindAllWithTag(tag, tagged);
    GameObject* best = nullptr;
    float bestDistance = 0;
    for (GameObject* o : tagged) {
        // Leaving out the player's own tree keeps a search from the player's position from finding
        // the player itself.
        if (!o->activeInHierarchy() || o->isDestroying() || o->IsChildOf(player)) continue;
        float d = Vec3::Distance(from, o->transform.position());
        // The first candidate is taken at any distance, and on a tie the earlier one stays.
        if (!best || d < bestDistance) {
            best = o;
            bestDistance = d;
        }
    }
    return best;
}

// Where to look at an object: the middle of its collider when it has one.
Vec3 AimPoint(const GameObject& o) {
    // An enemy's origin is at its feet, for example, so aiming at origins would point too low.
    if (auto c = o.GetComponent<Collider>()) return c->worldCenter();
    return o.transform.position();
}

// Yaw is measured from +z towards +x: (0, 0, 1) gives 0 and (1, 0, 0) gives 90.
float YawTowards(const Vec3& v) { return std::atan2(v.x, v.z) * kRadToDeg; }

// The ground below `at` (its height), looking down from `fromHeight`, past the player's own capsule.
std::optional<float> GroundBelow(Vec3 at, float fromHeight, const GameObject& player) {
    Vec3 origin{at.x, fromHeight, at.z};
    float reach = kGroundProbe;
    // Each hit on the player uses up a try, and four in a row count as no ground found.
    for (int tries = 0; tries < 4; ++tries) {
        RaycastHit hit;
        if (!Physics::Raycast(origin, Vec3{0, -1, 0}, hit, reach)) return std::nullopt;
        GameObject* o = hit.gameObject.get();
        if (!o || !o->IsChildOf(player)) return hit.point.y;
        // Takes off the depth already covered, so the whole look stays about 50 deep: from height
        // 2, a capsule met at 1.8 leaves 49.8.
        reach -= origin.y - hit.point.y;
        origin = hit.point + Vec3{0, -kStandClear, 0};  // inside the capsule, which a ray from within passes
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> KillEnemies(int count, bool head) {
    if (count == 0 || count < -1)
        return "the number of enemies to kill is -1 (all) or at least 1, not " + std::to_string(count);
    Player* player = ThePlayer();
    if (!player) return kNoPlayer;

    std::vector<Enemy*> alive;
    // Both tests are needed to leave out enemies with no hit points left that are not yet marked
    // dead.
    for (auto& e : FindObjectsOfType<Enemy>())
        if (Enemy* enemy = e.get(); enemy && !enemy->dead() && enemy->hitPoints > 0) alive.push_back(enemy);
    if (alive.empty()) return "no alive enemy";
    const std::size_t wanted = count < 0 ? alive.size() : static_cast<std::size_t>(count);
    if (wanted > alive.size())
        return "only " + std::to_string(alive.size()) + " alive enemies, not " + std::to_string(count);
    const Vec3 at = player->transform().position();
    // Enemies at equal distances keep the order in which they were found.
    std::stable_sort(alive.begin(), alive.end(), [&](Enemy* a, Enemy* b) {
        return Vec3::Distance(at, a->transform().position()) < Vec3::Distance(at, b->transform().position());
    });
    alive.resize(wanted);

    // Every target is checked before the first shot, so that a refused step kills nobody.
    struct Shot {
        // References rather than raw pointers, since a kill may remove other objects before their
        // turn; get() is tested for null in the loop below.
        Ref<Enemy> enemy;
        Ref<BodyPart> part;
    };
    std::vector<Shot> shots;
    for (Enemy* e : alive) {
        BodyPart* part = nullptr;
        if (head) {
            part = e->head();
            if (!part || !part->isActiveAndEnabled()) return "enemy " + e->name() + " has no head to shoot";
        } else {
            // The first part other than the head that takes damage. If there is none, part stays
            // null and the enemy is damaged directly.
            for (auto& p : e->parts())
                if (BodyPart* candidate = p.get(); candidate && !candidate->isHead() && candidate->damageFactor > 0) {
                    part = candidate;
                    break;
                }
        }
        // Keeps the division by damageFactor below from meeting zero; in practice this concerns
        // heads, as the other parts were filtered above.
        if (part && !(part->damageFactor > 0))
            return "the " + part->name() + " of enemy " + e->name() + " takes no damage";
        shots.push_back({Ref<Enemy>(e), Ref<BodyPart>(part)});
    }

    for (auto& shot : shots) {
        Enemy* e = shot.enemy.get();
        if (!e || e->dead()) continue;  // a hook of an earlier kill may have taken it already
        Vec3 attacker = player->EyePosition();
        if (BodyPart* part = shot.part.get()) {
            if (head) {
                Vec3 target = part->transform().position();
                // A distant shot is moved along its own line to 5 units from the head: an eye 30
                // away fires from 5, while one 3 away stays where it is.
                if (Vec3::Distance(attacker, target) >= kHeadShotFrom)
                    attacker = target + (attacker - target).normalized() * kHeadShotFrom;
            }
            // Dividing cancels the part's factor, and the extra 1 covers rounding: 100 hit points
            // at a factor of 0.6 need 166.7, so 167.7 is dealt and about 100.6 arrives.
            part->ApplyDamage(e->hitPoints / part->damageFactor + 1, attacker, true, false);
        } else {
            e->ApplyDamage(e->hitPoints + 1, attacker, true, false, nullptr);
        }
        if (!e->dead()) return "enemy " + e->name() + " did not die";
    }
    return std::nullopt;
}

std::optional<std::string> PlaceNear(const std::string& tag, float distance) {
    Player* player = ThePlayer();
    if (!player) return kNoPlayer;
    // Written as a negation so that NaN is refused along with negative distances.
    if (!(distance >= 0)) return "the distance to stand from " + tag + " is 0 or more";
    GameObject* target = NearestTagged(tag, player->transform().position(), player->object());
    if (!target) return "no object tagged " + tag;

    Vec3 base = target->transform.position();
    Vec3 away = player->transform().position() - base;
    away.y = 0;
    // A player right above, below or on the target gives no side to stand on, so the target's
    // forward is used, and -z if that is vertical.
    if (away.magnitude() < 1e-3f) {
        away = target->transform.forward();
        away.y = 0;
    }
    away = away.magnitude() < 1e-3f ? Vec3{0, 0, -1} : away.normalized();
    // With the target at the origin and the player at (3, 5, 4), away is (0.6, 0, 0.8), and a
    // distance of 10 gives x = 6, z = 8.
    Vec3 spot = base + away * distance;
    // Starting 2 above the target's base finds ground slightly higher than the target but passes
    // under higher ceilings. Without ground, the target's own height is used.
    if (auto ground = GroundBelow(spot, base.y + kLiftAbove, player->object())) spot.y = *ground + kStandClear;
    else spot.y = base.y;
    player->Teleport(spot);
    // The view is level whatever the target's height; from x = 6, z = 8 towards the origin the yaw
    // is about -143.
    player->SetLook(YawTowards(base - spot), 0);
    return std::nullopt;
}

std::optional<std::string> SetPlayerHp(float hitPoints) {
    Player* player = ThePlayer();
    if (!player) return kNoPlayer;
    // Sets the value as given, with no range check and without going through damage.
    player->hitPoints = hitPoints;
    return std::nullopt;
}

std::optional<std::string> FallIntoWater() {
    Player* player = ThePlayer();
    if (!player) return kNoPlayer;
    const Vec3 at = player->transform().position();
    WaterZone* nearest = nullptr;
    float best = 0;
    for (auto& z : FindObjectsOfType<WaterZone>()) {
        WaterZone* zone = z.get();
        if (!zone || !zone->isActiveAndEnabled()) continue;
        float d = Vec3::Distance(at, zone->transform().position());
        if (!nearest || d < best) {
            nearest = zone;
            best = d;
        }
    }
    if (!nearest) return "no water zone";
    auto trigger = nearest->GetComponent<Collider>();
    if (!trigger || !trigger->isTrigger || !trigger->isActiveAndEnabled())
        return "water zone " + nearest->name() + " has no trigger collider";

    Vec3 centre = trigger->worldCenter();
    // The surface is half the box's height above its centre, which holds for an upright box under
    // unscaled parents: centre -2 and height 4 give 0. A collider that is neither box nor sphere
    // keeps its centre as the surface.
    float top = centre.y;
    if (auto* box = dynamic_cast<BoxCollider*>(trigger.get()))
        top += std::fabs(box->size.y * box->transform().localScale().y) / 2;
    else if (auto* sphere = dynamic_cast<SphereCollider*>(trigger.get())) top += sphere->radius;
    // Just above the surface and falling, so that the next steps see the player come in from outside.
    player->Teleport({centre.x, top + kDropAbove, centre.z});
    player->StartFall();
    return std::nullopt;
}

std::optional<std::string> MovePlayer(const Vec3& displacement) {
    Player* player = ThePlayer();
    if (!player) return kNoPlayer;
    // Success means that a player was there to walk; how far it got is not reported.
    player->Walk(displacement);
    return std::nullopt;
}

std::optional<std::string> AimAt(const std::string& tag) {
    Player* player = ThePlayer();
    if (!player) return kNoPlayer;
    // Measured from the eye rather than the feet, as the pitch is the camera's.
    const Vec3 eye = player->EyePosition();
    GameObject* target = NearestTagged(tag, eye, player->object());
    if (!target) return "no object tagged " + tag;
    Vec3 look = AimPoint(*target) - eye;
    float flat = std::sqrt(look.x * look.x + look.z * look.z);
    if (flat < 1e-4f && std::fabs(look.y) < 1e-4f) return std::nullopt;  // already there
    // Looking up is negative pitch: a target 4 away and 3 higher gives about -37. Straight up or
    // down has no yaw of its own, so the current one is kept.
    player->SetLook(flat < 1e-4f ? player->yaw() : YawTowards(look), -std::atan2(look.y, flat) * kRadToDeg);
    return std::nullopt;
}

std::optional<std::string> PressFire() {
    Player* player = ThePlayer();
    PlayerInput* input = player ? player->input.get() : nullptr;
    // Without a player, or with one that has no input set, any PlayerInput in the scene takes the
    // press.
    if (!input) input = FindObjectOfType<PlayerInput>().get();
    if (!input) return "no player input in the scene";
    input->PressFire();
    return std::nullopt;
}

}  // namespace drev::kit
