#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/UI.h"

namespace drev::game {

// The advert test panel: a button per advert kind, and the result of the last one on screen. It lives in a
// scene of its own that players never reach.
class adManagerTesting final : public Behaviour {
public:
    static constexpr const char* kTypeName = "adManagerTesting";
    static void Describe(TypeBuilder<adManagerTesting>& t);

    Ref<Text> OutPut;

    void Start() override;

    void setConsent();
    void showBannerAd();
    void showInterstitialAd();
    void showRewardedAd();
    void CompleteMethod(bool completed, std::string advertiser);

private:
    void Show(const char* text);
};

}  // namespace drev::game
