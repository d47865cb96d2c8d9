#include <gtest/gtest.h>

#include <cmath>

#include "game/gameplay/TouchControls.h"
#include "tests/engine/Support.h"

namespace drev::testing {
namespace {

class MovePadTest : public ::testing::Test, public EngineFixture {
protected:
    void SetUp() override { Start(); }
};

// The stick from the knob's offset: nothing in the dead zone, rising from 0 at its edge to 1 at the ring, held
// at 1 beyond it, always in the finger's direction.
TEST_F(MovePadTest, TheStickRisesFromTheDeadZoneToTheRing) {
    auto pad = GameObject::Create("Pad")->AddComponent<game::MovePad>();
    pad->radius = 80;
    pad->deadZone = 0.15f;
    struct Case {
        const char* what;
        float dx, dy;
        Vec2 stick;
    };
    const float half = 1 / std::sqrt(2.0f);
    const Case cases[] = {
        {"at rest", 0, 0, {0, 0}},
        {"on the dead zone's edge", 12, 0, {0, 0}},
        {"halfway between the dead zone and the ring", 0, 46, {0, 0.5f}},
        {"on the ring, to the left", -80, 0, {-1, 0}},
        {"far beyond the ring, forward", 0, 300, {0, 1}},
        {"diagonally beyond the ring", 100, 100, {half, half}},
        {"backward, halfway", 0, -46, {0, -0.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Vec2 s = pad->StickFor(c.dx, c.dy);
        EXPECT_NEAR(s.x, c.stick.x, 1e-4f);
        EXPECT_NEAR(s.y, c.stick.y, 1e-4f);
    }
}

}  // namespace
}  // namespace drev::testing
