/*
 * Checks the hints and window flags that set the game's window up on a phone, and the flags that
 * differ elsewhere.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>

#include "app/window/Phone.h"

namespace drev::window {
namespace {

TEST(Phone, TheWindowIsLandscapeFullScreenAndBackReachesTheGame) {
    // Both start out failing, so a hint absent from the table fails the test.
    std::string orientations;
    bool trapsBack = false;
    for (const Hint& h : kPhoneHints) {
        // Wrapping the name in a string_view compares the text; two plain char pointers would
        // compare addresses.
        if (std::string_view(h.name) == SDL_HINT_ORIENTATIONS) orientations = h.value;
        if (std::string_view(h.name) == SDL_HINT_ANDROID_TRAP_BACK_BUTTON) trapsBack = std::string_view(h.value) == "1";
    }
    EXPECT_EQ(orientations, "LandscapeLeft LandscapeRight") << "never portrait, either way up";
    EXPECT_TRUE(trapsBack);
    EXPECT_TRUE(WindowFlags(true) & SDL_WINDOW_FULLSCREEN);
    EXPECT_FALSE(WindowFlags(true) & SDL_WINDOW_RESIZABLE) << "a resizable window would follow the phone round";
    EXPECT_TRUE(WindowFlags(false) & SDL_WINDOW_RESIZABLE);
    for (bool phone : {true, false}) EXPECT_TRUE(WindowFlags(phone) & SDL_WINDOW_OPENGL);
}

}  // namespace
}  // namespace drev::window
