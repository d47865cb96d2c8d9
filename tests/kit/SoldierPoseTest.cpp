/*
 * Checks the soldier figure on two levels: first PoseAt as a plain function from a PoseState and a
 * PoseDef to a FigurePose, then the SoldierPose component on enemies living in a running scene.
 * The function tests take their expected angles and times from a default PoseDef, so they follow
 * when those values are tuned. The scene tests build an enemy, advance frames or seconds, and
 * compare the pose the component reports with the transforms, shapes and physics hits of the
 * enemy's children. Children are found by path, so the tests also depend on the names in the
 * enemy's tree.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Time.h"
#include "tests/kit/KitSupport.h"

namespace drev::testing {
namespace {

using kit::FigurePose;
using kit::PoseAt;
using kit::PoseState;

// A state at full stride, with every other field left at its default; tests that need a hit, a
// death or another stride change it afterwards.
PoseState Walking(float cycle) {
    PoseState s;
    s.cycle = cycle;
    s.stride = 1;
    return s;
}

TEST(SoldierPoseFunctions, TheWalkCycleSwingsTheLegsInTurnAgainstTheShoulders) {
    const kit::PoseDef d;
    const FigurePose quarter = PoseAt(Walking(0.25f), d), threeQuarters = PoseAt(Walking(0.75f), d);
    EXPECT_NEAR(quarter.leftLeg, d.legSwing, 1e-3f) << "left leg forward at its furthest";
    EXPECT_NEAR(quarter.rightLeg, -d.legSwing, 1e-3f);
    EXPECT_NEAR(threeQuarters.leftLeg, -d.legSwing, 1e-3f) << "half a cycle on, the other way round";
    EXPECT_NEAR(threeQuarters.rightLeg, d.legSwing, 1e-3f);
    // A negative product means opposite signs, whichever way the twist counts as positive, and it
    // also fails if either angle is zero.
    EXPECT_LT(quarter.twist * quarter.leftLeg, 0) << "the shoulders turn against the leading leg";
    EXPECT_LT(threeQuarters.twist * threeQuarters.leftLeg, 0);
    // With the legs apart the figure is lower, by what keeps the swung foot on the ground; legs together, not.
    EXPECT_NEAR(quarter.bob, -d.legLength * (1 - std::cos(d.legSwing * 3.14159265f / 180)), 1e-4f);
    // At half a cycle the legs pass each other, so nothing has to be taken off the height.
    EXPECT_NEAR(PoseAt(Walking(0.5f), d).bob, 0, 1e-4f);
    EXPECT_NEAR(PoseAt(Walking(1.25f), d).leftLeg, quarter.leftLeg, 1e-3f) << "only the fraction of the cycle";

    // The stride scales the swing: 0.5 at the same point of the cycle must give half of legSwing.
    PoseState slow = Walking(0.25f);
    slow.stride = 0.5f;
    EXPECT_NEAR(PoseAt(slow, d).leftLeg, d.legSwing / 2, 1e-3f) << "a slower walk swings less";
}

TEST(SoldierPoseFunctions, StandingItIsStillWhateverTheCycle) {
    const kit::PoseDef d;
    // 0.25 and 0.75 are where a walking figure swings furthest, so a stride of 0 has to cancel the
    // largest swing and not just a small one.
    for (float cycle : {0.0f, 0.25f, 0.6f, 0.75f}) {
        PoseState s = Walking(cycle);
        s.stride = 0;
        const FigurePose p = PoseAt(s, d);
        EXPECT_EQ(p.leftLeg, 0) << cycle;
        EXPECT_EQ(p.rightLeg, 0) << cycle;
        EXPECT_EQ(p.twist, 0) << cycle;
        EXPECT_EQ(p.bob, 0) << cycle;
        EXPECT_EQ(p.armsPitch, d.lowReady) << "the rifle lowered, " << cycle;
        EXPECT_EQ(p.fall, 0);
    }
}

TEST(SoldierPoseFunctions, AimedTheRiflePointsAtTheTargetWithinItsReach) {
    const kit::PoseDef d;
    struct Case {
        float aim, pitch, armsPitch;
    };
    // With aim 0 the pitch of 20 is ignored and the arms stay at lowReady. With aim 1 they take
    // the pitch with its sign turned, 10 giving -10, and 80 is held at mostAimPitch. An aim of 0.5
    // at pitch 0 lies halfway between lowReady and level.
    for (Case c : {Case{0, 20, d.lowReady}, Case{1, 0, 0}, Case{1, 10, -10}, Case{1, -30, 30},
                   Case{1, 80, -d.mostAimPitch}, Case{0.5f, 0, d.lowReady / 2}}) {
        PoseState s;
        s.aim = c.aim;
        s.aimPitch = c.pitch;
        EXPECT_NEAR(PoseAt(s, d).armsPitch, c.armsPitch, 1e-3f) << "aim " << c.aim << " pitch " << c.pitch;
    }
}

TEST(SoldierPoseFunctions, AHitJerksTheUpperBodyBackBrieflyAndDeathTipsItOverUntilItLies) {
    const kit::PoseDef d;
    struct Case {
        float sinceHit, sinceDeath;
        bool flinching;
        float fall;  // negative: between standing and lying
    };
    // A time of -1 stands for something that has not happened. Zero already counts as happened,
    // which is why the killing hit has sinceDeath 0 and must show no flinch.
    const Case cases[] = {
        {-1, -1, false, 0},            // never hit
        {0.02f, -1, true, 0},          // jerking back
        {d.flinchKick, -1, true, 0},   // at its furthest
        {d.flinchTime, -1, false, 0},  // straight again
        {0.02f, 0, false, 0},          // the killing hit: it falls, not flinches
        {-1, d.fallTime / 2, false, -1},
        {-1, d.fallTime, false, 90},
        {-1, 10, false, 90},
    };
    for (const Case& c : cases) {
        // The legs would be at full swing here, so the check on the dead below fails unless death
        // itself stops the walk.
        PoseState s = Walking(0.25f);
        s.sinceHit = c.sinceHit;
        s.sinceDeath = c.sinceDeath;
        const FigurePose p = PoseAt(s, d);
        EXPECT_EQ(p.flinch > 0, c.flinching) << c.sinceHit << " " << c.sinceDeath;
        if (c.fall >= 0) {
            EXPECT_NEAR(p.fall, c.fall, 1e-3f) << c.sinceDeath;
        } else {
            // Halfway through the fall only the bounds are checked, which leaves the curve of the
            // fall free to change.
            EXPECT_TRUE(p.fall > 0 && p.fall < 90) << c.sinceDeath;
        }
        if (c.sinceDeath >= 0) {
            EXPECT_EQ(p.leftLeg, 0) << "a dead body does not walk";
        }
    }
    // Neither walking nor dead: the flinch alone, which must reach its full angle exactly at
    // flinchKick.
    PoseState atKick;
    atKick.sinceHit = d.flinchKick;
    EXPECT_NEAR(PoseAt(atKick, d).flinch, d.flinchAngle, 1e-3f);
}

class SoldierPoseTest : public ::testing::Test, public KitFixture {
protected:
    // The enemies need ground to stand on, and the shots at the fallen body are traced in the same
    // scene.
    void SetUp() override { Ground(); }
    // Both helpers dereference what they find at once, so the object must carry a SoldierPose and
    // the path given to Child must exist.
    static kit::SoldierPose& PoseOf(const Ref<GameObject>& o) { return *o->GetComponent<kit::SoldierPose>(); }
    static GameObject& Child(const Ref<GameObject>& o, const char* path) { return *o->FindChild(path); }
};

TEST_F(SoldierPoseTest, AWalkingSoldierSwingsItsLegsAndStandsStillOnceItHasArrived) {
    auto rig = kit::CreatePlayer({0, 0, 0});
    kit::EnemyDef def;
    def.attackRate = 0;  // walks up and stands, never shoots
    // Starts 24 units ahead of the player and turned 180 degrees, so that it faces him and walks
    // towards smaller z.
    auto o = kit::CreateEnemy("Grunt", {0, 0, 24}, 180, def);
    auto& left = Child(o, "Legs/LegLeft");
    // The extremes are gathered over all the frames, because the test does not know at which frame
    // the swing peaks.
    float most = 0, least = 0;
    for (int i = 0; i < 60; ++i) {
        Frames(1);
        const float swing = PoseOf(o).pose().leftLeg;
        most = std::max(most, swing);
        least = std::min(least, swing);
    }
    // Had it arrived within these frames, the swing seen above would no longer speak for a steady
    // walk, so the test stops here.
    ASSERT_GT(EnemyOf(o).walkSpeed(), 0) << "still on its way";
    EXPECT_GT(most, 15) << "the left leg went forward";
    EXPECT_LT(least, -15) << "and back";
    // The checks above read the computed pose; this one shows that it reaches the leg's transform.
    EXPECT_NE(left.transform.localRotation(), Quat::identity());

    Seconds(6);
    ASSERT_EQ(EnemyOf(o).walkSpeed(), 0) << "arrived";
    EXPECT_EQ(left.transform.localRotation(), Quat::identity()) << "the legs came together";
    EXPECT_EQ(Child(o, "Legs/LegRight").transform.localRotation(), Quat::identity());
    EXPECT_NEAR(Child(o, "Legs").transform.localPosition().y, kit::EnemyBody{}.legsHeight, 1e-6f)
        << "the part with the collider stays where it was built";
}

// Far from the player a walker sweeps its capsule every few frames; its figure moves on those frames only, so
// that the physics world re-reads the enemy's tree once for both.
TEST_F(SoldierPoseTest, AFarWalkersFigureMovesOnlyWithItsSteps) {
    auto rig = kit::CreatePlayer({0, 0, 0});
    auto o = kit::CreateEnemy("Far", {0, 0, 37}, 180);
    // Guards the test's own premise: the start must lie beyond farDistance by more than two thirds
    // of moveSpeed. If the defaults change, this fails first and explains why the counts below
    // would be off.
    ASSERT_GT(37 - kit::EnemyDef{}.farDistance, 2 * kit::EnemyDef{}.moveSpeed / 3) << "far for the whole second";
    EnemyOf(o).ApplyDamage(1, {0, 1.6f, 0}, true, false, nullptr);  // alerted: it comes
    auto& left = Child(o, "Legs/LegLeft");
    int steps = 0, figureMoves = 0;
    for (int i = 0; i < 60; ++i) {
        // Position and leg are copied before the frame, so that the comparison after it shows what
        // this one frame changed.
        const Vec3 at = o->transform.position();
        const Quat leg = left.transform.localRotation();
        Frames(1);
        const bool stepped = o->transform.position() != at;
        const bool moved = left.transform.localRotation() != leg;
        steps += stepped ? 1 : 0;
        figureMoves += moved ? 1 : 0;
        // Only one direction is required: the figure may not move without a step, but a step that
        // leaves the leg as it was is allowed.
        if (moved) {
            EXPECT_TRUE(stepped) << "frame " << i;
        }
    }
    // Without a lower bound, a figure that never moved would pass the check inside the loop.
    EXPECT_GT(figureMoves, 10) << "it walks";
    EXPECT_LT(steps, 30) << "every few frames";
}

// The flash shows on the frame of each shot, and no longer than its time after.
TEST_F(SoldierPoseTest, TheMuzzleFlashShowsForTheFrameOfEachShot) {
    // Zero is the edge case, a flash for the shot's own frame and no longer; 0.05 has to last over
    // further frames.
    for (float flashTime : {0.0f, 0.05f}) {
        SCOPED_TRACE(flashTime);
        auto rig = kit::CreatePlayer({0, 0, 0});
        kit::EnemyDef def;
        def.attackRate = 4;
        // The stopping distance equals the distance at which the gunner is placed, so it can fire
        // from its spot, and the muzzle check below can rely on z = 8.
        def.stopDistance = 8;
        kit::EnemyBody body;
        body.pose.flashTime = flashTime;
        auto o = kit::CreateEnemy("Gunner", {0, 0, 8}, 180, def, body);
        auto& flash = Child(o, "Torso/Look/Arms/Flash");
        int shots = 0, shotFrames = 0, flashFrames = 0;
        // Before the first shot the time since lastShot comes out above one second, so a flash
        // shown too early fails the limit below.
        double lastShot = -1;
        for (int i = 0; i < 120; ++i) {
            Frames(1);
            // shotsFired is a running total, so a shot in this frame shows as a rise over the
            // total kept from the frame before.
            const bool shot = EnemyOf(o).shotsFired() > shots;
            shots = EnemyOf(o).shotsFired();
            if (shot) {
                lastShot = Time::time();
                ++shotFrames;
            }
            const bool shown = flash.activeInHierarchy();
            EXPECT_EQ(shown, PoseOf(o).flashing());
            if (shot) {
                EXPECT_TRUE(shown) << "frame " << i;
            }
            if (shown) {
                ++flashFrames;
                // On the shot's own frame the difference is 0, which is not less than a flashTime
                // of 0; the floor of 1e-6 lets that frame pass and still refuses the next.
                EXPECT_LT(Time::time() - lastShot, std::max(flashTime, 1e-6f)) << "frame " << i;
                // From a rifle raised to the shoulder: at the muzzle, level with his face, out in front of him.
                const Vec3 at = flash.transform.position();
                EXPECT_NEAR(at.y, def.eyeHeight, 0.25f) << "frame " << i;
                // He faces the player at the origin, so in front of him means a smaller z than his
                // own 8.
                EXPECT_LT(at.z, 8 - 0.7f) << "frame " << i;
            }
        }
        // Makes sure there were shots to judge; with none, the checks inside the loop would have
        // proved nothing.
        EXPECT_GE(shotFrames, 5);
        if (flashTime == 0) {
            EXPECT_EQ(flashFrames, shotFrames) << "the shot's frame only";
        } else {
            EXPECT_GT(flashFrames, shotFrames);
        }
        EXPECT_TRUE(EnemyOf(o).aiming());
        EXPECT_LT(PoseOf(o).pose().armsPitch, 10) << "the rifle is raised";
        // Clears this round's soldier and player and runs a frame, so that the next flashTime
        // starts with a pair of its own.
        Destroy(o);
        Destroy(rig.root);
        Frames(1);
    }
}

TEST_F(SoldierPoseTest, AHitSoldierFlinchesAndStandsStraightAgain) {
    auto o = kit::CreateEnemy("Grunt", {0, 0, 0});
    auto& upper = Child(o, "Torso/Look");
    // Lets the figure take up its standing pose before that is recorded as the one to return to.
    Frames(2);
    const Quat standing = upper.transform.localRotation();
    EnemyOf(o).ApplyDamage(10, {0, 1.6f, 5}, true, false, nullptr);
    Frames(3);
    EXPECT_GT(PoseOf(o).pose().flinch, 5);
    EXPECT_NE(upper.transform.localRotation(), standing);
    // The up direction leaning to -0.05 in z is a tilt of about 3 degrees, backwards for a soldier
    // looking along +z.
    EXPECT_LT(upper.transform.TransformDirection(Vec3::up()).z, -0.05f) << "jerked back";
    Seconds(0.5);
    EXPECT_EQ(PoseOf(o).pose().flinch, 0);
    EXPECT_EQ(upper.transform.localRotation(), standing);
}

TEST_F(SoldierPoseTest, ADeadSoldierFallsAndLiesUntilItsPartsArePutAway) {
    kit::EnemyDef def;
    // Time runs from the killing hit: falling at 0.25 s, lying at 0.55 s, and put away by 2.05 s,
    // just past this corpseTime. Changing one wait shifts all the later checks.
    def.corpseTime = 2;
    auto o = kit::CreateEnemy("Grunt", {0, 0, 0}, 0, def);
    Frames(1);
    auto& head = Child(o, "Head");
    // Copied as a number, because head refers to the live object and will move with the fall.
    const float standingHead = head.transform.position().y;
    EnemyOf(o).ApplyDamage(500, {}, true, false, nullptr);
    Seconds(0.25);
    EXPECT_FALSE(PoseOf(o).lying());
    EXPECT_LT(head.transform.position().y, standingHead - 0.05f) << "on its way down";
    Seconds(0.3);
    EXPECT_TRUE(PoseOf(o).lying());
    for (const char* part : {"Head", "Torso", "Legs"}) {
        const Vec3 at = Child(o, part).transform.position();
        EXPECT_LT(at.y, 0.3f) << part << " lies on the ground";
        EXPECT_GT(at.y, 0.1f) << part << " above it";
        EXPECT_LT(at.z, 0) << part << " fell backwards";
    }
    // Shots meet the body where it lies, not where it stood.
    RaycastHit hit;
    // A level shot at chest height through the place where he stood. It may hit something else,
    // but not a part of him; hit is read only when the ray struck.
    EXPECT_FALSE(Physics::Raycast(Ray{{0, 1.1f, 5}, {0, 0, -1}}, hit, 10) && hit.gameObject->IsChildOf(*o));
    // Straight down onto the place behind his feet where the body now lies. It has to be an
    // ASSERT, since the next line reads hit.
    ASSERT_TRUE(Physics::Raycast(Ray{{0.05f, 3, -0.9f}, {0, -1, 0}}, hit, 10));
    EXPECT_TRUE(hit.gameObject->IsChildOf(*o));

    // The tag is searched for in the whole scene, so the count of three holds only while this is
    // the one enemy in it.
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Flesh").size(), 3u) << "the body still lies there";
    Seconds(1.5);
    EXPECT_TRUE(GameObject::FindGameObjectsWithTag("Flesh").empty());
    EXPECT_FALSE(Child(o, "Torso/Look/Jacket").activeInHierarchy()) << "its looks go with its parts";
}

TEST_F(SoldierPoseTest, ASoldierWearsTheDressOfWhereItIsShown) {
    auto desert = GameObject::Create("Desert");
    auto snow = GameObject::Create("Snow");
    // With the first place hidden, the dress must come from index 1; taking simply the first entry
    // would show up as sand.
    desert->SetActive(false);
    const Color sand{0.3f, 0.25f, 0.2f, 1}, red{0.5f, 0.1f, 0.1f, 1}, orange{1, 0.5f, 0, 1};
    auto tmpl = GameObject::CreateTemplate("Grunt");
    kit::BuildEnemy(*tmpl);
    auto& pose = *tmpl->GetComponent<kit::SoldierPose>();
    // The lists run in parallel: the place at an index goes with the uniform and the vest at the
    // same index. The vests are equal here, so it is the uniform that tells the two dresses apart.
    pose.dressedFor = {desert, snow};
    pose.uniforms = {sand, red};
    pose.vests = {orange, orange};
    auto a = Instantiate(*tmpl, {0, 0, 0}, Quat::identity());
    Frames(1);
    EXPECT_EQ(PoseOf(a).dress(), 1);
    EXPECT_EQ(Child(a, "Torso/Look/Jacket").GetComponent<Shape>()->color, red);
    EXPECT_EQ(Child(a, "Legs/LegLeft/Trousers").GetComponent<Shape>()->color, red);
    EXPECT_EQ(Child(a, "Torso/Look/Vest").GetComponent<Shape>()->color, orange);
    EXPECT_NE(tmpl->FindChild("Torso/Look/Jacket")->GetComponent<Shape>()->color, red) << "the template keeps its own";

    // Now neither place is shown, so the second soldier finds no dress and has to keep the colours
    // it was built with.
    snow->SetActive(false);
    auto b = Instantiate(*tmpl, {3, 0, 0}, Quat::identity());
    Frames(1);
    EXPECT_EQ(PoseOf(b).dress(), -1) << "nowhere shown: as built";
    EXPECT_EQ(Child(b, "Torso/Look/Jacket").GetComponent<Shape>()->color, kit::EnemyBody{}.shirtColor);
}

TEST_F(SoldierPoseTest, ASoldierIsAFewShapesOfFewKinds) {
    auto o = kit::CreateEnemy("Grunt", {0, 0, 0});
    int shapes = 0, round = 0;
    for (auto& s : o->GetComponentsInChildren<Shape>(true)) {
        ++shapes;
        if (s->kind != ShapeKind::Box) ++round;
        // Shapes and colliders must sit on separate objects, so that changing the looks cannot
        // change what a shot hits.
        EXPECT_FALSE(s->GetComponent<Collider>()) << s->gameObject()->path() << ": looks only";
    }
    EXPECT_LE(shapes, 14);
    EXPECT_LE(round, 3) << "round shapes cost many more triangles than boxes";
}

}  // namespace
}  // namespace drev::testing
