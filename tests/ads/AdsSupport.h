#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "adnet/AdNetwork.h"
#include "adnet/Advertisements.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "scenes/Catalog.h"

namespace drev::game::testing {

// A network that records what it is asked and hands the rewarded-video callback to the test, which decides
// how (and how often) the video ends.
class ScriptedNetwork final : public adnet::AdNetwork, public adnet::SplashNetwork {
public:
    std::vector<std::string> calls;
    adnet::RewardedVideoCallback video;
    bool videoReady = true;

    std::string name() const override { return "scripted"; }
    void Initialize() override { calls.push_back("Initialize"); }
    void SetConsent(bool accepted) override { calls.push_back(accepted ? "SetConsent yes" : "SetConsent no"); }
    void ShowBanner(adnet::BannerPosition p, adnet::BannerType t) override {
        calls.push_back(std::string("ShowBanner ") + (p == adnet::BannerPosition::Top ? "top" : "bottom") +
                        (t == adnet::BannerType::Banner ? " plain" : " smart"));
    }
    void HideBanner() override { calls.push_back("HideBanner"); }
    void LoadInterstitial() override { calls.push_back("LoadInterstitial"); }
    bool IsInterstitialReady() const override { return true; }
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

// The game's scenes on a memory store, at 60 frames a second, with the scripted network behind the
// mediation and a fixed seed.
class GameFixture {
public:
    static constexpr double kFrame = 1.0 / 60;
    static constexpr std::uint32_t kSeed = 4242;

    GameFixture() {
        scenes::AddGameScenes(catalog);
        scenes::RegisterGameTypes();
    }
    void Launch(PlatformKind platform = PlatformKind::Desktop, std::filesystem::path store = {}) {
        engine.reset();
        Log::SetEcho(false);
        Log::Clear();
        EngineOptions o;
        o.scenes = &catalog;
        o.seed = kSeed;
        o.platform = platform;
        o.storePath = std::move(store);
        engine = std::make_unique<Engine>(std::move(o));
        network = std::make_shared<ScriptedNetwork>();
        auto& ads = adnet::Advertisements::Instance();
        ads.UseNetworks(network, network);
        ads.Initialize();
    }
    // Boots straight into `scene` and runs its first frame.
    void Boot(const std::string& scene) {
        engine->Boot(scene);
        engine->Frame(kFrame);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine->Frame(kFrame);
    }
    void Seconds(double s) { Frames(static_cast<int>(s / kFrame + 0.5)); }
    // The video ends as the network reports it; the mediation hands it on in its next frame.
    void EndVideo(bool completed) {
        auto video = network->video;
        ASSERT_TRUE(video) << "no rewarded video was shown";
        video(completed, "scripted");
        Frames(1);
    }

    SceneCatalog catalog;
    std::unique_ptr<Engine> engine;
    std::shared_ptr<ScriptedNetwork> network;
};

}  // namespace drev::game::testing
