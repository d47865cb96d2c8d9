#include "game/ads/AdsInitializer.h"
#include "game/menus/DontDestroyOnLoad.h"
#include "game/menus/KeyPressPaused.h"
#include "game/menus/SplashScene.h"
#include "scenes/GameScenes.h"
#include "scenes/Layout.h"

namespace drev::scenes {

// The first scene: the game's picture for three seconds, adverts initialised, and the object that stays
// for the whole run with the time-scale keys.
void BuildSplash() {
    GameObject::Create("SplashScene")->AddComponent<game::SplashScene>();
    GameObject::Create("AdsStartup")->AddComponent<game::AdsInitializer>();
    auto keep = GameObject::Create("KeepAlive");
    keep->AddComponent<game::DontDestroyOnLoad>();
    keep->AddComponent<game::KeyPressPaused>();

    auto canvas = CanvasRoot("Canvas", 0);
    Anchored(Picture(canvas, "imgSplash", kFullScreen, "splash"), Anchor::Stretch);
    // The game's name on its plate, as the main menu shows it.
    Picture(canvas, "imgLogo", {365, 290, 550, 140}, "logo");
}

}  // namespace drev::scenes
