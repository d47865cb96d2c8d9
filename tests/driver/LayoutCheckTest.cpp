/*
 * Runs the layout check on small scenes built in code and compares its exit status and report text
 * with what each layout should give. A builder function fills a canvas, the fixture's `Check` puts
 * it in a catalog of its own as the scene "Fixture", and `RunLayoutCheck` writes its findings to a
 * string. Status 0 stands for a layout that passes and 1 for one with findings, whose lines give
 * the scene, the state in brackets and the elements involved. Rectangles are x, y, width, height
 * in a 1280 by 720 design with y growing upwards, so a label at y 690 with height 60 ends at 750,
 * past the top. The last test leaves scenes aside and measures the text estimate by itself.
 */
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>

#include "app/driver/LayoutCheck.h"
#include "engine/core/Log.h"
#include "engine/loop/Engine.h"
#include "scenes/Layout.h"

namespace drev::driver {
namespace {

using scenes::ButtonAt;
using scenes::CanvasRoot;
using scenes::Captioned;
using scenes::Element;
using scenes::Label;
using scenes::Picture;

// A menu as a screen is usually made: a full-screen backdrop, a panel of captioned buttons, a corner button
// and a hidden modal dialog that covers the whole screen with its veil.
void CleanMenu() {
    auto canvas = CanvasRoot("Canvas", 0);
    Picture(canvas, "imgBackdrop", scenes::kFullScreen, "")->GetComponent<RectTransform>()->anchor = Anchor::Stretch;
    auto panel = Picture(canvas, "imgPanel", {390, 160, 500, 400}, "panel")->gameObject();
    Label(panel, "txtTitle", {440, 480, 400, 60}, "Menu");
    // The two buttons stay 40 units apart: Quit spans y 240 to 320 and Play 360 to 440, both
    // inside the panel's 160 to 560. Moving either by more than that gap makes the passing fixture
    // overlap.
    Captioned(ButtonAt(panel, "btnPlay", {490, 360, 300, 80}, nullptr, ""), "Play");
    Captioned(ButtonAt(panel, "btnQuit", {490, 240, 300, 80}, nullptr, ""), "Quit");
    auto close = ButtonAt(canvas, "btnClose", {1160, 600, 100, 100}, nullptr, "");
    close->GetComponent<RectTransform>()->anchor = Anchor::TopRight;
    auto dialog = Picture(canvas, "pnDialog", scenes::kFullScreen, "");
    dialog->GetComponent<RectTransform>()->anchor = Anchor::Stretch;
    dialog->color = {0, 0, 0, 0.8f};
    // Yes spans y 300 to 380, across parts of both Play and Quit. That is acceptable because the
    // veil beneath it covers those buttons whole, whereas a partly covered button is a finding.
    Captioned(ButtonAt(dialog->gameObject(), "btnYes", {490, 300, 300, 80}, nullptr, ""), "Yes");
    // Hidden last, so the menu opens without it.
    dialog->gameObject()->SetActive(false);
}

// GoogleTest makes a new fixture for each test, so the constructor's setup runs again before each
// one.
class LayoutCheck : public ::testing::Test {
protected:
    LayoutCheck() {
        Log::SetEcho(false);
        RegisterEngineTypes();
    }
    // The check's report on a catalog of the one scene at a screen of `width` × `height`.
    std::pair<int, std::string> Check(const std::function<void()>& build, int width = 1280, int height = 720,
                                      Insets safe = {}) {
        // The catalog lives for one call, so scenes from earlier cases cannot add lines to this
        // report.
        SceneCatalog catalog;
        catalog.Add("Fixture", build);
        Options options;
        options.screen.width = width;
        options.screen.height = height;
        options.screen.safeArea = safe;
        std::ostringstream out;
        int status = RunLayoutCheck(catalog, options, out);
        return {status, out.str()};
    }
};

TEST_F(LayoutCheck, AWellMadeScreenPassesOnEveryShapeOfScreen) {
    // The width to height ratios run from 1.33 (1024x768) through 1.78 and 2 to about 2.17
    // (2340x1080), so anchored elements are tried on screens both narrower and wider than the
    // design.
    for (auto [w, h] : {std::pair{1280, 720}, {2340, 1080}, {1024, 768}, {2560, 1280}}) {
        auto [status, out] = Check(CleanMenu, w, h, {60, 0, 60, 30});
        EXPECT_EQ(status, 0) << w << "x" << h << ":\n" << out;
        EXPECT_NE(out.find("nothing overlaps"), std::string::npos) << out;
    }
}

TEST_F(LayoutCheck, EachFaultIsNamedWithItsSceneStateAndElements) {
    struct Case {
        const char* what;
        std::function<void(Ref<GameObject> canvas)> add;
        // An empty string marks a case that must pass instead of naming a finding.
        const char* line;  // a part of the line that names it
    };
    const Case cases[] = {
        {"a sheet over half a button",
         [](Ref<GameObject> c) {
             ButtonAt(c, "btnPlay", {100, 300, 200, 80}, nullptr, "");
             // The sheet starts at x 250 and the button ends at 300, so 50 of its 200 units are
             // covered.
             Picture(c, "imgBadge", {250, 300, 200, 80}, "");
         },
         "Fixture [as it opens]: Canvas/btnPlay / Canvas/imgBadge: the button is partly under"},
        {"a caption too long for its box",
         [](Ref<GameObject> c) {
             Label(c, "txtLong", {100, 300, 120, 40}, "Unbelievably long words");
         },
         "Canvas/txtLong / its box: the text"},
        {"two labels on each other",
         [](Ref<GameObject> c) {
             Label(c, "txtA", {100, 300, 300, 40}, "Coins");
             Label(c, "txtB", {120, 310, 300, 40}, "Score");
         },
         "Canvas/txtA / Canvas/txtB: the two texts overlap"},
        {"a button designed off the screen",
         [](Ref<GameObject> c) {
             // Spans x 1250 to 1350, 70 units past the design's right edge at 1280.
             ButtonAt(c, "btnAway", {1250, 300, 100, 80}, nullptr, "");
         },
         "Canvas/btnAway / the safe area"},
        {"a counter pinned top right beneath the banner, and a canvas drawn over the banner",
         [](Ref<GameObject> c) {
             c->GetComponent<Canvas>()->sortingOrder = 0;
             auto pinned = Label(c, "txtCount", {1000, 680, 200, 40}, "12");
             pinned->GetComponent<RectTransform>()->anchor = Anchor::TopRight;
             // A second canvas above the banner's that draws into the strip: it reserves nothing for it.
             auto top = CanvasRoot("Overlay", 200);
             Label(top, "txtOver", {500, 680, 280, 40}, "Over");
         },
         ""},
        {"a hidden dialog that leaves the menu's button pressable beside it",
         [](Ref<GameObject> c) {
             ButtonAt(c, "btnMenu", {100, 300, 300, 80}, nullptr, "");
             auto dialog = Picture(c, "pnAsk", {300, 200, 600, 300}, "panel")->gameObject();
             // The panel starts at x 300 while the button runs from 100 to 400, so a third of the
             // button is covered once the panel shows. No button here opens it, hence the state
             // "shown by hand" in the expected line.
             dialog->SetActive(false);
         },
         "Fixture [Canvas/pnAsk shown by hand]: Canvas/btnMenu / Canvas/pnAsk: the button is partly under"},
        {"a button that opens a dialog the same way",
         [](Ref<GameObject> c) {
             ButtonAt(c, "btnMenu", {100, 300, 300, 80}, nullptr, "");
             auto dialog = Picture(c, "pnAsk", {300, 200, 600, 300}, "panel")->gameObject();
             dialog->SetActive(false);
             Ref<GameObject> shown = dialog;
             // This button lies above the panel, from y 600 where the panel ends at 500, so the
             // expected finding concerns btnMenu alone. The listener holds its own copy of the
             // reference and tests it before use, since it runs after the builder has returned.
             ButtonAt(c, "btnAsk", {900, 600, 200, 80}, nullptr, "")->onClick.AddListener([shown] {
                 if (shown) shown->SetActive(true);
             });
         },
         "Fixture [after Canvas/btnAsk: Canvas/pnAsk]: Canvas/btnMenu / Canvas/pnAsk: the button is partly under"},
    };
    for (const Case& c : cases) {
        // Capturing the case by reference is sound because `Check` finishes before the loop moves
        // on.
        auto [status, out] = Check([&c] { c.add(CanvasRoot("Canvas", 0)); });
        // Without this branch an empty string would be found in any report, and the search below
        // would prove nothing.
        if (std::string(c.line).empty()) {
            // A canvas above the banner draws over it: nothing of it is under the banner.
            EXPECT_EQ(status, 0) << c.what << ":\n" << out;
            continue;
        }
        EXPECT_EQ(status, 1) << c.what;
        EXPECT_NE(out.find(c.line), std::string::npos) << c.what << ":\n" << out;
    }
}

TEST_F(LayoutCheck, WhatReachesPastItsCanvasIsUnderTheBannerWhileOneShows) {
    // Designed past the top of the screen: off it with no banner, under the banner's strip with one there.
    auto [status, out] = Check([] {
        auto top = Label(CanvasRoot("Canvas", 0), "txtTop", {540, 690, 200, 60}, "Top");
        top->GetComponent<RectTransform>()->anchor = Anchor::Top;
    });
    EXPECT_EQ(status, 1);
    EXPECT_NE(out.find("Fixture [as it opens]: Canvas/txtTop / the safe area"), std::string::npos) << out;
    EXPECT_NE(out.find("Fixture [as it opens, banner at the top]: Canvas/txtTop / the banner's strip: lies under"),
              std::string::npos)
        << out;
    // The label sits at the top, so a banner at the bottom must not be blamed for it.
    EXPECT_EQ(out.find("banner at the bottom]: Canvas/txtTop / the banner's strip"), std::string::npos) << out;
}

TEST(EstimatedTextSize, WrapsAtSpacesAsTheRendererDoesAndSaysWhenAWordCannotFit) {
    struct Case {
        const char* text;
        float box;
        int lines;
        bool wordTooLong;
    };
    const Case cases[] = {
        {"Play", 300, 1, false},     {"Play the game now", 120, 2, false}, {"Play the game now", 60, 4, false},
        {"one\ntwo", 300, 2, false}, {"Unbelievable", 60, 1, true},
    };
    for (const Case& c : cases) {
        const TextSize size = EstimatedTextSize(c.text, 20, c.box);
        // Height is 1.17 times the font size per line: at size 20 one line is 23.4 and two are
        // 46.8. "Play the game now" takes two lines in a box of 120 but four, one word each, in
        // 60.
        EXPECT_FLOAT_EQ(size.height, 1.17f * 20 * static_cast<float>(c.lines)) << c.text;
        EXPECT_EQ(size.wordTooLong, c.wordTooLong) << c.text;
        // A word that cannot be broken may be wider than its box, so the width bound holds only
        // for text that fits.
        if (!c.wordTooLong) {
            EXPECT_LE(size.width, c.box) << c.text;
        }
    }
}

}  // namespace
}  // namespace drev::driver
