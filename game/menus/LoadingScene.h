#pragma once

#include "engine/core/GameObject.h"
#include "engine/ui/UI.h"

namespace drev::game {

// The scene every level is entered through: it makes sure adverts are up, undoes a stopped game time and
// goes on to the gameplay scene after a fixed pause.
class LoadingScene final : public Behaviour {
public:
    static constexpr const char* kTypeName = "LoadingScene";
    static constexpr double kSeconds = 5;
    static void Describe(TypeBuilder<LoadingScene>& t);

    void Start() override;
    void LateStart();
};

// The loading bar: fills its own image at 0.2 a second of game time, full in 5 s from empty.
class load final : public Behaviour {
public:
    static constexpr const char* kTypeName = "load";
    static constexpr float kPerSecond = 0.2f;
    static void Describe(TypeBuilder<load>& t);

    void Update() override;

    // The image's fill, for scenarios and tests; 0 without an image.
    float fillAmount() const;
    void SetFillAmount(float fill);

private:
    // The object's image, looked up until found; its absence is logged once.
    Image* image() const;
    mutable Ref<Image> image_;
    mutable bool reported_ = false;
};

}  // namespace drev::game
