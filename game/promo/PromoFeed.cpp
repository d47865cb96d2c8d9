/*
 * Takes a promotion from a feed address to a picked game. Start or a request launches the Fetch
 * coroutine, which hides the component, waits for the download, updates countAds and has the
 * picker fill promoText, thumbURL and link. The subclass's setThumb then carries on with the
 * picture. A pick that turns out to be the running game starts another fetch instead, and
 * skipsInARow_ bounds that chain.
 */
#include "game/promo/PromoFeed.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Platform.h"
#include "game/promo/CrossPromo.h"
#include "game/promo/PromoBanner.h"

namespace drev::game {

namespace {
// Without a server the result is empty, not a bare file path, and Fetch stops on an empty address
// before any request.
std::string OnServer(std::string_view file) {
    return kPromoServer.empty() ? std::string() : std::string(kPromoServer) + std::string(file);
}
}  // namespace

PromoFeed::PromoFeed()
    : crossPromoXMLUrlAndroid(OnServer(kFeedFileAndroid)),
      crossPromoXMLUrlIOS(OnServer(kFeedFileIOS)),
      crossPromoXMLUrlWeb(crossPromoXMLUrlAndroid) {}

// A copy (a template's) takes the scene's values, not what the original has picked.
PromoFeed::PromoFeed(const PromoFeed& o)
    : Behaviour(o),
      crossPromoXMLUrlAndroid(o.crossPromoXMLUrlAndroid),
      crossPromoXMLUrlIOS(o.crossPromoXMLUrlIOS),
      crossPromoXMLUrlWeb(o.crossPromoXMLUrlWeb) {}

void PromoFeed::Start() { StartFetch(); }

void PromoFeed::StartFetch() {
    // Only a requested fetch clears the count here. The skip rule starts Fetch directly, so its
    // count survives from one skip to the next.
    skipsInARow_ = 0;
    StartCoroutine(Fetch());
}

const std::string& PromoFeed::AddressForPlatform() const {
    switch (Application::platform()) {
        case PlatformKind::Android: return crossPromoXMLUrlAndroid;
        case PlatformKind::IPhone: return crossPromoXMLUrlIOS;
        default: return crossPromoXMLUrlWeb;
    }
}

// The cast relies on the three listed types deriving from PromoFeed. A fetch already past its
// address lookup keeps the old address.
void PromoFeed::UseFeed(World& world, const std::string& address) {
    std::vector<Component*> promos;
    for (const TypeInfo* t : {&TypeOf<CrossPromo>(), &TypeOf<PromoBanner>(), &TypeOf<PromoIcon>()})
        world.AllOfType(*t, promos, false);
    for (Component* c : promos) {
        auto* p = static_cast<PromoFeed*>(c);
        p->crossPromoXMLUrlAndroid = p->crossPromoXMLUrlIOS = p->crossPromoXMLUrlWeb = address;
    }
}

Routine PromoFeed::Fetch() {
    Hide();
    const std::string address = AddressForPlatform();
    // A build without the maker's server has nothing to ask for.
    if (address.empty()) co_return;
    DownloadHandle feed = Http::GetText(address);
    co_await WaitForDownload{feed};
    if (!feed->ok()) {
        Log::Write(std::string(texts().failed) + feed->error());
        co_return;
    }
    try {
        XmlDocument doc;
        if (!doc.Parse(feed->text())) throw FeedFault("the feed does not parse: " + doc.error());
        // The count goes first because the counter wraps at countAds: from place 3, a count of 3
        // leads to 1, but a count of 5 leads to 4.
        ProcessGamesCount(doc.Select("games/count"));
        ProcessGames(doc.Select("games/game"));
    } catch (const FeedFault& fault) {
        Log::Write(std::string(texts().kind) + " feed not used: " + fault.what());
        co_return;
    }
    // Also reached after a skipped pick, since a skip is not a fault.
    OnFeedRead();
}

void PromoFeed::ProcessGamesCount(const std::vector<XmlNode>& nodes) { promo_feed::ReadCount(nodes, countAds); }

void PromoFeed::ProcessGames(const std::vector<XmlNode>& nodes) {
    promo_feed::PickGames(nodes, countAds, counter(), {promoText, thumbURL, link}, [&] {
        const std::string& self = Application::identifier();
        // An empty identifier would be found in every link and make each game look like the
        // running one, hence the first test.
        if (!self.empty() && link.find(self) != std::string::npos) {
            Log::Write(texts().skipped);
            // One full rotation (or kMaxSkipsInARow) of skips in a row is enough: every place was tried.
            int bound = std::clamp(countAds, 1, kMaxSkipsInARow);
            // With countAds at 3, two skips each fetch again and the third stops. A count of 0
            // gives a bound of 1, and 20 gives 8.
            if (++skipsInARow_ >= bound) {
                Log::Write(std::string(texts().kind) + " skipped the running game " + std::to_string(skipsInARow_) +
                           " times in a row; no further fetch until the next request");
                return false;
            }
            StartCoroutine(Fetch());
            // Ends this pass, so later games on the same place are left alone and the new fetch
            // makes the next pick.
            return false;
        }
        skipsInARow_ = 0;
        if (texts().logsThumbStart) Log::Write("starting thumb setting : " + thumbURL);
        setThumb();
        return true;
    });
}

void PromoFeed::SetOpacity(float alpha) {
    auto group = GetComponent<CanvasGroup>();
    group->alpha = alpha;
    // Nothing invisible takes taps.
    group->interactable = alpha > 0;
    group->blocksRaycasts = alpha > 0;
}

bool PromoFeed::Shown() const { return isActiveAndEnabled() && ui::EffectiveAlpha(object()) > 0; }

}  // namespace drev::game
