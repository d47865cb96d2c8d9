/*
 * Simulates an advert network with timers and a handful of prebuilt, hidden interface objects.
 * Interstitial and video each have a slot that goes Idle, Loading, Ready, Showing and back to
 * Idle; Update advances the loading and playing times, while Show and Close calls make the other
 * moves. Banner and splash have no loading stage and appear at once. Buttons call the same public
 * methods that code can call, and the state guards in those methods make repeated or late presses
 * harmless. Closing callbacks run synchronously, after the state has been reset.
 */
#include "adnet/HouseAds.h"

#include <cmath>

namespace drev::adnet {

namespace {

// Layout works in a 1280 × 720 reference space with y growing upwards. Children use the same space
// as their parents, not offsets from them.
constexpr Rect kFullScreen{0, 0, 1280, 720};

Ref<GameObject> Element(Ref<GameObject> parent, const char* name, Rect rect, const char* sprite,
                        Anchor anchor = Anchor::Stretch) {
    auto o = GameObject::Create(name, parent);
    auto rt = o->AddComponent<RectTransform>();
    rt->rect = rect;
    rt->anchor = anchor;
    o->AddComponent<Image>()->sprite = sprite;
    return o;
}

// Leaves the anchor at its default; callers that need the text to stay with an anchored picture
// set it themselves.
Ref<Text> Caption(Ref<GameObject> parent, const char* name, Rect rect, const char* text, Color color) {
    auto o = GameObject::Create(name, parent);
    o->AddComponent<RectTransform>()->rect = rect;
    auto t = o->AddComponent<Text>();
    t->text = text;
    t->color = color;
    return t;
}

// Every full-screen advert says it is one, in its top left corner, whatever it shows.
void AdBadge(Ref<GameObject> advert) {
    auto badge = Element(advert, "imgAdBadge", {24, 640, 72, 52}, "ad_badge");
    // The badge is decoration and must not catch presses itself.
    badge->GetComponent<Image>()->raycastTarget = false;
    badge->GetComponent<RectTransform>()->anchor = Anchor::TopLeft;
    Caption(advert, "txtAd", {24, 640, 72, 52}, "Ad", {0.12f, 0.09f, 0.01f, 1})->GetComponent<RectTransform>()->anchor =
        Anchor::TopLeft;
}

// The banner says it is one too, at its left end; the badge follows the strip wherever it is shown.
Rect BannerBadgeRect(const Rect& banner) { return {banner.x + 8, banner.y + (banner.height - 40) / 2, 56, 40}; }

// Since child rects are not relative, the badge has to be moved whenever the banner's rect
// changes. A plain top banner at {276, 630, 728, 90} puts it at {284, 655, 56, 40}.
void PlaceBannerBadge(GameObject& banner) {
    const Rect at = BannerBadgeRect(banner.GetComponent<RectTransform>()->rect);
    for (const char* part : {"imgAdBadge", "txtAd"})
        if (auto o = banner.FindChild(part)) o->GetComponent<RectTransform>()->rect = at;
}

// A full-screen advert: its picture hides the screen beneath and takes every press meant for it.
Ref<GameObject> FullScreen(Ref<GameObject> parent, const char* name, const char* sprite) {
    auto o = Element(parent, name, kFullScreen, sprite);
    o->GetComponent<RectTransform>()->anchor = Anchor::Stretch;
    return o;
}

}  // namespace

std::shared_ptr<HouseAds> HouseAds::Create(Ref<GameObject> root) {
    std::shared_ptr<HouseAds> ads(new HouseAds(root));
    // Separate from the constructor because weak_from_this() yields nothing until a shared_ptr
    // owns the object.
    ads->Build();
    return ads;
}

// Plain at the top gives x = (1280 - 728) / 2 = 276 and y = 630; smart at the bottom gives {0, 0,
// 1280, 90}. The mediation takes the height of its screen strip from here too.
Rect HouseAds::BannerRect(BannerPosition position, BannerType type) {
    // A plain banner is the standard 728 × 90 strip, centred; a smart one spans the width.
    float width = type == BannerType::SmartBanner ? 1280 : 728;
    float y = position == BannerPosition::Top ? 720 - 90 : 0;
    return {(1280 - width) / 2, y, width, 90};
}

void HouseAds::Build() {
    // The buttons reach this backend weakly: they may outlive it by a frame when the run ends.
    std::weak_ptr<HouseAds> weak = weak_from_this();
    auto bind = [weak](Ref<GameObject> o, void (HouseAds::*action)()) {
        o->AddComponent<Button>()->onClick.AddListener([weak, action] {
            // The locked pointer also keeps the backend alive while the action runs, even if a
            // closing callback lets go of it.
            if (auto self = weak.lock()) (self.get()->*action)();
        });
    };

    // The banner keeps to its edge of the safe area; the full-screen pieces fill the screen, their buttons in
    // its top right corner.
    bannerObject_ = Element(root_, "HouseBanner", BannerRect(BannerPosition::Top, BannerType::Banner), "house_banner",
                            Anchor::Top);
    {
        // Placed for the default banner; ShowBanner moves it for the others.
        const Rect at = BannerBadgeRect(bannerObject_->GetComponent<RectTransform>()->rect);
        auto badge = Element(bannerObject_, "imgAdBadge", at, "ad_badge", Anchor::Left);
        badge->GetComponent<Image>()->raycastTarget = false;
        Caption(bannerObject_, "txtAd", at, "Ad", {0.12f, 0.09f, 0.01f, 1})->GetComponent<RectTransform>()->anchor =
            Anchor::Left;
    }

    interstitialObject_ = FullScreen(root_, "HouseInterstitial", "house_interstitial");
    AdBadge(interstitialObject_);
    auto closeAd = Element(interstitialObject_, "btnCloseAd", {1160, 600, 100, 100}, "close");
    closeAd->GetComponent<RectTransform>()->anchor = Anchor::TopRight;
    bind(closeAd, &HouseAds::CloseInterstitial);

    splashObject_ = FullScreen(root_, "HouseSplash", "house_splash");
    AdBadge(splashObject_);
    auto closeSplash = Element(splashObject_, "btnCloseSplash", {1160, 600, 100, 100}, "close");
    closeSplash->GetComponent<RectTransform>()->anchor = Anchor::TopRight;
    bind(closeSplash, &HouseAds::CloseSplash);
    // It closes by itself: the seconds left show under the cross.
    splashText_ = Caption(splashObject_, "txtSplashTime", {1120, 550, 180, 44}, "", Color::white());
    splashText_->outline = {0, 0, 0, 0.9f};
    splashText_->fontSize = 22;
    splashText_->GetComponent<RectTransform>()->anchor = Anchor::TopRight;

    videoObject_ = FullScreen(root_, "HouseVideo", "house_video");
    AdBadge(videoObject_);
    auto time = GameObject::Create("txtVideoTime", videoObject_);
    auto timeRect = time->AddComponent<RectTransform>();
    timeRect->rect = {120, 620, 400, 60};
    timeRect->anchor = Anchor::TopLeft;
    videoText_ = time->AddComponent<Text>();
    videoText_->outline = {0, 0, 0, 0.9f};
    auto skip = Element(videoObject_, "btnSkipVideo", {1100, 600, 160, 100}, "skip");
    skip->GetComponent<RectTransform>()->anchor = Anchor::TopRight;
    // The same numbers as the button, as rects are not relative to the parent.
    Caption(skip, "txtCaption", {1100, 600, 160, 100}, "Skip", Color::white());
    bind(skip, &HouseAds::SkipVideo);

    for (auto* o : {&bannerObject_, &interstitialObject_, &splashObject_, &videoObject_}) (*o)->SetActive(false);
}

void HouseAds::ShowBanner(BannerPosition position, BannerType type) {
    ++counts_.requests;
    banner_ = {true, position, type};
    if (!bannerObject_) return;
    auto rt = bannerObject_->GetComponent<RectTransform>();
    rt->rect = BannerRect(position, type);
    rt->anchor = position == BannerPosition::Top ? Anchor::Top : Anchor::Bottom;
    // Reads the rect set just above, so it has to come after it.
    PlaceBannerBadge(*bannerObject_);
    bannerObject_->SetActive(true);
}

void HouseAds::HideBanner() {
    banner_.shown = false;
    if (bannerObject_) bannerObject_->SetActive(false);
}

void HouseAds::LoadInterstitial() {
    // Loading again while a slot is busy would restart its wait and count a second request.
    if (interstitial_.state != State::Idle) return;
    ++counts_.requests;
    interstitial_ = {State::Loading, kLoadSeconds};
}

void HouseAds::ShowInterstitial(std::function<void()> closed) {
    // Anything but Ready ignores the call, and `closed` is never invoked.
    if (interstitial_.state != State::Ready) return;
    interstitial_.state = State::Showing;
    interstitialClosed_ = std::move(closed);
    ++counts_.interstitials;
    if (interstitialObject_) interstitialObject_->SetActive(true);
}

void HouseAds::CloseInterstitial() {
    if (interstitial_.state != State::Showing) return;
    // Back to Idle before the callback runs, because the mediation asks for the next load from
    // inside it and LoadInterstitial accepts only an idle slot.
    interstitial_.state = State::Idle;
    if (interstitialObject_) interstitialObject_->SetActive(false);
    // Taken out of the member first, so that a callback which shows another advert can store a new
    // one without it being wiped afterwards.
    auto closed = std::move(interstitialClosed_);
    interstitialClosed_ = nullptr;
    if (closed) closed();
}

void HouseAds::LoadRewardedVideo() {
    if (video_.state != State::Idle) return;
    ++counts_.requests;
    video_ = {State::Loading, kLoadSeconds};
}

void HouseAds::ShowRewardedVideo(RewardedVideoCallback closed) {
    if (video_.state != State::Ready) return;
    video_.state = State::Showing;
    videoClosed_ = std::move(closed);
    videoRemaining_ = kVideoSeconds;
    ++counts_.videos;
    // Written before the object appears, so the last video's final count does not flash up.
    ShowVideoTime();
    if (videoObject_) videoObject_->SetActive(true);
}

void HouseAds::EndVideo(bool completed) {
    // Skipping and running out both end here; whichever comes first reports, and the other finds
    // the slot no longer showing.
    if (video_.state != State::Showing) return;
    video_.state = State::Idle;
    videoRemaining_ = 0;
    if (videoObject_) videoObject_->SetActive(false);
    auto closed = std::move(videoClosed_);
    videoClosed_ = nullptr;
    if (closed) closed(completed, kAdvertiser);
}

void HouseAds::ShowVideoTime() {
    // Rounded up: 5.0 and 4.2 both show 5, and 0.3 shows 1. Zero is not reached, as Update ends
    // the video at that point.
    if (videoText_) videoText_->text = "Reward in " + std::to_string(static_cast<int>(std::ceil(videoRemaining_)));
}

void HouseAds::ShowSplashTime() {
    if (splashText_) splashText_->text = "Closes in " + std::to_string(static_cast<int>(std::ceil(splashRemaining_)));
}

void HouseAds::SetRewardedFill(bool fill) {
    rewardedFill_ = fill;
    // A video on screen plays on; the new fill then governs the load that follows it.
    if (video_.state == State::Showing) return;
    // Without fill a pending request stays pending; with fill, a video is there at once.
    if (!fill && video_.state == State::Ready) video_ = {State::Loading, kLoadSeconds};
    // Skips the wait, and works from Idle too, without a request being counted.
    if (fill) video_ = {State::Ready, 0};
}

// Called while a splash is up, it restarts the countdown and counts again. Nobody is told when a
// splash closes.
void HouseAds::ShowSplash() {
    ++counts_.requests;
    ++counts_.splashes;
    splashShowing_ = true;
    splashRemaining_ = kSplashSeconds;
    ShowSplashTime();
    if (splashObject_) splashObject_->SetActive(true);
}

void HouseAds::CloseSplash() {
    if (!splashShowing_) return;
    splashShowing_ = false;
    if (splashObject_) splashObject_->SetActive(false);
}

void HouseAds::Update(float dt) {
    // Without fill the timer stands still rather than running out. With steps of 0.5, a 1.5 second
    // load is ready on the third.
    auto load = [dt](Slot& slot, bool fill) {
        if (slot.state != State::Loading || !fill) return;
        slot.untilReady -= dt;
        if (slot.untilReady <= 0) slot = {State::Ready, 0};
    };
    // Loads advance before the video does, so a reload triggered by a video ending below starts
    // counting down on the next step.
    load(interstitial_, true);
    load(video_, rewardedFill_);
    if (splashShowing_) {
        splashRemaining_ -= dt;
        if (splashRemaining_ <= 0) CloseSplash();
        else ShowSplashTime();
    }
    if (video_.state == State::Showing) {
        videoRemaining_ -= dt;
        if (videoRemaining_ <= 0) FinishVideo();
        else ShowVideoTime();
    }
}

}  // namespace drev::adnet
