#include "game/menus/LoadingScene.h"
#include "scenes/GameScenes.h"
#include "scenes/Layout.h"

namespace drev::scenes {

// Between the menus and a level: a picture and the bar that fills in the five seconds it takes.
void BuildLoading() {
    GameObject::Create("LoadingScene")->AddComponent<game::LoadingScene>();
    auto canvas = CanvasRoot("Canvas", 0);
    Anchored(Picture(canvas, "imgLoading", kFullScreen, "loading"), Anchor::Stretch);
    Label(canvas, "txtLoading", {440, 200, 400, 60}, "Loading...");
    // Low on the screen, above the banner's strip.
    auto bar = Picture(canvas, "LoadingBar", {240, 130, 800, 40}, "loading_bar");
    bar->SetFillAmount(0);
    bar->object().AddComponent<game::load>();
}

}  // namespace drev::scenes
