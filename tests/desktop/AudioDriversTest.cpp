#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/window/Sound.h"

namespace drev::window {
namespace {

// Without a sound card, ALSA and sndio only fill standard error with their failure: they are not tried.
TEST(AudioDrivers, OnlyDriversThatCanPlayHereAreTried) {
    const std::vector<std::string> sdl{"pulseaudio", "alsa", "sndio", "pipewire", "dsp", "disk", "dummy"};
    struct Case {
        std::vector<std::string> available;
        bool soundCard;
        std::string tried;
    };
    const Case cases[] = {
        {sdl, true, "pulseaudio,alsa,sndio,pipewire,dsp"},
        {sdl, false, "pulseaudio,pipewire,dsp"},
        {{"alsa", "disk", "dummy"}, false, ""},
        {{"alsa", "dummy"}, true, "alsa"},
        {{}, true, ""},
    };
    for (const Case& c : cases) {
        std::string all;
        for (auto& d : c.available) all += d + " ";
        EXPECT_EQ(AudioDrivers(c.available, c.soundCard), c.tried)
            << all << (c.soundCard ? "with" : "without") << " a card";
    }
}

}  // namespace
}  // namespace drev::window
