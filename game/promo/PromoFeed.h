#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/net/Http.h"
#include "engine/net/Xml.h"
#include "engine/ui/UI.h"
#include "game/promo/FeedReader.h"

namespace drev::game {

// The maker's promotion server, given to a real build with -DDREV_PROMO_SERVER=https://...; without one the
// promotions stay hidden and request nothing. The two feed files sit on it. Scenes, the command line
// (--feed-url) and scenarios may point the components elsewhere.
#ifndef DREV_PROMO_SERVER
#define DREV_PROMO_SERVER ""
#endif
inline constexpr std::string_view kPromoServer = DREV_PROMO_SERVER;
inline constexpr std::string_view kFeedFileAndroid = "/Int_Qorv_Google.xml";
inline constexpr std::string_view kFeedFileIOS = "/Int_Qorv_Apple.xml";

// Log texts that tell the three promotions apart.
struct PromoTexts {
    const char* kind;     // the component's type name
    const char* failed;   // the download failed; the error text follows
    const char* skipped;  // the running game was picked
    bool logsThumbStart;  // "starting thumb setting : URL" before each picture
};

// What the interstitial, the banner and the icon share: the three feed addresses, the rotation's state as
// last read, and the fetch that hides the component, downloads the feed and picks the next game.
class PromoFeed : public Behaviour {
public:
    PromoFeed();
    PromoFeed(const PromoFeed& o);

    std::string crossPromoXMLUrlAndroid;
    std::string crossPromoXMLUrlIOS;
    std::string crossPromoXMLUrlWeb;

    void Start() override;

    // Points every promotion in the world at one feed address, on every platform.
    static void UseFeed(World& world, const std::string& address);

    // The fetch: hide, download the feed for this platform, read it, pick. One runs at start and at each
    // request, tap or close; fetches run side by side and each that completes advances the counter once.
    Routine Fetch();
    void ProcessGamesCount(const std::vector<XmlNode>& nodes);
    void ProcessGames(const std::vector<XmlNode>& nodes);

    // A run of skips of the running game ends after a full rotation or this many, whichever comes first.
    static constexpr int kMaxSkipsInARow = 8;

protected:
    // A fetch that the player or the scene asked for (not the skip rule's).
    void StartFetch();
    // Step 1 of every fetch.
    virtual void Hide() = 0;
    // The thumbnail step for the game just picked.
    virtual void setThumb() = 0;
    // The class-wide rotation counter of this kind.
    virtual double& counter() = 0;
    virtual const PromoTexts& texts() const = 0;
    // After a feed was downloaded and read without a fault.
    virtual void OnFeedRead() {}

    // The opacity group on the component's object; the promotion takes no taps while it is at 0.
    void SetOpacity(float alpha);
    bool Shown() const;

    std::int32_t countAds = 3;
    std::string promoText;
    std::string thumbURL;
    std::string link;

private:
    const std::string& AddressForPlatform() const;
    int skipsInARow_ = 0;
};

}  // namespace drev::game
