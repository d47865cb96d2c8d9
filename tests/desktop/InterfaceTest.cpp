/*
 * Checks how a pointer's press travels from the window to the interface and to the world behind
 * it. Each case boots a new engine on a scene and runs one frame before it sends any input. The
 * Testbed cases call Down and Up on ui::Presses directly, then read a probe's counter, the held
 * button or a toggle. The last test enters further out: SDL events go through InputMapper, whose
 * sink passes presses on to ui::Presses, and the result is read from a rigid body's spin.
 */
#include <gtest/gtest.h>

#include <memory>

#include "app/window/InputMap.h"
#include "engine/core/Log.h"
#include "engine/loop/Engine.h"
#include "engine/physics/Physics.h"
#include "engine/ui/HitTest.h"
#include "game/gameplay/MissionUI.h"
#include "scenes/Catalog.h"
#include "scenes/Testbed.h"

namespace drev::window {
namespace {

class InterfaceTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        scenes::AddGameScenes(catalog);
        scenes::AddTestbedScenes(catalog);
        RegisterEngineTypes();
        scenes::RegisterGameTypes();
    }
    Engine& Start(const char* scene) {
        EngineOptions o;
        o.scenes = &catalog;
        // Assigning the new engine without this reset would construct it while the old one was
        // still alive. References into the earlier world end here.
        engine.reset();  // one engine at a time: each hands the current slot back to the one before it
        engine = std::make_unique<Engine>(std::move(o));
        engine->Boot(scene);
        engine->Frame(1.0 / 60);
        return *engine;
    }
    // Gives -1 when the scene has no probe, so a missing probe also fails the cases that expect 0
    // presses.
    int Presses() {
        auto* probe = static_cast<scenes::TestbedProbe*>(engine->world().FirstOfType(TypeOf<scenes::TestbedProbe>()));
        return probe ? probe->presses : -1;
    }
    // Declared before the engine and so destroyed after it: the engine's options hold this
    // catalog's address.
    SceneCatalog catalog;
    std::unique_ptr<Engine> engine;
};

TEST_F(InterfaceTest, APointerTapPressesOnlyTheTopmostPressableButtonUnderIt) {
    struct Case {
        const char* what;
        Vec2 down, up;
        int presses;
    };
    // A press counts when it is let go, and both ends must lie on the same button: (60, 50) to
    // (230, 110) gives 1, while (140, 80) to (140, 700) leaves the button and gives 0.
    const Case cases[] = {
        {"a plain button", {140, 80}, {140, 80}, 1},
        {"released elsewhere on the same button", {60, 50}, {230, 110}, 1},
        {"released off the button", {140, 80}, {140, 700}, 0},
        {"a button that is not interactable", {400, 80}, {400, 80}, 0},
        {"a disabled button element", {400, 180}, {400, 180}, 0},
        {"a button at opacity 0", {400, 280}, {400, 280}, 0},
        {"a button under another canvas's panel", {700, 80}, {700, 80}, 0},
        {"a hidden button", {140, 180}, {140, 180}, 0},
        {"empty screen", {1200, 300}, {1200, 300}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new engine for each case keeps one case's presses out of the next one's count.
        Start("Testbed");
        ui::Presses taps;
        taps.Down(engine->world(), c.down);
        taps.Up(engine->world(), c.up);
        EXPECT_EQ(Presses(), c.presses);
        // Up lets go of the held button even when the release missed it and nothing was pressed.
        EXPECT_EQ(taps.held(), nullptr);
    }
}

// Down's result and held() answer different questions: whether the interface took the press, and
// which button will get it. A button gives true and itself, a bare panel true and null, empty
// screen false.
TEST_F(InterfaceTest, TheInterfaceTakesPressesOnItsElementsOnly) {
    Start("Testbed");
    ui::Presses taps;
    EXPECT_TRUE(taps.Down(engine->world(), {140, 80}));
    EXPECT_EQ(taps.held(), engine->world().FindPath("Canvas/btnCount").get());
    taps.Up(engine->world(), {140, 80});
    EXPECT_TRUE(taps.Down(engine->world(), {700, 80})) << "the covering panel takes it";
    EXPECT_EQ(taps.held(), nullptr);
    taps.Up(engine->world(), {700, 80});
    EXPECT_FALSE(taps.Down(engine->world(), {1200, 300}));
}

TEST_F(InterfaceTest, ATapFlipsAToggle) {
    Start("Testbed");
    auto toggle = engine->world().FindPath("Canvas/tglOption")->GetComponent<Toggle>();
    ui::Presses taps;
    taps.Down(engine->world(), {530, 630});
    taps.Up(engine->world(), {530, 630});
    // No frame runs between the tap and this check, so the toggle must have flipped by the time Up
    // returns.
    EXPECT_TRUE(toggle->isOn());
}

// The window's whole chain for the shop's turning models: SDL mouse events through the input mapping and
// the interface's taps to the engine's pointer drag and the model's rigid body.
TEST_F(InterfaceTest, DraggingAShopModelWithTheMouseTurnsItAndPointingAloneDoesNot) {
    // PointerDown returns the interface's own answer on whether it took the press. The world has
    // to be set before the first event, since both pointer calls dereference it.
    struct Sink final : InputSink {
        World* world = nullptr;
        ui::Presses taps;
        bool PointerDown(Vec2 p) override { return taps.Down(*world, p); }
        void PointerUp(Vec2 p) override { taps.Up(*world, p); }
        void Focus(bool) override {}
        void ToggleLook() override {}
        void Quit() override {}
    };
    // Both passes send the same motion and differ only in the button, so any spin can be put down
    // to the drag.
    for (bool held : {true, false}) {
        SCOPED_TRACE(held ? "dragged" : "only pointed at");
        Start("CarShop");
        auto model = engine->world().FindPath("Showroom/Gun1");
        ASSERT_TRUE(model && model->activeInHierarchy());
        auto body = model->GetComponent<Rigidbody>();
        ASSERT_TRUE(body);
        // The point's y runs up from the bottom edge and SDL's runs down from the top, so it is
        // flipped below: 300 becomes 720 - 300 = 420.
        const Vec3 screen = Camera::main()->WorldToScreenPoint(model->transform.position());
        ASSERT_GT(screen.z, 0);
        // The window's pixels: origin top left, the same size as the reference screen.
        int x = static_cast<int>(screen.x), y = static_cast<int>(720 - screen.y);
        Sink sink;
        sink.world = &engine->world();
        InputMapper mapper;
        auto send = [&](SDL_Event e) { mapper.Handle(e, engine->input(), sink); };
        SDL_Event e{};
        if (held) {
            e.type = SDL_MOUSEBUTTONDOWN;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x, e.button.y = y;
            send(e);
        }
        // Ten steps of 16 pixels carry the pointer 160 to the right, one event to a frame, and the
        // release then comes at the last x.
        for (int i = 0; i < 10; ++i) {
            // SDL_Event is a union, so the button's fields are cleared before the motion's are
            // filled in; yrel stays 0.
            e = {};
            e.type = SDL_MOUSEMOTION;
            x += 16;
            e.motion.x = x, e.motion.y = y, e.motion.xrel = 16;
            send(e);
            mapper.BeginFrame(engine->input());
            engine->Frame(1.0 / 60);
        }
        if (held) {
            e = {};
            e.type = SDL_MOUSEBUTTONUP;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x, e.button.y = y;
            send(e);
        }
        // One more frame runs after the release, so the spin measured is what the model keeps once
        // let go.
        mapper.BeginFrame(engine->input());
        engine->Frame(1.0 / 60);
        const float spin = body->angularVelocity().magnitude();
        if (held) EXPECT_GT(spin, 0.1f) << "the dragged model turns";
        else EXPECT_EQ(spin, 0) << "moving the pointer over it turns nothing";
    }
}

}  // namespace
}  // namespace drev::window
