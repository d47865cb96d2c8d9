/*
 * Ties scene names to the functions that build them, and makes the component types known to the
 * engine by name. The two functions share no state. A new scene needs an entry in the first, and a
 * new component its header above and a line in the second.
 */
#include "scenes/Catalog.h"

#include "adnet/Advertisements.h"
#include "game/ads/AdManagerTesting.h"
#include "game/ads/AdsInitializer.h"
#include "game/ads/Share.h"
#include "game/gameplay/AmmoDisplay.h"
#include "game/gameplay/AutoFire.h"
#include "game/gameplay/AutoPause.h"
#include "game/gameplay/BombCharge.h"
#include "game/gameplay/CombatHud.h"
#include "game/gameplay/ControlFeedback.h"
#include "game/gameplay/ControlWords.h"
#include "game/gameplay/Enemies.h"
#include "game/gameplay/EntrySound.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/HitMarks.h"
#include "game/gameplay/KitBridge.h"
#include "game/gameplay/LevelClock.h"
#include "game/gameplay/LevelManager.h"
#include "game/gameplay/LevelStats.h"
#include "game/gameplay/MissionAI.h"
#include "game/gameplay/MissionUI.h"
#include "game/gameplay/Objective.h"
#include "game/gameplay/Score.h"
#include "game/gameplay/TouchControls.h"
#include "game/gameplay/Tutorial.h"
#include "game/gameplay/TutorialControls.h"
#include "game/gameplay/Waves.h"
#include "game/loadout/CarSelection.h"
#include "game/loadout/GunLoader.h"
#include "game/loadout/InLevel.h"
#include "game/loadout/ShopDisplay.h"
#include "game/menus/AutoType.h"
#include "game/menus/DontDestroyOnLoad.h"
#include "game/menus/KeyPressPaused.h"
#include "game/menus/LevelSelection.h"
#include "game/menus/LoadingScene.h"
#include "game/menus/MainMenuUI.h"
#include "game/menus/PrivacyPolicyController.h"
#include "game/menus/Settings.h"
#include "game/menus/ShowCoins.h"
#include "game/menus/SplashScene.h"
#include "game/promo/CrossPromo.h"
#include "game/promo/PromoBanner.h"
#include "kit/Kit.h"
#include "scenes/GamePlay.h"
#include "scenes/GameScenes.h"
#include "scenes/Testbed.h"

namespace drev::scenes {

// Hands over the builders themselves without calling them, so no object is created here. The
// strings are the names the scenes are loaded by, so renaming one means changing the places that
// load it too.
void AddGameScenes(SceneCatalog& catalog) {
    catalog.Add("Splash", BuildSplash);  // first: the scene the game opens with
    catalog.Add("MainMenu", BuildMainMenu);
    catalog.Add("CarShop", BuildCarShop);
    catalog.Add("LevelSelection", BuildLevelSelection);
    catalog.Add("LoadingScene", BuildLoading);
    // Takes the catalog itself and not a name and a builder, so what is added is settled in that
    // function.
    AddGamePlayScene(catalog);
    catalog.Add("AdTest", BuildAdTest);  // the advert test panel: players never reach it
}

// TypeOf is called here for its effect alone and the result is dropped. A component left off the
// list could not be named by a scenario until something else had used its type.
void RegisterGameTypes() {
    RegisterTestbedTypes();
    TypeOf<game::CrossPromo>();
    TypeOf<game::PromoBanner>();
    TypeOf<game::PromoIcon>();
    // The kit's components are registered by the kit's own function, which keeps their list out of
    // this one.
    kit::RegisterKitTypes();
    TypeOf<adnet::Advertisements>();
    TypeOf<game::AdsInitializer>();
    // BuildAdTest puts this component in its panel scene, which the game's screens do not lead to,
    // so ordinary play would not bring the type into use.
    TypeOf<game::adManagerTesting>();
    TypeOf<game::share>();
    TypeOf<game::SplashScene>();
    TypeOf<game::PrivacyPolicyController>();
    TypeOf<game::LoadingScene>();
    TypeOf<game::load>();
    TypeOf<game::DontDestroyOnLoad>();
    TypeOf<game::KeyPressPaused>();
    TypeOf<game::MainMenuUI>();
    TypeOf<game::SettingsMenu>();
    TypeOf<game::LevelSelection>();
    TypeOf<game::LevelManager>();
    TypeOf<game::GameManager>();
    TypeOf<game::AutoPause>();
    TypeOf<game::MissionAI>();
    TypeOf<game::EnemySpawner>();
    TypeOf<game::EnemyLeft>();
    TypeOf<game::Score>();
    TypeOf<game::AmmoDisplay>();
    TypeOf<game::KitBridge>();
    TypeOf<game::HitMarks>();
    TypeOf<game::CombatHud>();
    TypeOf<game::LevelClock>();
    TypeOf<game::LevelStats>();
    TypeOf<game::ControlWords>();
    TypeOf<game::Objective>();
    TypeOf<game::BombCharge>();
    TypeOf<game::MissionUI>();
    TypeOf<game::Tutorial>();
    TypeOf<game::TutorialControls>();
    TypeOf<game::AutoType>();
    TypeOf<game::entrysound>();
    TypeOf<game::showcoins>();
    TypeOf<game::CarSelection>();
    // This and the four types after it are display parts that the gun shop's builder attaches to
    // its panels, models and stand.
    TypeOf<game::ShowCar>();
    TypeOf<game::StatsFilling>();
    TypeOf<game::WheelMover>();
    TypeOf<game::Rotator>();
    TypeOf<game::ObjectRotator>();
    TypeOf<game::GunLoader>();
    TypeOf<game::NewGunPickScript>();
    TypeOf<game::NewPickupsScript>();
    TypeOf<game::MoveCharacter>();
    TypeOf<game::GateSensor>();
    TypeOf<game::PlayerFollower>();
    // Among the environments only the harbour adds this one, for its swell. With the line in place
    // a scenario can name the type before a harbour has been built.
    TypeOf<game::Waves>();
    TypeOf<game::AutoFire>();
    TypeOf<game::MovePad>();
    TypeOf<game::LookPad>();
    TypeOf<game::ControlFeedback>();
    TypeOf<game::Ponit>();
}

}  // namespace drev::scenes
