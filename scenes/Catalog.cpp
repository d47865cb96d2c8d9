#include "scenes/Catalog.h"

#include "game/ads/AdsInitializer.h"
#include "game/menus/DontDestroyOnLoad.h"
#include "game/menus/KeyPressPaused.h"
#include "game/menus/LevelSelection.h"
#include "game/menus/LoadingScene.h"
#include "game/menus/MainMenuUI.h"
#include "game/menus/PrivacyPolicyController.h"
#include "game/menus/SplashScene.h"
#include "adnet/Advertisements.h"
#include "scenes/GameScenes.h"
#include "scenes/Testbed.h"

namespace drev::scenes {

void AddGameScenes(SceneCatalog& catalog) {
    catalog.Add("Splash", BuildSplash);  // first: the scene the game opens with
    catalog.Add("MainMenu", BuildMainMenu);
    catalog.Add("LevelSelection", BuildLevelSelection);
    catalog.Add("LoadingScene", BuildLoading);
}

void RegisterGameTypes() {
    RegisterTestbedTypes();
    TypeOf<adnet::Advertisements>();
    TypeOf<game::AdsInitializer>();
    TypeOf<game::SplashScene>();
    TypeOf<game::PrivacyPolicyController>();
    TypeOf<game::LoadingScene>();
    TypeOf<game::load>();
    TypeOf<game::DontDestroyOnLoad>();
    TypeOf<game::KeyPressPaused>();
    TypeOf<game::MainMenuUI>();
    TypeOf<game::LevelSelection>();
}

}  // namespace drev::scenes
