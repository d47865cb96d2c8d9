/*
 * Gates advert requests on two conditions, initialisation and a recorded consent answer, and
 * forwards what passes to the network behind it. Setup fills the network pointers on whichever
 * path needs them first, so code may ask for adverts before the component has woken. When a
 * full-screen advert closes, a lambda queues the game's callback and asks for the next load;
 * Update steps the network and then drains that queue. Banner state is kept here as well and
 * turned into the screen's banner strip again on each Update.
 */
#include "adnet/Advertisements.h"

#include "adnet/HouseAds.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/TypeImpl.h"
#include "engine/core/World.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/Layout.h"
#include "engine/ui/UI.h"

namespace drev::adnet {

StaticRef<Advertisements> Advertisements::instance_;

void Advertisements::Describe(TypeBuilder<Advertisements>& t) {
    t.property("initialized", &Advertisements::initialized)
        .property("consentSet", &Advertisements::UserConsentWasSet)
        .property("consent", &Advertisements::GetUserConsent)
        .property("rewardedAvailable", &Advertisements::IsRewardVideoAvailable)
        .property("debugLine", &Advertisements::debugLine);
}

// An instance that is being destroyed counts as none, so Instance() then builds a new one instead
// of handing out a dying component.
Advertisements* Advertisements::Existing() {
    Advertisements* a = instance_.get();
    return a && !a->isDestroying() && !a->isDestroyed() ? a : nullptr;
}

Advertisements& Advertisements::Instance() {
    if (Advertisements* a = Existing()) return *a;
    auto object = GameObject::Create("Advertisements");
    DontDestroyOnLoad(object);
    // The canvas goes on before Setup runs, because HouseAds::Create expects a root that already
    // carries one.
    object->AddComponent<Canvas>()->sortingOrder = kCanvasOrder;
    auto ads = object->AddComponent<Advertisements>();
    ads->Setup();  // also when asked while a scene is being built, before anything wakes
    instance_ = ads.get();
    return *ads;
}

void Advertisements::Setup() {
    if (setUp_) return;
    // Raised before anything is built, so a later call, such as Awake after Instance(), returns
    // above and makes no second set of objects.
    setUp_ = true;
    // Off Android the game's own adverts serve every kind, the splash included.
    house_ = HouseAds::Create(gameObject());
    network_ = house_;
    splash_ = house_;
    auto line = GameObject::Create("txtAdDebug", gameObject());
    auto lineRect = line->AddComponent<RectTransform>();
    lineRect->rect = {20, 100, 1240, 40};
    lineRect->anchor = Anchor::Bottom;
    debugText_ = line->AddComponent<Text>();
}

AdNetwork& Advertisements::network() {
    Setup();
    return *network_;
}

SplashNetwork& Advertisements::splashNetwork() {
    Setup();
    return *splash_;
}

HouseAds* Advertisements::houseAds() {
    Setup();
    // Compares the serving network alone: replacing just the splash still returns the house
    // adverts, replacing the main network gives null.
    return network_.get() == house_.get() ? house_.get() : nullptr;
}

void Advertisements::UseNetworks(std::shared_ptr<AdNetwork> network, std::shared_ptr<SplashNetwork> splash) {
    // Must come first: a Setup running later would overwrite the networks given here. A null
    // argument keeps the current one.
    Setup();
    if (network) network_ = std::move(network);
    if (splash) splash_ = std::move(splash);
}

void Advertisements::Initialize() {
    Setup();
    if (initialized_) return;
    initialized_ = true;
    network_->Initialize();
    if (UserConsentWasSet()) {
        int answer = GetUserConsent();
        // Anything but a clear yes counts as a refusal: adverts then go out without personal data.
        if (answer != 1 && answer != 2)
            Log::Write("Stored " + std::string(kConsentKey) + " " + std::to_string(answer) +
                       " is neither 1 nor 2: taken as refused");
        // The network hears the answer before the first loads are requested. A stored 1 passes
        // true; 2, or a stray 7, passes false.
        network_->SetConsent(answer == 1);
        LoadWhatIsMissing();
    }
}

void Advertisements::SetUserConsent(bool accepted) {
    Setup();
    PlayerPrefs::SetInt(kConsentKey, accepted ? 1 : 2);
    // Before initialisation the answer only reaches the store, where Initialize picks it up.
    if (!initialized_) return;
    network_->SetConsent(accepted);
    LoadWhatIsMissing();
}

bool Advertisements::UserConsentWasSet() const { return PlayerPrefs::HasKey(kConsentKey); }

int Advertisements::GetUserConsent() const { return PlayerPrefs::GetInt(kConsentKey, 0); }

bool Advertisements::MayServe(const char* what) const {
    if (initialized_ && UserConsentWasSet()) return true;
    Log::Write(std::string("Advert refused (") + what +
               "): " + (initialized_ ? "the player has not answered the consent step" : "adverts are not initialised"));
    return false;
}

void Advertisements::LoadWhatIsMissing() {
    if (!initialized_ || !UserConsentWasSet()) return;
    network_->LoadInterstitial();
    network_->LoadRewardedVideo();
}

void Advertisements::ShowBanner(BannerPosition position, BannerType type) {
    if (!MayServe("banner")) return;
    network_->ShowBanner(position, type);
    banner_ = {true, position, type};
    MarkBannerStrip();
}

void Advertisements::HideBanner() {
    // Hiding needs no consent and may come before Initialize, hence network(), which runs Setup if
    // it has not run yet.
    network().HideBanner();
    banner_.shown = false;
    MarkBannerStrip();
}

void Advertisements::MarkBannerStrip() {
    Screen& screen = CurrentWorld().screen();
    if (!banner_.shown) {
        screen.banner = {};
        return;
    }
    // The banner lays out in the safe area at its canvas's scale, against its edge: the strip is as tall as
    // the banner is there. Recomputed every frame, as the window's size may change under it.
    const float scale = ui::LayoutScale(ui::LayoutArea(screen, kCanvasOrder));
    const Rect banner = HouseAds::BannerRect(banner_.position, banner_.type);
    // The rectangle is in reference pixels, so a banner 100 high at scale 1.5 would mark a strip
    // of 150.
    screen.banner = {true, banner_.position == BannerPosition::Top ? ScreenEdge::Top : ScreenEdge::Bottom,
                     banner.height * scale, kCanvasOrder};
}

void Advertisements::ShowInterstitial(std::function<void()> closed) {
    // When refused or not ready, `closed` is dropped without being called.
    if (!MayServe("interstitial") || !network().IsInterstitialReady()) return;
    Ref<Advertisements> self(this);
    network_->ShowInterstitial([self, closed = std::move(closed)] {
        // With the mediation gone there is no queue to post to, so the game's callback is dropped.
        if (!self) return;
        self->Post([closed] {
            if (closed) closed();
        });
        self->LoadWhatIsMissing();
    });
}

// Being const, this cannot run Setup; before it has run the pointer is null and the answer is
// false.
bool Advertisements::IsRewardVideoAvailable() const { return network_ && network_->IsRewardedVideoAvailable(); }

void Advertisements::ShowRewardedVideo(RewardedVideoCallback closed) {
    if (!MayServe("rewarded video") || !network().IsRewardedVideoAvailable()) return;
    Ref<Advertisements> self(this);
    network_->ShowRewardedVideo([self, closed = std::move(closed)](bool completed, std::string advertiser) {
        if (!self) return;
        self->Post([closed, completed, advertiser = std::move(advertiser)] {
            if (closed) closed(completed, advertiser);
        });
        self->LoadWhatIsMissing();
    });
}

void Advertisements::ShowDebugLine(std::string line) {
    debugLine_ = std::move(line);
    if (debugText_) debugText_->text = debugLine_;
}

void Advertisements::Update() {
    // Stepped before the queue is taken, so an advert that closes during this call has its
    // callback run in the same frame.
    network().Update(Time::unscaledDeltaTime());
    MarkBannerStrip();
    // Callbacks may show further adverts and post again: those wait for the next frame.
    auto due = std::move(pending_);
    pending_.clear();
    for (auto& call : due) {
        try {
            call();
        } catch (const std::exception& e) {
            // A callback that throws is logged and the remaining ones still run.
            Log::Write(std::string("Error in an advert callback: ") + e.what());
        }
    }
}

}  // namespace drev::adnet

DREV_REGISTER_TYPE(drev::adnet::Advertisements);
