#include <gtest/gtest.h>

#include <memory>

#include "app/desktop/Interface.h"
#include "engine/core/Log.h"
#include "game/gameplay/MissionUI.h"
#include "scenes/Catalog.h"
#include "scenes/Testbed.h"

namespace drev::desktop {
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
        engine.reset();  // one engine at a time: each hands the current slot back to the one before it
        engine = std::make_unique<Engine>(std::move(o));
        engine->Boot(scene);
        engine->Frame(1.0 / 60);
        return *engine;
    }
    int Presses() {
        auto* probe = static_cast<scenes::TestbedProbe*>(engine->world().FirstOfType(TypeOf<scenes::TestbedProbe>()));
        return probe ? probe->presses : -1;
    }
    SceneCatalog catalog;
    std::unique_ptr<Engine> engine;
};

TEST_F(InterfaceTest, APointerTapPressesOnlyTheTopmostPressableButtonUnderIt) {
    struct Case {
        const char* what;
        Vec2 down, up;
        int presses;
    };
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
        Start("Testbed");
        Taps taps;
        taps.Down(engine->world(), c.down);
        taps.Up(engine->world(), c.up);
        EXPECT_EQ(Presses(), c.presses);
        EXPECT_EQ(taps.held(), nullptr);
    }
}

TEST_F(InterfaceTest, TheInterfaceTakesPressesOnItsElementsOnly) {
    Start("Testbed");
    Taps taps;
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
    Taps taps;
    taps.Down(engine->world(), {530, 630});
    taps.Up(engine->world(), {530, 630});
    EXPECT_TRUE(toggle->isOn());
}

TEST_F(InterfaceTest, EscapePausesALevelOnlyWhileItsPauseButtonCanBePressedAndTimeRuns) {
    Start("GamePlay");
    for (int i = 0; i < 10; ++i) engine->Frame(1.0 / 60);
    if (auto briefing = FindObjectOfType<game::MissionUI>()) briefing->btnCloseBriefing();  // opens over time 0
    auto pause = engine->world().FindPath("Canvas/pnPause");
    ASSERT_TRUE(pause);
    ASSERT_GT(engine->timeScale(), 0);

    // Time stands still: nothing happens.
    engine->SetTimeScale(0);
    EXPECT_FALSE(PressPauseButton(*engine));
    EXPECT_FALSE(pause->activeSelf());
    engine->SetTimeScale(1);

    // A panel drawn over the pause button keeps it from being pressed.
    auto over = engine->world().FindPath("Canvas/pnBlood");
    over->SetActive(true);
    EXPECT_FALSE(PressPauseButton(*engine));
    over->SetActive(false);

    // The button not interactable.
    auto button = engine->world().FindPath("Canvas/pnGamePlay/btnPause")->GetComponent<Button>();
    button->interactable = false;
    EXPECT_FALSE(PressPauseButton(*engine));
    button->interactable = true;

    EXPECT_TRUE(PressPauseButton(*engine));
    EXPECT_TRUE(pause->activeInHierarchy());
    EXPECT_EQ(engine->timeScale(), 0);
    EXPECT_FALSE(PressPauseButton(*engine)) << "a second Escape over the pause panel";
}

}  // namespace
}  // namespace drev::desktop
