#pragma once

#include <functional>
#include <string>

namespace drev::adnet {

enum class BannerPosition { Top, Bottom };
// A plain banner has the network's standard size; a smart banner spans the screen's width.
enum class BannerType { Banner, SmartBanner };

// Called once a rewarded video has closed: whether the player earned the reward, and who served it.
using RewardedVideoCallback = std::function<void(bool completed, std::string advertiser)>;

// One advert network as the mediation drives it. Every call, and every callback a network makes, is on the
// main thread; a network whose platform calls back elsewhere hands the call over to the main thread first.
class AdNetwork {
public:
    virtual ~AdNetwork() = default;

    virtual std::string name() const = 0;
    // Prepares the network; it loads nothing yet.
    virtual void Initialize() = 0;
    virtual void SetConsent(bool accepted) = 0;

    // Loads a banner and shows it there until hidden; a new one replaces the old.
    virtual void ShowBanner(BannerPosition position, BannerType type) = 0;
    virtual void HideBanner() = 0;

    virtual void LoadInterstitial() = 0;  // nothing when one is loading, ready or showing
    virtual bool IsInterstitialReady() const = 0;
    virtual void ShowInterstitial(std::function<void()> closed) = 0;

    virtual void LoadRewardedVideo() = 0;  // nothing when one is loading, ready or showing
    virtual bool IsRewardedVideoAvailable() const = 0;
    virtual void ShowRewardedVideo(RewardedVideoCallback closed) = 0;

    // Once a frame, with the frame's unscaled time: adverts run in real time, whatever the game's time scale.
    virtual void Update(float unscaledDelta) = 0;
};

// The second network: it serves the full-screen splash advert alone, with its own defaults.
class SplashNetwork {
public:
    virtual ~SplashNetwork() = default;
    virtual void ShowSplash() = 0;
};

}  // namespace drev::adnet
