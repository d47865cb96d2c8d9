/*
 * Checks how rectangles designed for 1280 x 720 are placed on screens of other shapes, with safe
 * areas and with a banner. The tests write size, insets and banner straight into the world's
 * Screen, then compare ui::Placed and ui::LayoutArea with positions worked out by hand. One scale,
 * the smaller of the two ratios between the safe area and the design, applies to both axes, and
 * anchors decide which edge a distance is kept from. The last test ties this to input, as presses
 * must use the placed rectangles.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/ui/HitTest.h"
#include "engine/ui/Layout.h"
#include "tests/engine/Support.h"

namespace drev::testing {
namespace {

// The screens a phone or a desktop window gives, one per shape.
struct Shape {
    const char* name;
    int width, height;
    Insets safe;
};
// The shapes make different sides the limit: 1024 x 768 is held by its width at a scale of 0.8,
// and 2560 x 1280 by its height at about 1.78.
constexpr Shape kShapes[] = {
    {"4:3", 1024, 768, {}},
    {"16:9", 1280, 720, {}},
    {"2:1", 2560, 1280, {}},
    {"19.5:9 with a cut-out", 2340, 1080, {90, 0, 60, 30}},
};

// Rectangles start at the bottom left with y upwards, so the left and bottom insets give the
// origin, and all four reduce the size.
Rect SafeRect(const Screen& s) {
    return {s.safeArea.left, s.safeArea.bottom, static_cast<float>(s.width) - s.safeArea.left - s.safeArea.right,
            static_cast<float>(s.height) - s.safeArea.top - s.safeArea.bottom};
}

// Touching edges count as inside, and 0.01 of a pixel is allowed for rounding. Asked both ways
// round, it tells whether two rectangles are equal within that margin.
bool Inside(const Rect& a, const Rect& b) {
    constexpr float e = 0.01f;
    return a.x >= b.x - e && a.y >= b.y - e && a.x + a.width <= b.x + b.width + e &&
           a.y + a.height <= b.y + b.height + e;
}

class Layout : public ::testing::Test, public EngineFixture {
protected:
    void SetUp() override { Start(); }
    // The rectangle is in design pixels of the whole canvas, even for a child, and is not relative
    // to the parent.
    Ref<GameObject> Element(const char* name, Ref<GameObject> parent, Rect rect, Anchor anchor = Anchor::Centre) {
        auto o = GameObject::Create(name, parent);
        auto rt = o->AddComponent<RectTransform>();
        rt->rect = rect;
        rt->anchor = anchor;
        return o;
    }
    Ref<GameObject> CanvasRoot(int order) {
        auto o = Element("Canvas", nullptr, {0, 0, 1280, 720}, Anchor::Stretch);
        o->AddComponent<Canvas>()->sortingOrder = order;
        return o;
    }
};

TEST_F(Layout, OneScaleKeepsCornersInCornersCentresCentredAndSquaresSquare) {
    auto canvas = CanvasRoot(0);
    // 20 design pixels in from each corner, a centred panel with a centred child, a square picture in it.
    auto topRight = Element("topRight", canvas, {1160, 600, 100, 100}, Anchor::TopRight);
    auto bottomLeft = Element("bottomLeft", canvas, {20, 20, 100, 100}, Anchor::BottomLeft);
    auto top = Element("top", canvas, {540, 640, 200, 60}, Anchor::Top);
    auto panel = Element("panel", canvas, {340, 160, 600, 400});
    // Centred in the panel: 590 + 50 is 640, and so is the panel's 340 + 300.
    auto picture = Element("picture", panel, {590, 310, 100, 100});
    // Its right edge is at 920 and the panel's at 940, which gives the 20 pixels expected below.
    auto corner = Element("corner", panel, {860, 480, 60, 60}, Anchor::TopRight);
    auto backdrop = Element("backdrop", canvas, {0, 0, 1280, 720}, Anchor::Stretch);
    for (const Shape& shape : kShapes) {
        SCOPED_TRACE(shape.name);
        Screen& screen = engine->world().screen();
        // This writes through the reference into the world. The last pair of braces leaves the
        // banner out, so the area is the safe area alone.
        screen = {shape.width, shape.height, shape.safe, {}};
        const Rect safe = SafeRect(screen);
        // Worked out here on its own, so that a mistake in the layout's scale cannot hide in the
        // expected values.
        const float k = std::min(safe.width / 1280, safe.height / 720);
        EXPECT_FLOAT_EQ(ui::ScaleOf(*picture, screen), k);

        const Rect tr = ui::Placed(*topRight, screen);
        // By design the right edge is 1280 - 1160 - 100 = 20 pixels in. That distance must scale
        // by k and count from the safe area, not from the screen's edge.
        EXPECT_NEAR(tr.x + tr.width, safe.x + safe.width - 20 * k, 0.01f);
        EXPECT_NEAR(tr.y + tr.height, safe.y + safe.height - 20 * k, 0.01f);
        const Rect bl = ui::Placed(*bottomLeft, screen);
        EXPECT_NEAR(bl.x, safe.x + 20 * k, 0.01f);
        EXPECT_NEAR(bl.y, safe.y + 20 * k, 0.01f);
        const Rect t = ui::Placed(*top, screen);
        EXPECT_NEAR(t.center().x, safe.x + safe.width / 2, 0.01f);
        EXPECT_NEAR(t.y + t.height, safe.y + safe.height - 20 * k, 0.01f);

        const Rect p = ui::Placed(*panel, screen);
        EXPECT_NEAR(p.center().x, safe.x + safe.width / 2, 0.01f);
        EXPECT_NEAR(p.center().y, safe.y + safe.height / 2, 0.01f);
        const Rect pic = ui::Placed(*picture, screen);
        EXPECT_FLOAT_EQ(pic.width, pic.height);
        EXPECT_NEAR(pic.center().x, p.center().x, 0.01f);
        // A corner of the panel is the panel's corner, not the screen's.
        const Rect c = ui::Placed(*corner, screen);
        EXPECT_NEAR(c.x + c.width, p.x + p.width - 20 * k, 0.01f);

        const Rect b = ui::Placed(*backdrop, screen);
        // A stretched element fills the safe area exactly, even where its shape is not 16:9.
        EXPECT_TRUE(Inside(b, safe) && Inside(safe, b));
        for (const auto& o : {topRight, bottomLeft, top, panel, picture, corner, backdrop})
            EXPECT_TRUE(Inside(ui::Placed(*o, screen), safe)) << o->path();
    }
}

TEST_F(Layout, CanvasesBeneathTheBannerLayOutInWhatItLeaves) {
    auto beneath = CanvasRoot(0);
    auto counter = Element("counter", beneath, {1080, 660, 180, 40}, Anchor::TopRight);
    auto footer = Element("footer", beneath, {540, 10, 200, 40}, Anchor::Bottom);
    // The banner below has order 100, so a canvas at 200 lies over it and one at 0 lies beneath.
    auto above = CanvasRoot(200);
    auto over = Element("over", above, {1080, 660, 180, 40}, Anchor::TopRight);
    struct Case {
        const char* what;
        ScreenEdge edge;
    };
    for (const Case& c : {Case{"a banner at the top", ScreenEdge::Top}, Case{"at the bottom", ScreenEdge::Bottom}}) {
        for (const Shape& shape : kShapes) {
            SCOPED_TRACE(std::string(c.what) + " on " + shape.name);
            Screen& screen = engine->world().screen();
            screen = {shape.width, shape.height, shape.safe, {true, c.edge, 135, 100}};
            const Rect safe = SafeRect(screen);
            // With y upwards, a banner at the top begins 135 below the upper end of the safe area,
            // and one at the bottom begins at its lower end.
            const Rect strip{safe.x, c.edge == ScreenEdge::Top ? safe.y + safe.height - 135 : safe.y, safe.width, 135};
            const Rect left = ui::LayoutArea(screen, 0);
            // The banner's 135 are screen pixels, taken off once and not scaled.
            EXPECT_FLOAT_EQ(left.height, safe.height - 135);
            for (const auto& o : {counter, footer}) {
                const Rect r = ui::Placed(*o, screen);
                EXPECT_TRUE(Inside(r, left)) << o->path();
                // Clear of the strip means wholly above it or wholly below it, which serves both
                // banner edges.
                EXPECT_TRUE(r.y >= strip.y + strip.height - 0.01f || r.y + r.height <= strip.y + 0.01f) << o->path();
            }
            // A canvas over the banner's keeps the whole safe area.
            EXPECT_EQ(ui::LayoutArea(screen, 200), safe);
            // An order equal to the banner's already gets the whole area; only lower orders give
            // way.
            EXPECT_EQ(ui::LayoutArea(screen, 100), safe);
            const Rect o = ui::Placed(*over, screen);
            // The scale comes from the whole safe area here. Taking it from the area that the
            // banner leaves would make this canvas too small.
            EXPECT_NEAR(o.y + o.height, safe.y + safe.height - 20 * ui::LayoutScale(safe), 0.01f);
        }
    }
}

TEST_F(Layout, PressesFindElementsWhereTheyArePlaced) {
    auto canvas = CanvasRoot(0);
    auto close = Element("btnClose", canvas, {1160, 600, 100, 100}, Anchor::TopRight);
    close->AddComponent<Image>();
    auto button = close->AddComponent<Button>();
    int presses = 0;
    button->onClick.AddListener([&presses] { ++presses; });
    Frames(1);
    Screen& screen = engine->world().screen();
    // The screen grows after the button was made and a frame has run, so a placement kept from
    // before would be caught.
    screen.width = 2340;
    screen.height = 1080;
    // Where the design put it at 1280 × 720 is no longer the button; its placed centre is.
    EXPECT_NE(ui::ElementAt(engine->world(), {1210, 650}), close);
    const Vec2 at = ui::Placed(*close, screen).center();
    // The centre is 1280 - 1210 = 70 design pixels from the right edge, and the scale is 1.5, so
    // it comes to 2340 - 105 = 2235.
    EXPECT_NEAR(at.x, 2340 - 70 * 1.5f, 0.01f);
    EXPECT_EQ(ui::ElementAt(engine->world(), at), close);
    EXPECT_EQ(ui::WhyUntappable(engine->world(), *close), "");
    EXPECT_TRUE(ui::TapCentre(engine->world(), *close));
    EXPECT_EQ(presses, 1);
}

}  // namespace
}  // namespace drev::testing
