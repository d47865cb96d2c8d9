#pragma once

#include <functional>
#include <memory>
#include <string>

#include "adnet/AdNetwork.h"
#include "engine/core/GameObject.h"
#include "engine/ui/UI.h"

namespace drev::adnet {

// The game's own adverts, served with no network at all: a banner strip, a full-screen interstitial with a
// close button, a rewarded video that runs a few seconds with a skip button, and the splash advert. It is the
// backend off Android, so that every advert kind can be seen and tested; a real network plugs in behind the
// same interfaces. Everything it shows lives under the mediation's own object, above every scene's interface.
class HouseAds final : public AdNetwork, public SplashNetwork, public std::enable_shared_from_this<HouseAds> {
public:
    static constexpr float kLoadSeconds = 1.5f;    // from a load request to a ready interstitial or video
    static constexpr float kVideoSeconds = 5.0f;   // a rewarded video, played to the end
    static constexpr float kSplashSeconds = 5.0f;  // the splash advert closes by itself after this
    static constexpr const char* kAdvertiser = "Drevmark House Ads";

    // Builds the presentation, hidden, under `root` (which carries the interface's canvas).
    static std::shared_ptr<HouseAds> Create(Ref<GameObject> root);

    std::string name() const override { return kAdvertiser; }
    void Initialize() override { initialized_ = true; }
    void SetConsent(bool accepted) override { consent_ = accepted ? 1 : 2; }
    void ShowBanner(BannerPosition position, BannerType type) override;
    void HideBanner() override;
    void LoadInterstitial() override;
    bool IsInterstitialReady() const override { return interstitial_.state == State::Ready; }
    void ShowInterstitial(std::function<void()> closed) override;
    void LoadRewardedVideo() override;
    bool IsRewardedVideoAvailable() const override { return video_.state == State::Ready; }
    void ShowRewardedVideo(RewardedVideoCallback closed) override;
    void ShowSplash() override;
    void Update(float unscaledDelta) override;

    // What a player does with the adverts on screen.
    void CloseInterstitial();
    void CloseSplash();
    void SkipVideo() { EndVideo(false); }
    void FinishVideo() { EndVideo(true); }

    // The fill of rewarded videos: with none, no video becomes available until there is fill again; with
    // fill given, a video is ready at once (unless one is showing).
    void SetRewardedFill(bool fill);

    bool initialized() const { return initialized_; }
    int consent() const { return consent_; }  // 0 until told, 1 accepted, 2 refused
    bool videoShowing() const { return video_.state == State::Showing; }
    bool interstitialShowing() const { return interstitial_.state == State::Showing; }
    bool splashShowing() const { return splashShowing_; }
    float videoRemaining() const { return videoRemaining_; }

    struct Banner {
        bool shown = false;
        BannerPosition position = BannerPosition::Top;
        BannerType type = BannerType::Banner;
    };
    const Banner& banner() const { return banner_; }

    // Since the start of the run.
    struct Counts {
        int requests = 0;                                 // loads of any kind: banners, interstitials, videos, splashes
        int splashes = 0, interstitials = 0, videos = 0;  // shown
    };
    const Counts& counts() const { return counts_; }

    // Where each banner sits, in reference pixels.
    static Rect BannerRect(BannerPosition position, BannerType type);

private:
    explicit HouseAds(Ref<GameObject> root) : root_(root) {}
    void Build();
    void EndVideo(bool completed);
    void ShowVideoTime();
    void ShowSplashTime();

    enum class State { Idle, Loading, Ready, Showing };
    struct Slot {
        State state = State::Idle;
        float untilReady = 0;
    };

    Ref<GameObject> root_;
    Ref<GameObject> bannerObject_, interstitialObject_, splashObject_, videoObject_;
    Ref<Text> videoText_;
    Ref<Text> splashText_;  // the splash's countdown under its close cross
    bool initialized_ = false;
    int consent_ = 0;
    bool rewardedFill_ = true;
    Slot interstitial_, video_;
    Banner banner_;
    bool splashShowing_ = false;
    float splashRemaining_ = 0;
    float videoRemaining_ = 0;
    std::function<void()> interstitialClosed_;
    RewardedVideoCallback videoClosed_;
    Counts counts_;
};

}  // namespace drev::adnet
