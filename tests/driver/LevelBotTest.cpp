#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "game/gameplay/BombCharge.h"
#include "game/gameplay/MissionAI.h"
#include "game/gameplay/Objective.h"
#include "game/gameplay/Tutorial.h"
#include "kit/Enemy.h"
#include "kit/Player.h"
#include "kit/PlayerInput.h"
#include "kit/Weapons.h"
#include "scenes/GamePlayLevels.h"
#include "tests/driver/DriverSupport.h"

// Every level of the first mode played by a bot that has only a player's hands: the move pad (where the level
// shows it), the look pad and the fire button. It turns to the nearest enemy it can see or else to where the
// mission sends it, fires when the crosshair turns red, and must win within the level's time. It finds its
// way by what the level marks (enemies' "Flesh" parts, the objective, the charge and the bomb site), never by
// where a level happens to put them.

namespace drev::driver {
namespace {

using game::Mission;

constexpr float kRadToDeg = 180.0f / std::numbers::pi_v<float>;
constexpr float kMostTurn = 6;         // degrees a frame: a quick thumb on the look pad
constexpr float kSightReach = 120;     // how far it notices an enemy in plain view
constexpr float kCloseIn = 10;         // in a hunt it walks up to this far from the enemy
constexpr float kClearOfBlast = 16;    // it runs this far from a planted charge
constexpr float kAtGoal = 0.8f;        // near enough where it is going
constexpr double kStuckCheck = 0.75;   // seconds between checks that it is getting anywhere
constexpr double kSideStep = 1.0;      // seconds it strafes round what holds it up
constexpr double kUntimedLimit = 240;  // seconds of game time a level without a countdown may take
constexpr float kPartEdge = 0.12f;     // how far from a part's middle it tries when the middle is hidden

float Wrap180(float deg) {
    deg = std::fmod(deg + 180.0f, 360.0f);
    if (deg < 0) deg += 360.0f;
    return deg - 180.0f;
}

struct Look {
    float yaw, pitch;
};

Look LookAt(const Vec3& from, const Vec3& to) {
    const Vec3 d = to - from;
    const float flat = std::sqrt(d.x * d.x + d.z * d.z);
    return {std::atan2(d.x, d.z) * kRadToDeg, -std::atan2(d.y, std::max(flat, 1e-3f)) * kRadToDeg};
}

GameObject* ActiveNamed(const char* name) {
    auto o = GameObject::Find(name);
    return o && o->activeInHierarchy() ? o.get() : nullptr;
}

class Bot {
public:
    // One frame's hands on the controls; `tap` presses an on-screen button by name.
    template <class Tap>
    void Step(kit::Player& player, kit::PlayerInput& input, game::MissionAI& mission, Tap tap) {
        const Vec3 eye = player.EyePosition();
        const Vec3 feet = player.transform().position();
        const bool canWalk = mission.mission != Mission::Mission3 && mission.moveJoystick &&
                             mission.moveJoystick->activeInHierarchy();
        auto* tutorial = FindObjectOfType<game::Tutorial>().get();
        const int step = tutorial && tutorial->showing() ? tutorial->step() : -1;

        std::optional<Vec3> enemy = VisibleEnemy(player, eye);
        std::optional<Vec3> goal = Goal(mission, feet, tutorial != nullptr && step != 8, enemy.has_value());
        input.SetFireHeld(false);

        // What the tutorial's message asks, done as it asks.
        switch (step) {
            case 2:
                if (!switched_) input.NextWeapon();
                switched_ = true;
                break;
            case 5: tap("btnHealth"); break;
            case 6:
                tap("btnBriefing");
                tap("btnCloseBriefing");
                break;
            case 7: input.PressJump(); break;
            default: break;
        }

        // In a bomb level the charge comes first: it looks where it carries it, and fights once it is planted
        // (a soldier who steps into its sights on the way is shot all the same).
        const bool chargeFirst = mission.mission == Mission::Mission5 && !Planted();
        Look want{player.yaw(), 0};
        if (enemy && !(chargeFirst && goal)) want = LookAt(eye, *enemy);
        else if (goal) want = {LookAt(feet, *goal).yaw, 0};
        else if (step == 1 || step == 3) want = {player.yaw() + 30, 0};  // looking round, for the tutorial or an enemy
        const float dYaw = std::clamp(Wrap180(want.yaw - player.yaw()), -kMostTurn, kMostTurn);
        const float dPitch = std::clamp(want.pitch - player.pitch(), -kMostTurn, kMostTurn);
        const float perPixel = player.lookSpeed * input.dragLookScale;
        input.AddLook(dYaw / perPixel, -dPitch / perPixel);

        if (player.reticleColor == Color{1, 0, 0, 1}) {
            input.PressFire();
            input.SetFireHeld(true);
        } else if (step == 4) {
            input.PressFire();
        }

        Vec2 pad{};
        if (canWalk && goal) {
            Vec3 to = *goal - feet;
            to.y = 0;
            if (to.magnitude() > kAtGoal) {
                to = to / to.magnitude();
                const double now = Time::time();
                if (now >= nextCheck_) {
                    const bool stuck = Vec3::Distance(feet, checkedAt_) < 0.5f && wanted_;
                    checkedAt_ = feet;
                    nextCheck_ = now + kStuckCheck;
                    if (stuck && now >= asideUntil_) {
                        asideUntil_ = now + kSideStep;
                        side_ = -side_;
                    }
                }
                if (now < asideUntil_) to = Vec3{to.z * side_, 0, -to.x * side_};
                const float y = player.yaw() / kRadToDeg;
                pad = {to.x * std::cos(y) - to.z * std::sin(y), to.x * std::sin(y) + to.z * std::cos(y)};
                wanted_ = true;
            } else {
                wanted_ = false;
            }
        } else if (canWalk && step == 0) {
            pad = {0, 1};
        }
        input.SetJoystick(pad.x, pad.y);
    }

private:
    static bool Planted() {
        GameObject* site = ActiveNamed("_bombPlacingPosition");
        auto objective = site ? site->GetComponent<game::Objective>() : nullptr;
        return objective && objective->reached;
    }

    // The middle of the nearest enemy part in plain view.
    std::optional<Vec3> VisibleEnemy(const kit::Player& player, const Vec3& eye) {
        std::vector<GameObject*> flesh;
        CurrentWorld().FindAllWithTag("Flesh", flesh);
        std::optional<Vec3> best;
        float bestDistance = 0;
        for (GameObject* o : flesh) {
            if (!o->activeInHierarchy() || o->isDestroying() || o->IsChildOf(player.object())) continue;
            auto part = o->GetComponent<kit::BodyPart>();
            kit::Enemy* owner = part ? part->enemy.get() : nullptr;
            if (owner && owner->dead()) continue;
            auto c = o->GetComponent<Collider>();
            const Vec3 middle = c ? c->worldCenter() : o->transform.position();
            const float d = Vec3::Distance(eye, middle);
            if (d > kSightReach || (best && d >= bestDistance)) continue;
            // The middle of the part, or a little to a side of it when only an edge shows past a corner.
            Vec3 across = Vec3::Cross(Vec3::up(), middle - eye);
            across = across.magnitude() > 1e-4f ? across / across.magnitude() * kPartEdge : Vec3{};
            const Vec3 tries[] = {middle, middle + across, middle - across, middle + Vec3::up() * kPartEdge,
                                  middle - Vec3::up() * kPartEdge};
            for (const Vec3& at : tries) {
                const Vec3 to = at - eye;
                RaycastHit hit;
                if (!Physics::Raycast(Ray{eye, to / to.magnitude()}, hit, to.magnitude() + 0.5f) ||
                    hit.gameObject.get() != o)
                    continue;
                best = at;
                bestDistance = d;
                break;
            }
        }
        return best;
    }

    // Where the mission sends it: the objective, the charge then the site then away from it, or the nearest
    // enemy of a hunt.
    std::optional<Vec3> Goal(const game::MissionAI& mission, const Vec3& feet, bool tutorialBusy, bool seesEnemy) {
        switch (mission.mission) {
            case Mission::Mission5: {
                if (GameObject* charge = ActiveNamed("_Time_Bomb")) return charge->transform.position();
                GameObject* site = ActiveNamed("_bombPlacingPosition");
                if (!site) return std::nullopt;
                if (!Planted()) return site->transform.position();
                Vec3 away = feet - site->transform.position();
                away.y = 0;
                if (away.magnitude() >= kClearOfBlast) return std::nullopt;
                if (away.magnitude() < 1e-3f) away = {0, 0, -1};
                return site->transform.position() + away / away.magnitude() * (kClearOfBlast + 2);
            }
            case Mission::Mission3:
            case Mission::Mission6: {
                std::optional<Vec3> nearest;
                for (auto& e : FindObjectsOfType<kit::Enemy>()) {
                    kit::Enemy* enemy = e.get();
                    if (!enemy || enemy->dead() || !enemy->isActiveAndEnabled()) continue;
                    const Vec3 at = enemy->transform().position();
                    if (!nearest || Vec3::Distance(feet, at) < Vec3::Distance(feet, *nearest)) nearest = at;
                }
                // Near enough once it has one in view; one it cannot see it walks on to, round what hides him.
                if (!nearest || (seesEnemy && Vec3::Distance(feet, *nearest) <= kCloseIn)) return std::nullopt;
                return nearest;
            }
            default: {
                if (tutorialBusy) return std::nullopt;  // the beacon counts only at the tutorial's last step
                for (auto& o : FindObjectsOfType<game::Objective>())
                    if (o && !o->charge && o->isActiveAndEnabled()) return o->transform().position();
                return std::nullopt;
            }
        }
    }

    bool switched_ = false;
    bool wanted_ = false;
    Vec3 checkedAt_;
    double nextCheck_ = 0;
    double asideUntil_ = 0;
    float side_ = 1;
};

struct Outcome {
    bool won = false;
    std::string why;
    double gameSeconds = 0;
    bool planted = false;  // the charge of a bomb level was on its site
};

class LevelBotTest : public ::testing::TestWithParam<int>, public DriverFixture {
protected:
    static bool Planted() {
        GameObject* site = ActiveNamed("_bombPlacingPosition");
        auto objective = site ? site->GetComponent<game::Objective>() : nullptr;
        return objective && objective->reached;
    }
    // Who still stands, and where, for the report of a level lost.
    static std::string Standing() {
        std::string out;
        for (auto& e : FindObjectsOfType<kit::Enemy>()) {
            if (!e || e->dead() || !e->isActiveAndEnabled()) continue;
            const Vec3 p = e->transform().position();
            char line[160];
            std::snprintf(line, sizeof line, "\n  %s at (%.1f, %.1f) %s%s, %.0f hit points", e->name().c_str(), p.x,
                          p.z, e->seesPlayer() ? "seeing the player" : "not seeing the player",
                          e->inCover()   ? ", in cover"
                          : e->leaning() ? ", leaning out"
                                         : "",
                          e->hitPoints);
            out += line;
        }
        return out;
    }
    Outcome PlayLevel(int level, const scenes::LevelRow& row) {
        Prepare(true);
        Launch();
        auto [status, error] = Play("pref level " + std::to_string(level) + "\nmode 1\nload GamePlay\n" +
                                    "tap btnCloseBriefing\n");
        if (status != 0) return {false, "could not start: " + error};
        const double limit = row.mission == Mission::Mission2   ? 30
                             : row.mission == Mission::Mission4 ? 120
                                                                : kUntimedLimit;
        Bot bot;
        const double start = Time::time();
        std::size_t seen = Log::Written();
        auto tap = [this](const char* button) {
            auto o = GameObject::Find(button);
            if (o && o->activeInHierarchy()) Play(std::string("tap ") + button + "\n");
        };
        while (Time::time() - start <= limit) {
            auto player = FindObjectOfType<kit::Player>();
            auto mission = FindObjectOfType<game::MissionAI>();
            if (!player || !mission) return {false, "no player or no mission in the level"};
            auto input = player->GetComponent<kit::PlayerInput>();
            if (!input) return {false, "the player has no controls"};
            bot.Step(*player, *input, *mission, tap);
            if (!session->Frame()) return {false, "the game quit"};
            const auto& lines = Log::Lines();
            for (std::size_t i = seen >= Log::Dropped() ? seen - Log::Dropped() : 0; i < lines.size(); ++i) {
                if (lines[i] == "Level Complete Fun") return {true, {}, Time::time() - start, Planted()};
                if (lines[i] == "Game Over Fun")
                    return {false, "lost after " + std::to_string(Time::time() - start) + " s" + Standing()};
            }
            seen = Log::Written();
        }
        return {false, "not won within " + std::to_string(static_cast<int>(limit)) + " s" + Standing()};
    }
};

TEST_P(LevelBotTest, ABotWinsTheLevelWithinItsTime) {
    const int level = GetParam();
    const auto& row = scenes::Mode1Levels()[static_cast<std::size_t>(level - 1)];
    const auto began = std::chrono::steady_clock::now();
    Outcome o = PlayLevel(level, row);
    const double real = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    EXPECT_TRUE(o.won) << "level " << level << " (Mission" << static_cast<int>(row.mission) + 1 << "): " << o.why;
    // Its soldiers may all fall first, but the charge must have made it from where it lies to its site.
    if (o.won && row.mission == Mission::Mission5) {
        EXPECT_TRUE(o.planted) << "level " << level << ": won unplanted";
    }
    RecordProperty("game_seconds", std::to_string(o.gameSeconds));
    RecordProperty("game_per_real", std::to_string(real > 0 ? o.gameSeconds / real : 0));
}

INSTANTIATE_TEST_SUITE_P(Mode1, LevelBotTest, ::testing::Range(1, 101), [](const ::testing::TestParamInfo<int>& info) {
    return "Level" + std::to_string(info.param);
});

}  // namespace
}  // namespace drev::driver
