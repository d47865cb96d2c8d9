#include <gtest/gtest.h>

#include "engine/core/TypeImpl.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "tests/engine/Support.h"

namespace drev::testing {
namespace {

// Counts the drags its object hears, and what the frame's update saw of them.
class DragProbe : public Behaviour {
public:
    static constexpr const char* kTypeName = "DragProbe";
    int drags = 0;
    int dragsSeenByUpdate = 0;
    bool destroyOnDrag = false;
    void OnMouseDrag() override {
        ++drags;
        if (destroyOnDrag) Destroy(gameObject());
    }
    void Update() override { dragsSeenByUpdate = drags; }
};

// A camera at the origin looking along +z, a box 5 units ahead and another off to the side.
class PointerDragTest : public ::testing::Test, public EngineFixture {
protected:
    void SetUp() override {
        Start();
        auto cam = GameObject::Create("Camera");
        cam->SetTag("MainCamera");
        camera = cam->AddComponent<Camera>();
        model = Box("Model", {0, 0, 5});
        other = Box("Other", {3, 0, 5});
        Frames(1);
    }
    Ref<DragProbe> Box(const char* name, Vec3 at) {
        auto o = GameObject::Create(name);
        o->transform.SetLocalPosition(at);
        o->AddComponent<BoxCollider>();
        return o->AddComponent<DragProbe>();
    }
    void PressAt(const Ref<DragProbe>& target) {
        Vec3 p = camera->WorldToScreenPoint(target->transform().position());
        engine->input().SetPointerPosition({p.x, p.y});
        engine->input().QueuePointer(0, true);
    }
    Ref<Camera> camera;
    Ref<DragProbe> model, other;
};

TEST_F(PointerDragTest, APressOnAColliderDragsItsObjectEveryHeldFrameBeforeTheUpdates) {
    PressAt(model);
    Frames(1);
    EXPECT_EQ(model->drags, 1);
    EXPECT_EQ(model->dragsSeenByUpdate, 1);
    // The pointer may wander onto the other box: the drag stays with the one pressed.
    Vec3 p = camera->WorldToScreenPoint(other->transform().position());
    engine->input().SetPointerPosition({p.x, p.y});
    Frames(3);
    EXPECT_EQ(model->drags, 4);
    EXPECT_EQ(other->drags, 0);

    engine->input().QueuePointer(0, false);
    Frames(1);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    Frames(2);
    EXPECT_EQ(model->drags, 4);
}

TEST_F(PointerDragTest, APressOnNothingDragsNothingAndNeitherDoesHoldingOntoACollider) {
    engine->input().SetPointerPosition({10, 10});
    engine->input().QueuePointer(0, true);
    Frames(2);
    // Sliding a held pointer onto a collider is not a press on it.
    PressAt(model);
    Frames(2);
    EXPECT_EQ(model->drags, 0);
    EXPECT_EQ(other->drags, 0);
}

TEST_F(PointerDragTest, AnObjectDestroyedByItsDragIsNotDraggedAgain) {
    model->destroyOnDrag = true;
    PressAt(model);
    Frames(3);
    EXPECT_FALSE(model);
}

}  // namespace
}  // namespace drev::testing
