/*
 * Exercises the loadout display components in a running engine: cars shown by a stored flag, stat
 * bars that fill, and objects that turn by themselves or by dragging. Each test creates its
 * objects, sets their fields before the first frame, advances the engine by frames or seconds, and
 * reads the result back. Changes happen in frame steps, so most timed expectations allow a small
 * tolerance. The dragging tests add a camera and a physics body and feed the pointer through the
 * engine's input.
 */
#include <cmath>

#include "engine/core/Log.h"
#include "engine/physics/Physics.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/UI.h"
#include "game/loadout/CarSelection.h"
#include "game/loadout/ShopDisplay.h"
#include "tests/loadout/LoadoutSupport.h"

namespace drev::game::testing {
namespace {

// The display components on objects made straight in a running engine with no scene.
class DisplayTest : public LoadoutFixture {
protected:
    void SetUp() override {
        LoadoutFixture::SetUp();
        // The scene is registered before Boot asks for it by name. Its builder creates nothing, so
        // the tests supply the objects.
        catalog.Add("Empty", [] {});
        Fresh();
        engine->Boot("Empty");
    }
    // The fields are set before any frame runs, and each test advances the engine before it reads
    // the bar through Fill.
    Ref<StatsFilling> Bar(float fillAmt, int diviser, Ref<GameObject> parent = nullptr) {
        auto o = GameObject::Create("Bar", parent);
        o->AddComponent<Image>();
        auto bar = o->AddComponent<StatsFilling>();
        bar->FillAmt = fillAmt;
        bar->Diviser = diviser;
        return bar;
    }
    static float Fill(const Ref<StatsFilling>& bar) { return bar->Statbar->fillAmount(); }
    // Degrees between the object's rotation and a turn of `deg` about `axis`.
    static float AngleFrom(const Quat& q, const Vec3& axis, float deg) {
        Quat want = Quat::AngleAxis(deg, axis);
        // A quaternion and its negative are the same rotation, hence the absolute value. For unit
        // quaternions 30 degrees apart the dot is cos 15°, about 0.966, and twice its arc cosine
        // gives the 30 back.
        float dot = std::fabs(q.x * want.x + q.y * want.y + q.z * want.z + q.w * want.w);
        // Rounding can push the dot just above 1, where acos returns NaN, so it is capped.
        return 2 * std::acos(std::min(dot, 1.0f)) * 180 / 3.14159265f;
    }
};

TEST_F(DisplayTest, ShowCarStaysOnlyWhileTheFlagNamedLikeItsObjectIsOne) {
    struct Case {
        const char* name;
        int stored;  // -1: absent
        bool shown;
    };
    // Only a stored 1 shows the object: absent, 0 and 2 all hide it. The log line is expected in
    // every case, shown or not.
    const Case cases[] = {
        {"Marker", -1, false}, {"CarNumber2", 1, true}, {"CarNumber3", 0, false}, {"CarNumber4", 2, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.stored >= 0) PlayerPrefs::SetInt(c.name, c.stored);
        auto o = GameObject::Create(c.name);
        o->AddComponent<ShowCar>();
        Frame();
        EXPECT_EQ(o->activeSelf(), c.shown);
        EXPECT_EQ(Log::Lines().back(), std::string(c.name) + " ShowCar");
    }
}

// The bar is still empty about 0.4 s in and filling by about 0.45 s, so the wait ends between the
// two. With a Diviser of 4, one more second gives about 0.25. Three further seconds would bring it
// to about 1, so a value near 0.5 shows that it stopped.
TEST_F(DisplayTest, AStatBarWaitsThenFillsAtOneOverDiviserPerSecondAndStopsJustPastItsFill) {
    auto bar = Bar(0.5f, 4);
    Frame();
    EXPECT_FLOAT_EQ(Fill(bar), 0);
    Seconds(0.38);
    EXPECT_FLOAT_EQ(Fill(bar), 0);
    EXPECT_FALSE(bar->FillEnabled);
    Seconds(0.05);
    EXPECT_TRUE(bar->FillEnabled);
    Seconds(1);
    EXPECT_NEAR(Fill(bar), 0.25f, 0.02f);
    Seconds(3);
    // It stops on the first frame that finds it past its fill: at most one frame's step beyond.
    EXPECT_GT(Fill(bar), 0.5f);
    EXPECT_LE(Fill(bar), 0.5f + 1.0f / 60 / 4 + 1e-5f);
}

// A FillAmt of 1.5 lies above the 1 at which the image's fill stays. Two seconds cover both the
// wait and the one second of filling.
TEST_F(DisplayTest, AFullBarStaysFullAndAnEmptiedOneFillsAgainAtOnce) {
    auto bar = Bar(1.5f, 1);
    Seconds(2);
    EXPECT_FLOAT_EQ(Fill(bar), 1);
    Seconds(1);
    EXPECT_FLOAT_EQ(Fill(bar), 1);

    bar->Statbar->SetFillAmount(0);  // as the shop's reset does
    Frame();
    EXPECT_GT(Fill(bar), 0);
}

// The panel is hidden 0.2 s in, within the wait. The two seconds after it is shown again would be
// enough for a new wait and a full fill, so an empty bar shows that the wait neither resumes nor
// restarts.
TEST_F(DisplayTest, ABarHiddenBeforeItsWaitIsOverStaysEmpty) {
    auto panel = GameObject::Create("Panel");
    auto bar = Bar(1, 1, panel);
    Seconds(0.2);
    panel->SetActive(false);
    Seconds(1);
    panel->SetActive(true);
    Seconds(2);
    EXPECT_FALSE(bar->FillEnabled);
    EXPECT_FLOAT_EQ(Fill(bar), 0);
}

// Half a second is only just past the wait, and the bar is already at 1, beyond its FillAmt of
// 0.5: the first step overshoots the stop.
TEST_F(DisplayTest, ABarWithNoFillingTimeFillsAtOnce) {
    auto bar = Bar(0.5f, 0);
    Seconds(0.5);
    EXPECT_FLOAT_EQ(Fill(bar), 1);
}

// Three frames give 30 degrees, 10 per frame, at both step lengths. A turn scaled by time would
// differ fourfold between them.
TEST_F(DisplayTest, WheelMoverTurnsByFrameWhateverTheFrameRate) {
    for (double step : {1.0 / 30, 1.0 / 120}) {
        SCOPED_TRACE(step);
        auto o = GameObject::Create("Wheel");
        auto wheel = o->AddComponent<WheelMover>();
        wheel->Y = true;
        Frame(step);  // creation; the first turn
        Frames(2, step);
        EXPECT_LT(AngleFrom(o->transform.localRotation(), Vec3::up(), 30), 0.01f);
        Destroy(o);
        Frame();
    }
}

// Sixty frames of 1/60 s make one second, so a speed of 45 gives 45 degrees.
TEST_F(DisplayTest, ObjectRotatorTurnsByTheSecond) {
    auto o = GameObject::Create("Stand");
    o->AddComponent<ObjectRotator>()->RotationSpeedY = 45;
    Frames(60);
    EXPECT_LT(AngleFrom(o->transform.localRotation(), Vec3::up(), 45), 0.05f);
}

// A model dragged through the engine's pointer: a camera at the origin looking along +z, the model 5 ahead.
class RotatorTest : public DisplayTest {
protected:
    void SetUp() override {
        DisplayTest::SetUp();
        auto cam = GameObject::Create("Camera");
        cam->SetTag("MainCamera");
        camera = cam->AddComponent<Camera>();
        auto model = GameObject::Create("Model");
        model->transform.SetLocalPosition({0, 0, 5});
        model->AddComponent<BoxCollider>();
        body = model->AddComponent<Rigidbody>();
        // Without gravity the model stays in front of the camera, where Press aims the pointer.
        body->useGravity = false;
        body->angularDrag = 3;
        rotator = model->AddComponent<Rotator>();
        rotator->RotationSpeed = 40;
        Frame();
    }
    // Projects the model's position to the screen so that the pointer lands on it. The axis values
    // stay set after the call, so later frames keep reporting motion.
    void Press(float mouseX, float mouseY) {
        Vec3 p = camera->WorldToScreenPoint(rotator->transform().position());
        engine->input().SetPointerPosition({p.x, p.y});
        engine->input().QueuePointer(0, true);
        engine->input().SetAxis("Mouse X", mouseX);
        engine->input().SetAxis("Mouse Y", mouseY);
    }
    Ref<Camera> camera;
    Ref<Rigidbody> body;
    Ref<Rotator> rotator;
};

TEST_F(RotatorTest, DraggingTurnsTheModelAboutTheUnlockedAxesAndReleaseStopsTheTorqueAtOnce) {
    Press(2, 1);
    Frames(6);
    EXPECT_TRUE(rotator->dragging);
    Vec3 spin = body->angularVelocity();
    EXPECT_LT(spin.y, -0.1f) << "pointer right turns the model to the left";
    EXPECT_GT(spin.x, 0.1f);

    engine->input().QueuePointer(0, false);  // the axes still report motion in the release frame
    Frame();
    EXPECT_FALSE(rotator->dragging);
    // The axes are still at 2 and 1 during the second that follows, so a spin that falls below
    // half shows that they no longer drive the model.
    const float atRelease = body->angularVelocity().magnitude();
    Seconds(1);
    EXPECT_LT(body->angularVelocity().magnitude(), atRelease * 0.5f) << "the angular drag slows it";
}

// The flag x stops the turn that sideways motion gives, which is about the y axis; upward motion
// still turns the model about x.
TEST_F(RotatorTest, LockedAxesGetNoTorque) {
    rotator->x = true;
    Press(2, 1);
    Frames(6);
    EXPECT_NEAR(body->angularVelocity().y, 0, 1e-4f);
    EXPECT_GT(body->angularVelocity().x, 0.1f);
}

}  // namespace
}  // namespace drev::game::testing
