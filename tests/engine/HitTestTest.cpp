/*
 * Checks which button a press at a point reaches, and that the explanation given for an
 * unreachable one agrees with what real presses do. Each test builds a canvas with one target
 * button, arranges something around it, and then asks WhyUntappable, sends Down and Up through
 * Presses, or calls TapCentre. The last two tests add components that have not started yet, and
 * run one frame between a refused tap and an accepted one.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/TypeImpl.h"
#include "engine/ui/HitTest.h"
#include "engine/ui/UI.h"
#include "tests/engine/Support.h"

namespace drev::testing {
namespace {

// A button on a canvas, and whatever a case puts around it.
struct Screen {
    Ref<GameObject> canvas, target;

    // The default rectangle is as large as the screen, so an element made without one lies over
    // the target wherever the target is.
    Ref<GameObject> Element(const char* name, Ref<GameObject> parent, Rect rect = {0, 0, 1280, 720}) {
        auto o = GameObject::Create(name, parent);
        o->AddComponent<RectTransform>()->rect = rect;
        return o;
    }
    // An element with an image, which is what makes it take presses. An Element alone has nothing
    // drawn on it.
    Ref<GameObject> Sheet(const char* name, Ref<GameObject> parent) {
        auto o = Element(name, parent);
        o->AddComponent<Image>();
        return o;
    }
    Ref<GameObject> CanvasAt(const char* name, int order) {
        auto o = GameObject::Create(name);
        o->AddComponent<Canvas>()->sortingOrder = order;
        return o;
    }
};

class HitTest : public ::testing::Test, public EngineFixture {
protected:
    // Gives each case a new engine and scene, so that what one case disables or puts on top is
    // gone in the next.
    Screen Build() {
        engine.reset();  // one engine at a time: each hands the current slot back to the one before it
        Start();
        Screen s;
        s.canvas = s.CanvasAt("Canvas", 0);
        // Covers x from 100 to 300 and y from 100 to 180, so its centre is (200, 140). The points
        // pressed in the tests below are worked out from this.
        s.target = s.Element("target", s.canvas, {100, 100, 200, 80});
        s.target->AddComponent<Image>();
        s.target->AddComponent<Button>();
        return s;
    }
};

TEST_F(HitTest, AButtonTakesAPressOnlyWhenNothingDrawnOverItTakesItFirst) {
    struct Case {
        const char* what;
        std::function<void(Screen&)> arrange;
        const char* why;  // empty: the press at its centre reaches it
    };
    // The reasons fall into two groups. Some lie with the target, its canvas or a group above it.
    // Others name what covers it, by path. The target's own children do not cover it, and neither
    // does its parent's image, which is drawn beneath. Something on top stops counting when its
    // canvas is disabled, its opacity is 0, or it lets presses through, but a button there that is
    // not interactable still blocks.
    const Case cases[] = {
        {"nothing over it", [](Screen&) {}, ""},
        {"hidden", [](Screen& s) { s.target->SetActive(false); }, "not shown"},
        {"not interactable", [](Screen& s) { s.target->GetComponent<Button>()->interactable = false; },
         "not interactable"},
        {"its button element disabled", [](Screen& s) { s.target->GetComponent<Button>()->SetEnabled(false); },
         "its button element is disabled"},
        {"its canvas disabled", [](Screen& s) { s.canvas->GetComponent<Canvas>()->SetEnabled(false); },
         "not shown (its canvas is disabled)"},
        {"a group above it at opacity 0", [](Screen& s) { s.canvas->AddComponent<CanvasGroup>()->alpha = 0; },
         "at opacity 0"},
        {"a group above it not interactable",
         [](Screen& s) { s.canvas->AddComponent<CanvasGroup>()->interactable = false; },
         "not interactable (its group)"},
        {"a group above it that lets presses through",
         [](Screen& s) { s.canvas->AddComponent<CanvasGroup>()->blocksRaycasts = false; },
         "its group lets presses through"},
        {"no rectangle",
         [](Screen& s) {
             // The case swaps the target for a button without a RectTransform. The first one stays
             // on the canvas and lies under the point pressed below, but the listener is added to
             // the new one, which must count nothing.
             s.target = GameObject::Create("bare", s.canvas);
             s.target->AddComponent<Button>();
         },
         "not on the screen (no rectangle)"},
        {"a later sibling drawn over it", [](Screen& s) { s.Sheet("sheet", s.canvas); }, "under Canvas/sheet"},
        {"its own panel beneath it", [](Screen& s) { s.canvas->AddComponent<Image>(); }, ""},
        {"a caption over it", [](Screen& s) { s.Element("caption", s.target)->AddComponent<Text>(); }, ""},
        {"an icon of its own over it", [](Screen& s) { s.Sheet("icon", s.target); }, ""},
        {"a later canvas of the same order", [](Screen& s) { s.Sheet("sheet", s.CanvasAt("Same", 0)); },
         "under Same/sheet"},
        {"a canvas of a higher order", [](Screen& s) { s.Sheet("sheet", s.CanvasAt("Above", 5)); },
         "under Above/sheet"},
        {"a canvas of a lower order", [](Screen& s) { s.Sheet("sheet", s.CanvasAt("Below", -1)); }, ""},
        {"a disabled canvas above",
         [](Screen& s) {
             // The sheet would cover the target by its order of 5. Disabling its canvas must take
             // away everything on it.
             auto above = s.CanvasAt("Above", 5);
             s.Sheet("sheet", above);
             above->GetComponent<Canvas>()->SetEnabled(false);
         },
         ""},
        {"a sheet above at opacity 0",
         [](Screen& s) { s.Sheet("sheet", s.CanvasAt("Above", 5))->AddComponent<CanvasGroup>()->alpha = 0; }, ""},
        {"a sheet above that lets presses through",
         [](Screen& s) {
             s.Sheet("sheet", s.CanvasAt("Above", 5))->AddComponent<CanvasGroup>()->blocksRaycasts = false;
         },
         ""},
        {"a sheet above that is no raycast target",
         [](Screen& s) { s.Sheet("sheet", s.CanvasAt("Above", 5))->GetComponent<Image>()->raycastTarget = false; }, ""},
        {"a button above that is not interactable",
         [](Screen& s) { s.Sheet("other", s.CanvasAt("Above", 5))->AddComponent<Button>()->interactable = false; },
         "under Above/other"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Screen s = Build();
        c.arrange(s);
        EXPECT_EQ(ui::WhyUntappable(engine->world(), *s.target), c.why);

        // A pointer's press and release at its centre does exactly what the answer says.
        int pressed = 0;
        // Added after arrange, because a case may have replaced the target.
        s.target->GetComponent<Button>()->onClick.AddListener([&] { ++pressed; });
        ui::Presses presses;
        // The target's centre, 100 + 200 / 2 and 100 + 80 / 2. It has to follow if the rectangle
        // in Build changes.
        presses.Down(engine->world(), {200, 140});
        presses.Up(engine->world(), {200, 140});
        EXPECT_EQ(pressed, std::string(c.why).empty() ? 1 : 0);
    }
}

TEST_F(HitTest, ATapIsAPressAndReleaseOnTheSameButton) {
    Screen s = Build();
    // Covers x from 400 to 600 at the same height as the target, so (500, 140) lies on this button
    // and (290, 170) is still on the target.
    auto other = s.Element("other", s.canvas, {400, 100, 200, 80});
    other->AddComponent<Button>();
    int pressed = 0;
    s.target->GetComponent<Button>()->onClick.AddListener([&] { ++pressed; });
    World& world = engine->world();

    ui::Presses presses;
    EXPECT_TRUE(presses.Down(world, {110, 110}));
    EXPECT_EQ(presses.held(), s.target.get());
    EXPECT_TRUE(presses.Up(world, {290, 170})) << "released elsewhere on it";
    EXPECT_FALSE(presses.Down(world, {1000, 600})) << "nothing there: the world gets the press";
    presses.Down(world, {200, 140});
    EXPECT_FALSE(presses.Up(world, {500, 140})) << "released over another button";
    // Three presses, one click: the first was released on the target, the second hit nothing and
    // the third was released on the other button.
    EXPECT_EQ(pressed, 1);

    // A button that cannot act still keeps the press from what lies beneath.
    s.target->GetComponent<Button>()->interactable = false;
    // Down answers true because the press was taken, yet no button is held, so a release could not
    // click anything. With false, the press would go on to the world behind the button.
    EXPECT_TRUE(presses.Down(world, {200, 140}));
    EXPECT_EQ(presses.held(), nullptr);
}

// Tells an early call from a proper one by its amount: Count adds 1 once Start has run and 100
// before that. Describe registers "Count" by name, which is what Bind looks up.
struct Counter final : Behaviour {
    static constexpr const char* kTypeName = "HitTestCounter";
    static void Describe(TypeBuilder<Counter>& t) { t.op("Count", &Counter::Count); }
    void Start() override { started = true; }
    void Count() { count += started ? 1 : 100; }
    bool started = false;
    int count = 0;
};

TEST_F(HitTest, NothingPressesIntoAComponentBeforeItsCreateHasRun) {
    Screen s = Build();
    auto counter = s.target->AddComponent<Counter>();
    s.target->GetComponent<Button>()->onClick.Bind(counter, "Count");
    EXPECT_EQ(ui::WhyUntappable(engine->world(), *s.target),
              "not started: HitTestCounter on Canvas/target has not run its first frame");
    EXPECT_FALSE(ui::TapCentre(engine->world(), *s.target));
    Frames(1);
    EXPECT_TRUE(ui::TapCentre(engine->world(), *s.target));
    // Had the refused tap come through as well, the count would be 100 + 1 = 101.
    EXPECT_EQ(counter->count, 1);
}

// A component that binds the button's listener in its own create: until then the press would reach a button
// that calls nothing, and be lost.
struct LateWiring final : Behaviour {
    static constexpr const char* kTypeName = "HitTestLateWiring";
    static void Describe(TypeBuilder<LateWiring>&) {}
    void Start() override {
        // The listener does not exist until this runs. Before that, the button itself shows no
        // trace of being unfinished.
        GetComponent<Button>()->onClick.AddListener([this] { ++count; });
    }
    int count = 0;
};

// Here no listener points to the component that has not started, so the answer has to come from
// looking at the components on the button's own object.
TEST_F(HitTest, NothingPressesAButtonBeforeEveryCreateOnItsObjectHasRun) {
    Screen s = Build();
    auto wiring = s.target->AddComponent<LateWiring>();
    EXPECT_EQ(ui::WhyUntappable(engine->world(), *s.target),
              "not started: HitTestLateWiring on Canvas/target has not run its first frame");
    EXPECT_FALSE(ui::TapCentre(engine->world(), *s.target));
    Frames(1);
    EXPECT_TRUE(ui::TapCentre(engine->world(), *s.target));
    // One call for two taps: the refused tap was dropped, not kept and delivered once the listener
    // was there.
    EXPECT_EQ(wiring->count, 1);
}

}  // namespace
}  // namespace drev::testing
