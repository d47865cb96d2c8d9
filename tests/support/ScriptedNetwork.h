#pragma once

#include <functional>
#include <string>
#include <vector>

#include "adnet/AdNetwork.h"

namespace drev::testing {

// An advert network that records what the mediation asks of it, in order, and hands the rewarded-video
// callback to the test, which decides how (and how often) the video ends.
class ScriptedNetwork final : public adnet::AdNetwork, public adnet::SplashNetwork {
public:
    std::vector<std::string> calls;
    adnet::RewardedVideoCallback video;
    bool videoReady = true;
    bool interstitialReady = true;

    std::string name() const override { return "scripted"; }
    void Initialize() override { calls.push_back("Initialize"); }
    void SetConsent(bool accepted) override { calls.push_back(accepted ? "SetConsent yes" : "SetConsent no"); }
    void ShowBanner(adnet::BannerPosition p, adnet::BannerType t) override {
        calls.push_back(std::string("ShowBanner ") + (p == adnet::BannerPosition::Top ? "top" : "bottom") +
                        (t == adnet::BannerType::Banner ? " plain" : " smart"));
    }
    void HideBanner() override { calls.push_back("HideBanner"); }
    void LoadInterstitial() override { calls.push_back("LoadInterstitial"); }
    bool IsInterstitialReady() const override { return interstitialReady; }
    void ShowInterstitial(std::function<void()>) override { calls.push_back("ShowInterstitial"); }
    void LoadRewardedVideo() override { calls.push_back("LoadRewardedVideo"); }
    bool IsRewardedVideoAvailable() const override { return videoReady; }
    void ShowRewardedVideo(adnet::RewardedVideoCallback closed) override {
        calls.push_back("ShowRewardedVideo");
        video = std::move(closed);
    }
    void ShowSplash() override { calls.push_back("ShowSplash"); }
    void Update(float) override {}
};

}  // namespace drev::testing
