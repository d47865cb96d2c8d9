/*
 * Exercises the physics through a running engine: rays, the character controller, trigger entries,
 * static shapes and rigid bodies. Tests place objects through their transforms, run frames so that
 * the simulation takes the changes in, then cast rays or read transforms and velocities back.
 * Character moves and ray casts answer at once, whereas trigger entries, falling and moved static
 * shapes need a frame in between.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Time.h"
#include "engine/core/TypeImpl.h"
#include "engine/physics/Physics.h"
#include "tests/engine/Support.h"

namespace drev::testing {
namespace {

// Records trigger entries on its object.
class TriggerProbe : public Behaviour {
public:
    static constexpr const char* kTypeName = "TriggerProbe";
    std::vector<std::string> entered;
    bool destroyOtherOnEntry = false;
    std::vector<std::string>* sink = nullptr;  // outlives the probe's object
    // Notes the name before asking for the destruction, and writes it to sink as well, so that the
    // record can still be read once the probe's own object is gone.
    void OnTriggerEnter(Ref<Collider> other) override {
        entered.push_back(other ? other->name() : "?");
        if (sink) sink->push_back(entered.back());
        if (destroyOtherOnEntry && other) Destroy(other->gameObject());
    }
};

class PhysicsTest : public ::testing::Test, public EngineFixture {
protected:
    void SetUp() override { Start(); }

    // The box has no rigid body, so it counts as static geometry until a test adds one. Its size
    // is set on the collider and leaves the transform's scale alone.
    Ref<GameObject> Box(const char* name, Vec3 at, Vec3 size, bool trigger = false) {
        auto o = GameObject::Create(name);
        o->transform.SetLocalPosition(at);
        auto c = o->AddComponent<BoxCollider>();
        c->size = size;
        c->isTrigger = trigger;
        return o;
    }
    // The object's origin is at the soles, so standing on a floor whose top is at 0 means a height
    // of 0.
    Ref<CharacterController> Walker(Vec3 feet) {
        auto o = GameObject::Create("walker");
        o->SetTag("Player");
        o->transform.SetLocalPosition(feet);
        return o->AddComponent<CharacterController>();
    }
    // Runs whole frames at 60 a second. Adding 0.5 rounds to the nearest count, so that a product
    // falling just short of a whole number loses no frame: 0.1 gives 6 and 0.5 gives 30.
    void Seconds(double s) {
        for (int i = 0; i < static_cast<int>(s * 60 + 0.5); ++i) engine->Frame(1.0 / 60);
    }
};

TEST_F(PhysicsTest, RaysReachTheirDistanceAndPassTriggersAndIgnoredLayers) {
    auto target = Box("target", {0, 0, 499.5f}, {2, 2, 1});  // near face at 499
    // The trigger spans z from 8 to 12, right across the ray, yet the ray must report the target
    // behind it.
    Box("zone", {0, 0, 10}, {4, 4, 4}, true);
    struct Case {
        float maxDistance;
        int mask;
        bool hit;
    };
    // The near face is at 499, so a reach of 500 or without limit hits it, and one of 498.9 falls
    // just short.
    for (Case c : {Case{500, kDefaultRaycastLayers, true}, Case{498.9f, kDefaultRaycastLayers, false},
                   Case{Physics::kInfinity, kDefaultRaycastLayers, true}}) {
        RaycastHit hit;
        ASSERT_EQ(Physics::Raycast(Vec3{}, Vec3::forward(), hit, c.maxDistance, c.mask), c.hit) << c.maxDistance;
        if (c.hit) {
            EXPECT_EQ(hit.gameObject, target);
            EXPECT_NEAR(hit.distance, 499.0f, 0.01f);
            EXPECT_NEAR(hit.point.z, 499.0f, 0.01f);
        }
    }
    // The near face is now at 501, beyond a reach of 500, but the ray sees this only after a
    // frame.
    target->transform.SetLocalPosition({0, 0, 501.5f});  // colliders follow their transforms
    engine->Frame(0.02);
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast(Vec3{}, Vec3::forward(), hit, 500));
    target->layer = kIgnoreRaycastLayer;
    target->GetComponent<BoxCollider>()->SetEnabled(false);
    target->GetComponent<BoxCollider>()->SetEnabled(true);  // re-registers with its new layer
    // This ray has no length limit, so only the layer can explain the miss.
    EXPECT_FALSE(Physics::Raycast(Vec3{}, Vec3::forward(), hit));
}

// The ray starts at the centre of the room box, which reaches 0.5 each way. The collider around
// the origin must not count as a hit, and the wall behind it must.
TEST_F(PhysicsTest, RayFromInsideAColliderPassesOutOfIt) {
    Box("room", {0, 0, 0}, {1, 1, 1});
    auto wall = Box("wall", {0, 0, 5}, {4, 4, 1});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vec3{}, Vec3::forward(), hit));
    EXPECT_EQ(hit.gameObject, wall);
}

TEST_F(PhysicsTest, CameraRayThroughTheViewportCentreLooksForward) {
    auto camObj = GameObject::Create("cam");
    camObj->SetTag("MainCamera");
    // A quarter turn about the vertical axis takes forward from +z to +x.
    camObj->transform.SetLocalRotation(Quat::Euler(0, 90, 0));
    camObj->AddComponent<Camera>();
    auto cam = Camera::main();
    ASSERT_TRUE(cam);
    Ray r = cam->ViewportPointToRay({0.5f, 0.5f, 0});
    EXPECT_NEAR(r.direction.x, 1, 1e-4);
    EXPECT_NEAR(r.direction.z, 0, 1e-4);
    // With a 60 degree vertical field of view, the corner direction before scaling is 0.577 up,
    // 1.026 across and 1 forward. Its length is 1.545, and 0.577 / 1.545 gives the expected
    // 0.3737.
    Ray corner = cam->ViewportPointToRay({1, 1, 0});
    EXPECT_NEAR(corner.direction.y, 0.3737f, 1e-3) << "half the vertical field of view up, aspect 16:9";
}

TEST_F(PhysicsTest, CharacterStandsOnTheGroundSlidesAlongWallsAndFalls) {
    // Centred at -0.5 and 1 high, the floor has its top at 0. The walker starts 0.05 above it and
    // is moved 0.1 down, so the floor has to stop it.
    Box("floor", {0, -0.5f, 0}, {100, 1, 100});
    Box("wall", {0, 1, 3}, {100, 4, 1});  // face at z = 2.5
    auto cc = Walker({0, 0.05f, 0});
    cc->Move({0, -0.1f, 0});
    EXPECT_TRUE(cc->isGrounded());
    EXPECT_NEAR(cc->transform().position().y, 0.0f, 0.05f);

    // Without the wall this would end at z = 5. The wall holds the walker about one radius short
    // of 2.5, while the sideways part of the move is kept almost whole.
    cc->Move({1, 0, 5});  // into the wall at an angle: slides along it
    Vec3 p = cc->transform().position();
    EXPECT_LT(p.z, 2.5f - cc->radius + 0.05f);
    EXPECT_GT(p.x, 0.9f);

    // No frame runs between the teleport and the move, so Move has to start from the new position,
    // and isGrounded has to answer for this latest move.
    cc->transform().SetPosition({0, 5, 0});
    cc->Move({0, -0.1f, 0});
    EXPECT_FALSE(cc->isGrounded()) << "in the air";
}

TEST_F(PhysicsTest, TriggersReportEntryOnceToBothSidesAfterTheStep) {
    auto zone = Box("water", {0, 0, 10}, {6, 6, 6}, true);
    auto zoneProbe = zone->AddComponent<TriggerProbe>();
    auto cc = Walker({0, 0, 0});
    auto walkerProbe = cc->object().AddComponent<TriggerProbe>();
    Box("floor", {0, -0.5f, 10}, {100, 1, 100});  // static geometry never "enters"
    Seconds(0.1);
    EXPECT_TRUE(zoneProbe->entered.empty());
    // The zone covers z from 7 to 13. The walker now stays inside for 30 frames, which must still
    // make one entry and not one per step.
    cc->transform().SetPosition({0, 0, 10});
    Seconds(0.5);
    EXPECT_EQ(zoneProbe->entered, (std::vector<std::string>{"walker"}));
    EXPECT_EQ(walkerProbe->entered, (std::vector<std::string>{"water"}));
    cc->transform().SetPosition({0, 0, 30});
    // These frames with the walker outside let the simulation notice that it left; without them
    // the return would not count as a second entry.
    Seconds(0.1);
    cc->transform().SetPosition({0, 0, 10});
    Seconds(0.1);
    EXPECT_EQ(zoneProbe->entered.size(), 2u) << "leaving and coming back is a new entry";
}

TEST_F(PhysicsTest, EntriesOfObjectsDestroyedMeanwhileAreSkipped) {
    auto zone = Box("zone", {0, 0, 0}, {6, 6, 6}, true);
    auto first = zone->AddComponent<TriggerProbe>();
    first->destroyOtherOnEntry = true;
    auto a = GameObject::Create("a");
    a->AddComponent<SphereCollider>();
    // The body makes this object one that can enter a trigger, and with gravity off it stays in
    // the zone.
    a->AddComponent<Rigidbody>()->useGravity = false;
    std::vector<std::string> toldA;
    a->AddComponent<TriggerProbe>()->sink = &toldA;
    engine->Frame(0.02);
    EXPECT_EQ(first->entered, (std::vector<std::string>{"a"}));
    EXPECT_FALSE(a) << "destroyed at the end of the frame";
    // The destruction takes effect only at the end of the frame, but the entry still due to the
    // doomed object must be dropped already.
    EXPECT_TRUE(toldA.empty()) << "its object was destroyed by the trigger's own handler first";
}

// A unit box 10 ahead of its parent, under a grandparent: however it is moved, the next step puts its shape
// where the transforms say, and no longer where it was.
TEST_F(PhysicsTest, StaticShapesFollowWhateverMovedThemAtTheNextStep) {
    struct Case {
        const char* how;
        std::function<void(GameObject& box, GameObject& parent, GameObject& grandparent, GameObject& other)> move;
        Vec3 centre;  // of the box, afterwards
    };
    // The centres follow from the hierarchy: a quarter turn of the parent swings the offset (0, 0,
    // 10) round to (10, 0, 0), and under the new parent at x = -5 the box keeps its local offset
    // and lands at (-5, 0, 10).
    const Case cases[] = {
        {"its own position",
         [](GameObject& box, auto&, auto&, auto&) {
             box.transform.SetLocalPosition({5, 0, 10});
         },
         {5, 0, 10}},
        {"its own scale",
         [](GameObject& box, auto&, auto&, auto&) {
             box.transform.SetLocalScale({1, 1, 5});
         },
         {0, 0, 10}},
        {"its parent's position",
         [](auto&, GameObject& parent, auto&, auto&) {
             parent.transform.SetLocalPosition({5, 0, 0});
         },
         {5, 0, 10}},
        {"its parent's turn",
         [](auto&, GameObject& parent, auto&, auto&) { parent.transform.RotateLocal(Vec3::up(), 90); },
         {10, 0, 0}},
        {"its grandparent's position",
         [](auto&, auto&, GameObject& grandparent, auto&) {
             grandparent.transform.SetLocalPosition({0, 7, 0});
         },
         {0, 7, 10}},
        {"a new parent",
         [](GameObject& box, auto&, auto&, GameObject& other) { box.SetParent(Ref<GameObject>(&other)); },
         {-5, 0, 10}},
        {"its parent and itself",
         [](GameObject& box, GameObject& parent, auto&, auto&) {
             parent.transform.SetLocalPosition({5, 0, 0});
             box.transform.SetLocalPosition({0, 3, 10});
         },
         {5, 3, 10}},
    };
    for (const Case& c : cases) {
        auto grandparent = GameObject::Create("grandparent");
        auto parent = GameObject::Create("parent", grandparent);
        auto other = GameObject::Create("other");
        other->transform.SetLocalPosition({-5, 0, 0});
        auto box = GameObject::Create("box", parent);
        box->transform.SetLocalPosition({0, 0, 10});
        box->AddComponent<BoxCollider>();
        // Registers the shape at its starting place, and the ray below proves it is there, so that
        // the later checks really test a move.
        engine->Frame(0.02);
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(Vec3{}, Vec3::forward(), hit, 20)) << c.how;

        c.move(*box, *parent, *grandparent, *other);
        engine->Frame(0.02);
        // The ray starts 10 in front of the expected centre. It meets the face after 9.5 for a
        // unit box, and after 7.5 for the one scaled to 5 along z.
        const Vec3 from = c.centre - Vec3{0, 0, 10};
        ASSERT_TRUE(Physics::Raycast(from, Vec3::forward(), hit, 20)) << c.how;
        EXPECT_EQ(hit.gameObject, box) << c.how;
        EXPECT_NEAR(hit.distance, 10 - box->transform.localScale().z / 2, 1e-3f) << c.how;
        // The scaled box keeps its centre, so the old ray would still hit it; that case skips this
        // check.
        if (Vec3::Distance(c.centre, {0, 0, 10}) > 2) {
            EXPECT_FALSE(Physics::Raycast(Vec3{}, Vec3::forward(), hit, 20)) << c.how << ": gone from where it was";
        }
        // The box hangs under one of these two in every case, the new parent included. The frame
        // carries the destruction out, so no old shape stands in the next case's rays.
        Destroy(grandparent);
        Destroy(other);
        engine->Frame(0.02);
    }
}

TEST_F(PhysicsTest, AFallingBodyCarriesTheShapesUnderItAndATeleportTakesItElsewhere) {
    auto ball = GameObject::Create("ball");
    ball->transform.SetLocalPosition({0, 10, 0});
    ball->AddComponent<SphereCollider>();
    ball->AddComponent<Rigidbody>();
    auto flag = GameObject::Create("flag", ball);
    flag->transform.SetLocalPosition({0, 0, 3});
    flag->AddComponent<BoxCollider>();
    // The ray starts inside the ball's own collider and passes out of it. The flag's centre is 3
    // ahead and its near face 2.5.
    auto flagAhead = [&](const char* when) {
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(ball->transform.position(), Vec3::forward(), hit, 10)) << when;
        EXPECT_EQ(hit.gameObject, flag) << when;
        EXPECT_NEAR(hit.distance, 2.5f, 0.05f) << when;
    };
    Seconds(0.5);
    // Half a second of free fall is 0.5 * 9.81 * 0.25, about 1.23, so the ball should be near
    // 8.77; the tolerance covers the error of stepping.
    EXPECT_NEAR(ball->transform.position().y, 10 - 0.5f * 9.81f * 0.25f, 0.2f) << "written back as it falls";
    flagAhead("falling");

    ball->transform.SetPosition({20, 30, 0});
    engine->Frame(0.02);
    Vec3 p = ball->transform.position();
    EXPECT_FLOAT_EQ(p.x, 20);
    // After half a second the ball falls at about 4.9 a second, so one frame of 0.02 takes it only
    // some 0.1 below 30. The teleport must move the body itself, or the next step would write the
    // old place back.
    EXPECT_GT(p.y, 29.5f) << "goes on falling from where it was put";
    flagAhead("after the teleport");
}

TEST_F(PhysicsTest, NoStepsWhileTimeStandsStill) {
    auto ball = GameObject::Create("ball");
    ball->transform.SetLocalPosition({0, 10, 0});
    ball->AddComponent<SphereCollider>();
    auto rb = ball->AddComponent<Rigidbody>();
    // Sixty frames still run at scale 0, but no simulated time passes, so the ball must not move
    // at all.
    Time::SetTimeScale(0);
    Seconds(1);
    EXPECT_FLOAT_EQ(ball->transform.position().y, 10.0f);
    Time::SetTimeScale(1);
    Seconds(1);
    // One second of fall from 10 ends near 5.1, with a speed close to 9.8 downwards.
    EXPECT_NEAR(ball->transform.position().y, 10.0f - 0.5f * 9.81f, 0.3f) << "falls under gravity";
    EXPECT_LT(rb->velocity().y, -9.0f);
}

TEST_F(PhysicsTest, DragSlowsAndContinuousTorqueSpins) {
    auto make = [&](const char* name, float drag) {
        auto o = GameObject::Create(name);
        o->AddComponent<BoxCollider>();
        auto rb = o->AddComponent<Rigidbody>();
        rb->useGravity = false;
        rb->drag = drag;
        rb->SetVelocity({10, 0, 0});
        return rb;
    };
    auto free = make("free", 0);
    auto dragged = make("dragged", 2);
    // Both boxes are made at the origin. Lifting this one before the first frame keeps them from
    // colliding, which would spoil the speeds compared below.
    dragged->object().transform.SetLocalPosition({0, 10, 0});
    Seconds(1);
    EXPECT_NEAR(free->velocity().x, 10.0f, 0.01f);
    // Decay at a rate of 2 leaves about 10 * e^-2, or 1.35, after a second, well under this bound.
    EXPECT_LT(dragged->velocity().x, 4.0f);

    // A rigid body added at run time to an object that already has a collider.
    auto wheel = Box("wheel", {0, 20, 0}, {1, 1, 1});
    auto rb = wheel->AddComponent<Rigidbody>();
    rb->useGravity = false;
    for (int i = 0; i < 30; ++i) {
        // The torque is given anew before each of the 30 frames, 0.6 seconds in all, as a steady
        // push rather than a single kick.
        rb->AddTorque({0, 5, 0}, ForceMode::Force);
        engine->Frame(0.02);
    }
    EXPECT_GT(rb->angularVelocity().y, 1.0f);
}

}  // namespace
}  // namespace drev::testing
