/*
 * Plays the loadout's in-level pieces inside a small running scene: health pickups, a sliding
 * gate, a follower and auto-fire. The base fixture boots the yard with its player, and two
 * fixtures derived from it add the follower or the auto-fire switch. A test places objects,
 * teleports the player, runs a counted number of frames and then reads positions, logs, sounds or
 * shot counts. The last test needs no scene and runs on a bare engine.
 */
#include <algorithm>
#include <cmath>

#include "engine/anim/Animation.h"
#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/loop/Engine.h"
#include "engine/physics/Physics.h"
#include "game/gameplay/AutoFire.h"
#include "game/gameplay/KitBridge.h"
#include "game/loadout/InLevel.h"
#include "kit/Rigs.h"
#include "tests/loadout/LoadoutSupport.h"

namespace drev::game::testing {
namespace {

// A floor, the player at the origin facing +z with one automatic rifle, and the game's side of the kit's
// hooks; physics steps one per frame (50 frames a second).
class InLevelTest : public LoadoutFixture {
protected:
    // Frames of this length make Steps(n) count physics steps, so 50 steps are one second and a
    // timer of 10 seconds is 500 steps.
    static constexpr double kStep = 0.02;
    void SetUp() override {
        LoadoutFixture::SetUp();
        catalog.Add("Yard", [] {
            auto ground = GameObject::Create("Ground");
            ground->transform.SetLocalPosition({0, -0.5f, 0});
            ground->AddComponent<BoxCollider>()->size = {1200, 1, 1200};
            kit::WeaponDef rifle;
            // The rifle reaches well past the 500 units of the auto-fire rule, so its own range
            // does not decide the cases at 499 and 501.
            rifle.range = 1000;
            kit::CreatePlayer({0, 0, 0}, 0, {{0, "Rifle", rifle, true, 90}});
            GameObject::Create("Bridge")->AddComponent<KitBridge>();
        });
        Fresh();
        Boot("Yard");
        player = FindObjectOfType<kit::Player>();
    }
    void Steps(int n) { Frames(n, kStep); }
    // The trigger reaches one unit each way from `at` in x and z, so a player teleported to the
    // same x and z stands inside it.
    Ref<GameObject> HealthPickup(Vec3 at, float amount, float stay) {
        auto o = GameObject::Create("HealthPickup");
        o->transform.SetLocalPosition(at);
        auto c = o->AddComponent<BoxCollider>();
        c->isTrigger = true;
        c->size = {2, 3, 2};
        o->AddComponent<AudioSource>()->clip = "heal";
        auto pickup = o->AddComponent<NewPickupsScript>();
        pickup->HealthAmount = amount;
        pickup->StayTime = stay;
        return o;
    }
    // A teleport runs no frame by itself; the two steps let physics notice the triggers entered or
    // left.
    void WalkTo(Vec3 feet) {
        player->Teleport(feet);
        Steps(2);
    }
    Ref<kit::Player> player;
};

// A hurt player walking into a pickup of 25: the health afterwards and whether the pickup is taken.
TEST_F(InLevelTest, HealthPickups) {
    struct Case {
        float before, after;
        bool taken;
    };
    // A pickup adds its 25 up to a ceiling of 100: 50 becomes 75, while 90 would reach 115 and
    // stops at 100. At 0.5 the pickup is used up and its sound starts, yet the health does not
    // change.
    const Case cases[] = {{50, 75, true}, {90, 100, true}, {100, 100, false}, {0.5f, 0.5f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        player->hitPoints = c.before;
        auto pickup = HealthPickup({0, 1, 5}, 25, 60);
        Steps(1);
        WalkTo({0, 0, 5});
        EXPECT_FLOAT_EQ(player->hitPoints, c.after);
        EXPECT_EQ(!pickup, c.taken);
        EXPECT_EQ(SoundStarted("heal"), c.taken);
        // An untaken pickup would still lie at the same spot in the next case.
        if (pickup) Destroy(pickup);
        WalkTo({0, 0, 0});
        // Empties the list of started clips, or this case's heal sound would count for the next
        // one.
        engine->audio() = AudioState{};
    }
}

TEST_F(InLevelTest, AHealthPickupIgnoresEveryoneButThePlayerAndGoesWhenItsTimeIsUp) {
    player->hitPoints = 40;
    auto pickup = HealthPickup({10, 1, 0}, 25, 10);
    auto crate = GameObject::Create("Crate");
    crate->transform.SetLocalPosition({10, 3, 0});
    crate->AddComponent<BoxCollider>();
    crate->AddComponent<Rigidbody>();
    // 450 steps are 9 of the pickup's 10 seconds. The 49 below bring it to 9.98 seconds, still
    // there, and two more pass the limit.
    Steps(50 * 9);  // the crate fell through it long ago
    EXPECT_TRUE(pickup);
    EXPECT_FLOAT_EQ(player->hitPoints, 40);
    Steps(49);
    EXPECT_TRUE(pickup);
    Steps(2);
    EXPECT_FALSE(pickup);
}

TEST_F(InLevelTest, ASlideCoversItsDistanceOneUnitAPhysicsStepAndStopsThere) {
    auto gate = GameObject::Create("Gate");
    gate->transform.SetLocalRotation(Quat::Euler(0, 90, 0));  // its right is -z
    auto slide = gate->AddComponent<MoveCharacter>();
    Steps(1);
    slide->StartMovingRight = true;
    // DistancetoMove is left at its default, which these checks show to be 15: after 14 steps the
    // slide is still running, and the fifteenth completes it and clears the flag.
    Steps(14);
    EXPECT_TRUE(slide->StartMovingRight);
    EXPECT_NEAR(gate->transform.position().z, -14, 1e-3f);
    Steps(1);
    EXPECT_FALSE(slide->StartMovingRight);
    EXPECT_NEAR(gate->transform.position().z, -15, 1e-3f);
    Steps(5);
    EXPECT_NEAR(gate->transform.position().z, -15, 1e-3f);

    slide->StartMovingLeft = true;  // another slide from where the last one ended
    Steps(15);
    EXPECT_FALSE(slide->StartMovingLeft);
    EXPECT_NEAR(gate->transform.position().z, 0, 1e-3f);
}

// A gate 10 units ahead with its sensor around it: a crate falling into the sensor leaves it shut, the player
// walking in slides it aside once, and walking in again does not slide it further.
TEST_F(InLevelTest, AGateOpensForThePlayerOnceAndStaysOpen) {
    auto gate = GameObject::Create("Gate");
    gate->transform.SetLocalPosition({0, 1.5f, 10});
    auto slide = gate->AddComponent<MoveCharacter>();
    slide->DistancetoMove = 6;
    auto sensorObj = GameObject::Create("GateSensor");
    sensorObj->transform.SetLocalPosition({0, 1.5f, 10});
    auto trigger = sensorObj->AddComponent<BoxCollider>();
    trigger->isTrigger = true;
    // The sensor covers z 5.75 to 14.25, so the player is inside it at z 7 and outside at z -10.
    trigger->size = {14, 4, 8.5f};
    auto sensor = sensorObj->AddComponent<GateSensor>();
    sensor->gate = slide;
    auto crate = GameObject::Create("Crate");
    crate->transform.SetLocalPosition({0, 3, 10});
    crate->AddComponent<BoxCollider>();
    crate->AddComponent<Rigidbody>();
    Steps(50);
    EXPECT_FALSE(sensor->opened);
    EXPECT_NEAR(gate->transform.position().x, 0, 1e-3f);

    WalkTo({0, 0, 7});
    EXPECT_TRUE(sensor->opened);
    Steps(10);
    EXPECT_NEAR(gate->transform.position().x, -6, 1e-3f);
    WalkTo({0, 0, -10});
    // A second slide would carry the gate on to x -12; staying at -6 shows the sensor acted once.
    WalkTo({0, 0, 7});
    Steps(10);
    EXPECT_NEAR(gate->transform.position().x, -6, 1e-3f);
}

class FollowerTest : public InLevelTest {
protected:
    // The player stands at the origin, so this z is also the starting distance. The closing step
    // lets the components start.
    void Place(float distance) {
        auto o = GameObject::Create("Follower");
        o->transform.SetLocalPosition({0, 0, distance});
        o->AddComponent<CharacterController>();
        anim = o->AddComponent<Animation>();
        anim->AddClip("Idle", 2);
        anim->AddClip("Walk", 1);
        follower = o->AddComponent<PlayerFollower>();
        follower->Idle = "Idle";
        follower->Walk = "Walk";
        follower->targetPlayer = player->gameObject();
        Steps(1);
    }
    float Distance() const { return Vec3::Distance(follower->transform().position(), player->transform().position()); }
    Ref<Animation> anim;
    Ref<PlayerFollower> follower;
};

TEST_F(FollowerTest, APlayerBeyondTheRangeIsIgnored) {
    Place(25);
    Steps(50);
    EXPECT_NEAR(Distance(), 25, 0.05f);
    EXPECT_FALSE(follower->isNear);
    EXPECT_EQ(anim->playing(), "Idle");
    EXPECT_TRUE(std::any_of(Log::Lines().begin(), Log::Lines().end(),
                            [](const std::string& l) { return l.starts_with("Distance: 25"); }));
    EXPECT_FALSE(Logged("InSide Outer IF"));
}

TEST_F(FollowerTest, ItWalksUpToThePlayerTurningToItThenStandsForGood) {
    Place(10);
    Steps(3);
    EXPECT_EQ(anim->playing(), "Walk");
    EXPECT_TRUE(Logged("InSide Outer IF"));
    EXPECT_TRUE(Logged("Inside Inner IF"));
    // It faced away from the player (+z) and turns towards -z as it goes.
    Steps(5);
    EXPECT_LT(follower->transform().forward().z, 0);

    // With the steps before it, this gives the follower under a second of game time to come from
    // 10 units to within 3.
    Steps(30);
    EXPECT_TRUE(follower->isNear);
    EXPECT_LE(Distance(), 3.0f);
    EXPECT_EQ(anim->playing(), "Idle");
    EXPECT_EQ(anim->wrapMode, WrapMode::Once);

    // The latch holds: the player walking off again within range does not bring it along.
    WalkTo({0, 0, -10});
    const Vec3 where = follower->transform().position();
    Steps(50);
    EXPECT_LT(Vec3::Distance(follower->transform().position(), where), 0.05f);
}

// The auto-fire rule: a target box 1 unit deep whose near face is `distance` ahead of the camera.
class AutoFireTest : public InLevelTest {
protected:
    // The base set-up comes first because it boots the scene that holds the weapon and the camera.
    // The switch and the rule share one object, so destroying it removes both.
    void SetUp() override {
        InLevelTest::SetUp();
        auto o = GameObject::Create("AutoFire");
        toggle = o->AddComponent<Toggle>();
        o->AddComponent<AutoFire>()->toogle = toggle;
        weapon = FindObjectOfType<kit::Weapon>();
        eye = Camera::main()->transform().position();
        Steps(1);
    }
    Ref<GameObject> Target(const char* tag, float distance) {
        auto o = GameObject::Create(std::string("Target") + tag);
        o->SetTag(tag);
        // Half the box's depth is added to its centre: for 499 the centre is at 499.5 and the near
        // face at 499.
        o->transform.SetLocalPosition(eye + Vec3{0, 0, distance + 0.5f});
        o->AddComponent<BoxCollider>()->size = {4, 4, 1};
        return o;
    }
    Ref<Toggle> toggle;
    Ref<kit::Weapon> weapon;
    Vec3 eye;
};

TEST_F(AutoFireTest, TheSwitchFiresAtFleshOrMetalWithinFiveHundredUnits) {
    struct Case {
        const char* name;
        bool on;
        const char* tag;
        float distance;
        float blocker;  // an untagged box this far ahead, 0 for none
        bool fires;
    };
    const Case cases[] = {
        {"flesh at 499", true, "Flesh", 499, 0, true}, {"flesh at 501", true, "Flesh", 501, 0, false},
        {"metal at 499", true, "Metal", 499, 0, true}, {"untagged at 100", true, "Untagged", 100, 0, false},
        {"switch off", false, "Flesh", 100, 0, false}, {"behind an untagged box", true, "Flesh", 300, 200, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        toggle->SetIsOn(c.on);
        auto target = Target(c.tag, c.distance);
        Ref<GameObject> blocker = c.blocker > 0 ? Target("Untagged", c.blocker) : nullptr;
        Steps(1);
        // One weapon serves all the cases and its count carries over, so a case looks only at the
        // shots added during its ten steps.
        const int before = weapon->shotsFired();
        Steps(10);
        EXPECT_EQ(weapon->shotsFired() > before, c.fires);
        // Boxes left standing would block or trigger the next case.
        Destroy(target);
        if (blocker) Destroy(blocker);
        Steps(1);
    }
}

TEST_F(AutoFireTest, ASwitchLeftOverFromAnEarlierSceneDoesNotFire) {
    toggle->SetIsOn(true);
    Steps(1);
    // The switch is still on when its object goes; the target placed below would draw fire if its
    // old state still counted.
    Destroy(toggle->gameObject());
    Steps(1);
    ASSERT_TRUE(AutoFire::instance);  // the slot keeps it readable
    Target("Flesh", 50);
    const int before = weapon->shotsFired();
    Steps(10);
    EXPECT_EQ(weapon->shotsFired(), before);
}

TEST(PonitTest, ClearsItsFlagWhenItsObjectStarts) {
    Log::SetEcho(false);
    Engine engine{EngineOptions{}};
    auto p = GameObject::Create("Marker")->AddComponent<Ponit>();
    // The flag has to be set before the first frame, because that is when the object starts and
    // clears it.
    p->Assigned = true;
    engine.Frame(1.0 / 60);
    EXPECT_FALSE(p->Assigned);
}

}  // namespace
}  // namespace drev::game::testing
