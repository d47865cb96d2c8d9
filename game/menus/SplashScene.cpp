/*
 * Start launches a coroutine that waits kSeconds without holding up the frame loop, then loads the
 * menu scene by name.
 */
#include "game/menus/SplashScene.h"

#include "engine/core/Scene.h"
#include "engine/core/TypeImpl.h"

namespace drev::game {

void SplashScene::Describe(TypeBuilder<SplashScene>&) {}

void SplashScene::Start() { StartCoroutine(lateStart()); }

Routine SplashScene::lateStart() {
    co_await WaitForSeconds{kSeconds};
    SceneManager::LoadScene("MainMenu");
}

}  // namespace drev::game

DREV_REGISTER_TYPE(drev::game::SplashScene);
