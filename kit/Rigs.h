#pragma once

// Ready-made object trees of the kit: the player with its camera and weapons, an enemy with its body
// parts, a water zone. Scenes, tests and benchmarks build from these; a game scene may as well build its
// own trees from the components.

#include <string>
#include <vector>

#include "kit/CameraController.h"
#include "kit/Enemy.h"
#include "kit/Player.h"
#include "kit/PlayerInput.h"
#include "kit/SoldierPose.h"
#include "kit/WaterZone.h"
#include "kit/Weapons.h"

namespace drev::kit {

struct PlayerBody {
    float radius = 0.4f;
    float height = 1.8f;
};

// One weapon of the player's order.
struct WeaponSlot {
    int position = 0;
    std::string name;
    WeaponDef def;
    bool carried = true;
    int ammo = 90;  // reserve; the magazine starts full
};

struct PlayerRig {
    Ref<GameObject> root;    // tag "Player": Player, PlayerInput, WeaponManager, CharacterController
    Ref<GameObject> camera;  // tag "MainCamera": Camera, CameraController, AudioSource
    Ref<Player> player;
    Ref<PlayerInput> input;
    Ref<WeaponManager> weapons;
    Ref<Weapon> weapon(int position) const;
};

// The player standing at `feet`, facing `yawDeg`, with the weapons given (under the camera, in their order).
PlayerRig CreatePlayer(const Vec3& feet, float yawDeg = 0, const std::vector<WeaponSlot>& slots = {},
                       const PlayerDef& def = {}, const PlayerBody& body = {});

struct EnemyBody {
    float radius = 0.35f;
    float height = 1.8f;
    float headRadius = 0.22f;
    float headHeight = 1.6f;  // of the head's middle above the feet
    float headFactor = 2;
    std::string headShotSound = "headshot";
    Vec3 torsoSize{0.55f, 0.7f, 0.3f};
    float torsoHeight = 1.1f;
    float torsoFactor = 1;
    Vec3 legsSize{0.45f, 0.75f, 0.3f};
    float legsHeight = 0.4f;
    float legsFactor = 0.6f;
    // How the figure looks: head and helmet, a uniform (jacket, sleeves, trousers) with a vest over it, boots,
    // and a rifle held in both hands. The uniform should stand out against the ground and sky it is seen on.
    Color skinColor{0.85f, 0.66f, 0.52f, 1};
    Color shirtColor{0.3f, 0.32f, 0.2f, 1};  // jacket, sleeves and helmet
    Color trousersColor{0.27f, 0.29f, 0.18f, 1};
    Color vestColor{0.16f, 0.17f, 0.12f, 1};
    Color bootColor{0.12f, 0.1f, 0.08f, 1};
    Color gunColor{0.16f, 0.16f, 0.17f, 1};
    Color flashColor{1, 0.85f, 0.4f, 1};
    PoseDef pose;  // how it moves; BuildEnemy measures its leg length from the legs above
};

// Fills `root` (a scene object or a template) as an enemy: its capsule, mind, voice and pose on the root (on
// the "Ignore Raycast" layer), and three parts tagged "Flesh" below it: Head, Torso, Legs, each with its
// collider. The figure's shapes hang below the parts on pivots without colliders, which SoldierPose moves.
void BuildEnemy(GameObject& root, const EnemyDef& def = {}, const EnemyBody& body = {});
Ref<GameObject> CreateEnemy(std::string name, const Vec3& feet, float yawDeg = 0, const EnemyDef& def = {},
                            const EnemyBody& body = {});

// A box of water centred at `centre`, its splash object hidden below it.
Ref<GameObject> CreateWaterZone(std::string name, const Vec3& centre, const Vec3& size,
                                std::string splashClip = "splash");

}  // namespace drev::kit
