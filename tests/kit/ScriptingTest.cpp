/*
 * Runs the scripting steps, such as KillEnemies, PlaceNear, AimAt and PressFire, against the
 * testbed scene and checks what they do to the enemies, the player and the weapon. A step returns
 * std::nullopt when it has acted and a message when it refuses, so each call is compared with one
 * or the other. Some steps take effect at once; others only start something, and the test runs
 * frames to see the outcome. The last test uses an engine without that scene to read the refusals
 * one by one.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Random.h"
#include "kit/Scripting.h"
#include "scenes/KitTestbed.h"
#include "tests/kit/KitSupport.h"

namespace drev::testing {
namespace {

using kit::EnemyState;

// The scripting steps, played in the kit's testbed scene.
class ScriptingTest : public ::testing::Test, public EngineFixture {
protected:
    // The types and the scene must be in place before Start looks the scene up by name, and the
    // fixed seed is set before it so that runs repeat. The objects are looked up after two frames.
    // If there is no player the assertion fails and the test body is not run.
    void SetUp() override {
        kit::RegisterKitTypes();
        scenes::AddKitTestbed(catalog);
        Random::InitState(7);
        Start("KitTestbed");
        Frames(2);
        player = FindObjectOfType<kit::Player>();
        ASSERT_TRUE(player);
    }
    // Looks the object up anew on each call and does not check the result, so the name must be
    // that of an enemy in the testbed.
    kit::Enemy& Enemy(const char* name) { return *GameObject::Find(name)->GetComponent<kit::Enemy>(); }
    kit::Weapon& InHand() { return *FindObjectOfType<kit::WeaponManager>()->current(); }
    void Seconds(double s) { Frames(static_cast<int>(s * 60 + 0.5)); }

    // Declared before installed, which refers to it: members are built in this order and destroyed
    // in reverse, so the hooks outlive their installation.
    RecordingHooks hooks;
    kit::ScopedHooks installed{hooks};
    Ref<kit::Player> player;
};

TEST_F(ScriptingTest, TheTestbedStartsQuiet) {
    EXPECT_EQ(InHand().name(), "Pistol");
    Seconds(2);
    for (const char* name : {"EnemyWest", "EnemyMiddle", "EnemyEast", "EnemyFar"})
        EXPECT_EQ(Enemy(name).state(), EnemyState::Idle) << name << " is behind the cover wall";
    EXPECT_FLOAT_EQ(player->hitPoints, 100);
}

TEST_F(ScriptingTest, KillsTheNearestFirstAndHeadShotsCountAsSuch) {
    // Body kills: the list holds deaths alone, in order of distance from the player. West and East
    // go first, which leaves Middle as the nearest for the next call.
    EXPECT_EQ(kit::KillEnemies(2, false), std::nullopt);
    EXPECT_EQ(hooks.calls, (std::vector<std::string>{"death:EnemyWest", "death:EnemyEast"}));
    hooks.calls.clear();
    EXPECT_EQ(kit::KillEnemies(1, true), std::nullopt);
    EXPECT_EQ(hooks.calls, (std::vector<std::string>{"death:EnemyMiddle", "head:EnemyMiddle"}));
    hooks.calls.clear();
    // 42 units away: the shot is fired from within 10 of the head, so it still counts.
    EXPECT_EQ(kit::KillEnemies(-1, true), std::nullopt);
    EXPECT_EQ(hooks.calls, (std::vector<std::string>{"death:EnemyFar", "head:EnemyFar"}));
    EXPECT_EQ(kit::KillEnemies(1, false), "no alive enemy");
    Frames(1);
    // The refused kill added nothing, even a frame later: the two entries are still those of
    // EnemyFar.
    EXPECT_EQ(hooks.calls.size(), 2u);
}

TEST_F(ScriptingTest, ARefusedKillKillsNobody) {
    // Asking for more than there are is refused as a whole; the four that could have been killed
    // stay alive.
    EXPECT_EQ(kit::KillEnemies(5, false), "only 4 alive enemies, not 5");
    EXPECT_EQ(kit::KillEnemies(0, false), "the number of enemies to kill is -1 (all) or at least 1, not 0");
    EXPECT_TRUE(hooks.calls.empty());
}

TEST_F(ScriptingTest, PlacedNearAnEnemyThePlayerIsSeenAndShotAt) {
    ASSERT_EQ(kit::PlaceNear("Enemy", 6), std::nullopt);
    auto west = GameObject::Find("EnemyWest");
    Vec3 to = west->transform.position() - player->transform().position();
    EXPECT_NEAR(std::hypot(to.x, to.z), 6, 0.01f);
    EXPECT_TRUE(player->grounded());
    EXPECT_NEAR(player->transform().position().y, 0, 0.05f);
    Vec3 facing = player->transform().forward();
    // The vector to the enemy is 6 long and the facing vector 1, so dividing their dot product by
    // 6 gives the cosine of the angle between them. 0.999 allows about 2.6°.
    EXPECT_GT((facing.x * to.x + facing.z * to.z) / 6, 0.999f) << "facing it";
    Seconds(5);
    EXPECT_NE(Enemy("EnemyWest").state(), EnemyState::Idle);
    EXPECT_LT(player->hitPoints, 100);
}

TEST_F(ScriptingTest, AimAndPressFireShootOnce) {
    ASSERT_EQ(kit::PlaceNear("Enemy", 8), std::nullopt);
    ASSERT_EQ(kit::AimAt("Flesh"), std::nullopt);
    RaycastHit hit;
    // The ray through the middle of the view shows what a shot would meet, so the aim is checked
    // before anything is fired.
    ASSERT_TRUE(Physics::Raycast(Camera::main()->ViewportPointToRay({0.5f, 0.5f, 0}), hit, 100));
    EXPECT_EQ(hit.gameObject->tag(), "Flesh");
    // The ray meets a body part, whose parent is the object with the Enemy component.
    auto* enemy = hit.gameObject->parent()->GetComponent<kit::Enemy>().get();
    ASSERT_NE(enemy, nullptr);
    float before = enemy->hitPoints;
    ASSERT_EQ(kit::PressFire(), std::nullopt);
    Frames(30);
    EXPECT_EQ(InHand().shotsFired(), 1) << "one press, one shot";
    EXPECT_LT(enemy->hitPoints, before);
}

TEST_F(ScriptingTest, FallingIntoThePoolSplashes) {
    ASSERT_EQ(kit::FallIntoWater(), std::nullopt);
    EXPECT_TRUE(player->jumping());
    // Stops at the first hook call and gives up after 30 frames, half a second, so that a fall
    // that misses the water fails instead of running on.
    for (int i = 0; i < 30 && hooks.calls.empty(); ++i) Frames(1);
    EXPECT_EQ(hooks.calls, (std::vector<std::string>{"water"}));
    EXPECT_TRUE(GameObject::Find("Pool")->FindChild("Splash")->activeSelf());
}

TEST_F(ScriptingTest, MovesAndSetsThePlayerAsScenariosReadIt) {
    Vec3 at = player->transform().position();
    ASSERT_EQ(kit::MovePlayer({3, 0, 0}), std::nullopt);
    EXPECT_NEAR(player->transform().position().x, at.x + 3, 0.01f);
    ASSERT_EQ(kit::SetPlayerHp(42), std::nullopt);
    // Reads the value through the registered type by its text name, as a scenario does, so
    // renaming the field or leaving it unregistered fails here.
    const FieldInfo* hp = TypeInfo::Find("Player")->Field("hitPoints");
    ASSERT_NE(hp, nullptr);
    EXPECT_EQ(hp->get(*player, 0), Value(42.0f));
}

// Without what a step needs, it says so instead of acting.
TEST(ScriptingErrors, StepsNameWhatIsMissing) {
    EngineFixture f;
    f.Start();
    using Step = std::function<std::optional<std::string>()>;
    // The order matters: the messages below are matched to these steps by position.
    const std::vector<Step> steps{[] { return kit::KillEnemies(1, false); },
                                  [] { return kit::PlaceNear("Enemy", 2); },
                                  [] { return kit::SetPlayerHp(10); },
                                  [] { return kit::FallIntoWater(); },
                                  [] {
                                      return kit::MovePlayer({1, 0, 0});
                                  },
                                  [] { return kit::AimAt("Enemy"); },
                                  [] { return kit::PressFire(); }};
    std::vector<std::string> none;
    // A step that acted instead of refusing appears as "(done)" in the comparison, at its own
    // place in the list.
    for (auto& step : steps) none.push_back(step().value_or("(done)"));
    EXPECT_EQ(none,
              (std::vector<std::string>{"no player in the scene", "no player in the scene", "no player in the scene",
                                        "no player in the scene", "no player in the scene", "no player in the scene",
                                        "no player input in the scene"}));

    // With a player present, each step gets past its first check and must name the next thing it
    // lacks.
    kit::CreatePlayer({0, 0, 0});
    EXPECT_EQ(kit::KillEnemies(-1, false), "no alive enemy");
    EXPECT_EQ(kit::PlaceNear("Crate", 2), "no object tagged Crate");
    EXPECT_EQ(kit::AimAt("Crate"), "no object tagged Crate");
    EXPECT_EQ(kit::AimAt("Player"), "no object tagged Player") << "the player is not its own target";
    EXPECT_EQ(kit::FallIntoWater(), "no water zone");
    // A bare Enemy component without the body that BuildEnemy makes: it counts as alive but has no
    // head part.
    auto headless = GameObject::Create("Headless");
    headless->AddComponent<kit::Enemy>();
    EXPECT_EQ(kit::KillEnemies(1, true), "enemy Headless has no head to shoot");
}

}  // namespace
}  // namespace drev::testing
