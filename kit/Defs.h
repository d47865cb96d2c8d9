#pragma once

// Tuning of the kit, in one place: every speed, range, rate and time the kit's components use. Each
// component inherits its definition, so the values read as its own fields (`weapon.fireRate`) and register
// like them; a scene or a rig sets a whole definition at once with `Apply`.

#include <array>
#include <string>
#include <string_view>

#include "engine/core/Type.h"

namespace drev::kit {

struct PlayerDef {
    float maxHitPoints = 100;
    float walkSpeed = 5;      // units per second
    float airControl = 2;     // how fast, per second, the air velocity turns towards the wished one
    float jumpSpeed = 6;      // upward speed at take-off
    float gravity = 20;       // units per second squared
    float stickToGround = 2;  // downward speed kept on the ground, so that slopes keep it grounded
    float lookSpeed = 2;      // degrees of turn per unit of look input
    float minPitch = -85;     // degrees; negative looks up
    float maxPitch = 85;
    float eyeHeight = 1.6f;        // a camera that does not ride on the player sits this far above its feet
    float crosshairSize = 0.055f;  // starting crosshair size, a share of the screen height
    int sightRaysPerFrame = 4;     // enemy line-of-sight rays answered per frame, for all enemies together
};

struct InputDef {
    std::string forwardKey = "w", backKey = "s", leftKey = "a", rightKey = "d";
    std::string jumpKey = "space", fireKey = "f", reloadKey = "r";
    std::string nextWeaponKey = "e", previousWeaponKey = "q";
    float mouseLookScale = 1;    // look units per unit of the "Mouse X" / "Mouse Y" axes
    float dragLookScale = 0.1f;  // look units per design pixel dragged (right mouse button, the phone's look pad)
};

struct CameraDef {
    float crosshairPixels = 720;  // crosshair size 1 is this many reference pixels (the screen height)
};

enum class FireMode { Semi, Auto };

struct WeaponDef {
    int bulletsPerClip = 30;
    float damage = 25;
    float fireRate = 8;  // shots per second at most
    float range = 300;
    float reloadTime = 1.5f;  // seconds
    float force = 2;          // impulse given to a rigid body that a shot hits
    FireMode fireMode = FireMode::Auto;
    bool melee = false;      // needs no ammunition (fists, knife)
    bool autoReload = true;  // an emptied magazine refills by itself while rounds are in reserve
    std::string fireSound, emptySound, reloadSound;
    std::string displayName;  // what the HUD calls it
};

// A start position: the strongest carried weapon, the last carried in weapon order.
inline constexpr int kStrongestCarried = -2;

struct WeaponManagerDef {
    float switchTime = 0.5f;  // seconds from the old weapon going down to the new one being ready
    // Weapon-order position in hand at start; -1: the first carried weapon; kStrongestCarried: the last carried,
    // chosen once every create of the level has run, so guns a loadout hands out in its own create count.
    int startPosition = -1;
};

enum class EnemyState { Idle, Chase, Attack, Dead };

struct EnemyDef {
    float maxHitPoints = 100;
    float sightRange = 40;
    float attackRange = 18;
    float stopDistance = 4;  // comes no closer than this
    float moveSpeed = 3.5f;
    float turnSpeed = 360;  // degrees per second
    float walkAngle = 45;   // walks only while facing the player within this many degrees
    // A sweep costs microseconds: farther than farDistance from the player, an enemy moves only every
    // farStepFrames frames, by the time gathered meanwhile.
    float farDistance = 30;
    int farStepFrames = 3;
    // A sweep that covers less than blockedShare of its way is blocked (a wall, the crowd in front): the enemy
    // rests, sweeping nothing, until the player has moved blockedPlayerMove from where it stood or the wait
    // is over: blockedRecheck seconds, twice that after a block no nearer the player than the last, and so on
    // up to blockedLongest (a little more for some, so that a crowd does not try all in one frame). A try after
    // the wait walks asideAngle degrees to one side for asideTime seconds, the other side the next time, so
    // that a crowd finds its way round those in front and spreads round the player.
    float blockedShare = 0.25f;
    float blockedRecheck = 0.5f;
    float blockedLongest = 4;
    float blockedPlayerMove = 1;
    float asideAngle = 90;
    float asideTime = 1;
    float gravity = 20;
    float stickToGround = 2;
    float eyeHeight = 1.6f;
    float attackDamage = 5;
    float attackRate = 1;    // shots per second
    float hitChance = 0.6f;  // share of shots that hit a player standing within sureRange
    // Farther off the chance falls evenly to farHitShare of it at attackRange; a moving player is harder to
    // hit still: at dodgeSpeed (units per second) and above, dodgeShare of the chance is lost.
    float sureRange = 5;
    float farHitShare = 0.25f;
    float dodgeSpeed = 5;
    float dodgeShare = 0.5f;
    float raiseTime = 0.3f;  // seconds from aiming to the first shot: the rifle comes up to the shoulder first
    // Seeing the player within holdDistance (and its attack range) it stands and fires rather than walking on.
    float holdDistance = 12;
    // Cover: a place within coverSearch units that hides it from the player, sought when it is hit (and on
    // first sight with coverOnSight). From there it leans out to a place within leanReach of the cover that
    // sees the player, fires for leanTime seconds, and hides again for hideTime.
    float coverSearch = 7;
    bool coverOnSight = false;
    float leanReach = 3;
    float leanTime = 2.5f;
    float hideTime = 1.5f;
    // Holds still and does not look for the player until released (a hit releases it too).
    bool waiting = false;
    // Knows from the start where the player is: it comes on without having seen him, until it does.
    bool alerted = false;
    float corpseTime = 5;      // seconds a body lies before its parts go
    float headShotRange = 15;  // a head part hit from nearer than this by the player registers a head shot
    std::string shootSound = "enemyshot", deathSound = "death", hitSound = "hit";
};

struct WaterDef {
    std::string playerTag = "Player";
};

}  // namespace drev::kit

namespace drev {
template <>
struct EnumNames<kit::FireMode> {
    static constexpr std::array<std::string_view, 2> names{"Semi", "Auto"};
};
template <>
struct EnumNames<kit::EnemyState> {
    static constexpr std::array<std::string_view, 4> names{"Idle", "Chase", "Attack", "Dead"};
};
}  // namespace drev
