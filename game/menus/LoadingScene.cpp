#include "game/menus/LoadingScene.h"

#include "adnet/Advertisements.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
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

void load::Awake() {
    image_ = GetComponent<Image>();
    if (!image_) Log::Write("load on " + object().name() + " has no image to fill");
}

void load::Update() {
    if (image_) image_->SetFillAmount(image_->fillAmount() + kPerSecond * Time::deltaTime());
}

float load::fillAmount() const { return image_ ? image_->fillAmount() : 0.0f; }

void load::SetFillAmount(float fill) {
    if (image_) image_->SetFillAmount(fill);
}

}  // namespace drev::game
