#pragma once

#include <optional>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/Physics.h"
#include "engine/ui/UI.h"
#include "kit/Defs.h"
#include "kit/Footsteps.h"
#include "kit/PlayerInput.h"

namespace drev::kit {

class Enemy;
class Player;

// Which enemies can see the player. A Bullet ray costs microseconds, so the player answers only a few
// line-of-sight questions per frame, for all enemies together, taking them in turn; an enemy acts on its
// latest answer until its turn comes again. Enemies out of sight range need no ray and cost nothing.
class SightRoster {
public:
    SightRoster() = default;
    // A copied player (a template's copy) is watched by its own enemies, not by the original's.
    SightRoster(const SightRoster&) {}
    SightRoster& operator=(const SightRoster&) { return *this; }

    void Add(Enemy& enemy);
    // Answers up to `rays` rays' worth of questions, carrying on where the last frame stopped.
    void Run(const Player& player, int rays);
    std::size_t size() const { return enemies_.size(); }
    // Rays cast by the last Run.
    int lastRays() const { return lastRays_; }

private:
    std::vector<Ref<Enemy>> enemies_;
    std::size_t next_ = 0;
    int lastRays_ = 0;
};

// The player: hit points, movement on a CharacterController of its own object, look (yaw on this object,
// pitch on the camera), jump and gravity, and the crosshair the kit draws.
class Player final : public Behaviour, public PlayerDef {
public:
    static constexpr const char* kTypeName = "Player";
    static void Describe(TypeBuilder<Player>& t);

    float hitPoints = 100;
    Ref<Image> HealthBar;  // filled by the game's step at the start of the update
    float crosshairSize = PlayerDef{}.crosshairSize;
    Color reticleColor = Color::white();
    Ref<GameObject> cameraObject;  // the view; found at start when the scene leaves it empty
    Ref<PlayerInput> input;        // found on this object when the scene leaves it empty

    void Apply(const PlayerDef& def) { static_cast<PlayerDef&>(*this) = def; }

    // Raises hit points by `amount`, never above the maximum; a player below 1 is not healed. The kit
    // keeps no hunger or thirst, so a heal from food or drink (`hungerThirst`) heals the same way.
    void Heal(float amount, bool hungerThirst);
    void ApplyDamage(float amount) { hurt(amount, std::nullopt); }
    // A hit from an attacker at `from`.
    void ApplyDamageFrom(float amount, Vec3 from) { hurt(amount, from); }
    bool alive() const { return hitPoints > 0; }
    // Hits taken that cost hit points, and the game time of the last (negative before the first).
    int hurts() const { return hurts_; }
    double lastHurtTime() const { return lastHurtAt_; }
    // What the last hit cost and where it came from (none when its attacker was not known).
    float lastHurtAmount() const { return lastHurtAmount_; }
    std::optional<Vec3> lastHurtFrom() const { return lastHurtFrom_; }

    bool jumping() const { return jumping_; }
    bool grounded() const { return grounded_; }
    float yaw() const { return yaw_; }
    // The ground covered by the player's own walking (not by teleports), in units along the ground.
    float travelled() const { return travelled_; }
    float pitch() const { return pitch_; }
    // The speed it moves at over the ground (what makes it hard to hit).
    float groundSpeed() const { return Vec3{velocity_.x, 0, velocity_.z}.magnitude(); }
    // Turns the view at once: yaw on this object, pitch (clamped) on the camera.
    void SetLook(float yawDeg, float pitchDeg);
    // Jumps at the next update when on the ground.
    void Jump();
    // Puts the feet at `feet`, standing still, and finds the ground there.
    void Teleport(const Vec3& feet);
    // Walks by `displacement` at once through the character controller (colliding and sliding).
    void Walk(const Vec3& displacement);
    // Leaves the ground as a jump does (for scripted falls).
    void StartFall();

    // Where shots and sight come from: the camera, or the eyes when there is none.
    Vec3 EyePosition() const;
    // Where enemies look at: the middle of the body.
    Vec3 BodyCentre() const;
    Ref<CharacterController> controller() const { return controller_; }
    SightRoster& sight() { return sight_; }

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void move(float dt, PlayerInput* in);
    void hurt(float amount, std::optional<Vec3> from);
    void findCamera();

    Ref<CharacterController> controller_;
    SightRoster sight_;
    Footsteps footsteps_;
    Vec3 velocity_;
    float yaw_ = 0, pitch_ = 0;
    float travelled_ = 0;
    int hurts_ = 0;
    double lastHurtAt_ = -1;
    float lastHurtAmount_ = 0;
    std::optional<Vec3> lastHurtFrom_;
    bool jumping_ = false;
    bool grounded_ = false;
    bool jumpQueued_ = false;
    bool warnedNoController_ = false;
};

}  // namespace drev::kit
