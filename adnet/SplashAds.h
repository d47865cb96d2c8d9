#pragma once

namespace drev::adnet {

// The second advert network's kit, which the game asks for one thing only: its full-screen splash advert,
// with the kit's own defaults.
class SplashAds {
public:
    static void Show();
};

}  // namespace drev::adnet
