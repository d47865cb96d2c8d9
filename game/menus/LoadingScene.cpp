/*
 * Holds the player on a loading screen for a fixed time, then opens the gameplay scene. The wait
 * and the bar run separately and agree only through their constants: 5 s at 0.2 a second gives a
 * fill of 1.
 */
#include "game/menus/LoadingScene.h"

#include "adnet/Advertisements.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/TypeImpl.h"
#include "engine/ui/UI.h"

namespace drev::game {

void LoadingScene::Describe(TypeBuilder<LoadingScene>& t) { t.op("LateStart", &LoadingScene::LateStart); }

void LoadingScene::Start() {
    adnet::Advertisements::Instance();
    // A level left from its pause menu stopped game time; the wait below runs on it.
    Time::SetTimeScale(1);
    Invoke(&LoadingScene::LateStart, kSeconds);
}

void LoadingScene::LateStart() { SceneManager::LoadScene("GamePlay"); }

void load::Describe(TypeBuilder<load>& t) { t.property("fillAmount", &load::fillAmount, &load::SetFillAmount); }

// Const so that fillAmount can call it, which is why the cached reference and the report flag are
// mutable.
Image* load::image() const {
    if (!image_) image_ = GetComponent<Image>();
    if (!image_ && !reported_) {
        reported_ = true;
        Log::Write("load on " + object().name() + " has no image to fill");
    }
    return image_.get();
}

void load::Update() {
    // Scaling by deltaTime makes the speed independent of frame rate: a frame of 0.1 s adds 0.02.
    if (Image* img = image()) img->SetFillAmount(img->fillAmount() + kPerSecond * Time::deltaTime());
}

float load::fillAmount() const {
    Image* img = image();
    return img ? img->fillAmount() : 0.0f;
}

void load::SetFillAmount(float fill) {
    if (Image* img = image()) img->SetFillAmount(fill);
}

}  // namespace drev::game

DREV_REGISTER_TYPE(drev::game::LoadingScene);
DREV_REGISTER_TYPE(drev::game::load);
