#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "adnet/AdNetwork.h"
#include "engine/core/GameObject.h"
#include "engine/ui/UI.h"

namespace drev::adnet {

class HouseAds;

// The advert mediation: the one shared instance the game asks for adverts. It lives on an object of its own
// that survives scene loads and draws above every scene. Nothing is loaded before the package is initialised
// and the player has answered the consent step; callbacks reach the game from this component's per-frame
// step, so always on the main thread and never inside the call that caused them.
class Advertisements final : public Behaviour {
public:
    static constexpr const char* kTypeName = "Advertisements";
    static constexpr const char* kConsentKey = "UserConsent";  // 1 accepted, 2 refused; set when present
    static constexpr int kCanvasOrder = 100;
    static void Describe(TypeBuilder<Advertisements>& t);

    Advertisements() = default;
    Advertisements(const Advertisements&) = delete;

    // The shared instance, made (with its object) the first time it is asked for.
    static Advertisements& Instance();
    // The shared instance if there is one yet.
    static Advertisements* Existing();

    // Prepares the networks; loads nothing until consent has been set. Later calls do nothing.
    void Initialize();
    // Records the answer in the store and, once initialised, hands it to the networks.
    void SetUserConsent(bool accepted);
    bool UserConsentWasSet() const;
    int GetUserConsent() const;  // 0 when not set

    void ShowBanner(BannerPosition position, BannerType type);
    void HideBanner();
    // Shows an interstitial if one is ready; `closed` comes once the player has closed it.
    void ShowInterstitial(std::function<void()> closed = {});
    bool IsRewardVideoAvailable() const;
    // Shows a rewarded video if one is available; `closed` comes after it closes.
    void ShowRewardedVideo(RewardedVideoCallback closed);
    // A line written over the game's picture.
    void ShowDebugLine(std::string line);

    bool initialized() const { return initialized_; }
    const std::string& debugLine() const { return debugLine_; }
    AdNetwork& network();
    SplashNetwork& splashNetwork();
    // The local backend, when it is the one serving.
    HouseAds* houseAds();
    // Puts other networks behind the mediation (a real network on the device, a recording one in tests);
    // before Initialize.
    void UseNetworks(std::shared_ptr<AdNetwork> network, std::shared_ptr<SplashNetwork> splash);

    void Awake() override { Setup(); }
    void Update() override;

private:
    // Puts the networks in place (once), whether or not the object has woken yet.
    void Setup();
    bool MayServe(const char* what) const;
    void LoadWhatIsMissing();
    void Post(std::function<void()> call) { pending_.push_back(std::move(call)); }
    // While a banner shows, the screen's banner strip is its own (World::screen): canvases beneath it lay out
    // around it. Cleared when it hides.
    void MarkBannerStrip();

    bool initialized_ = false;
    bool setUp_ = false;
    std::string debugLine_;
    struct Banner {
        bool shown = false;
        BannerPosition position = BannerPosition::Top;
        BannerType type = BannerType::Banner;
    } banner_;
    std::shared_ptr<HouseAds> house_;
    std::shared_ptr<AdNetwork> network_;
    std::shared_ptr<SplashNetwork> splash_;
    Ref<Text> debugText_;
    std::vector<std::function<void()>> pending_;

    static StaticRef<Advertisements> instance_;
};

}  // namespace drev::adnet
