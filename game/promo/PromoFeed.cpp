#include "game/promo/PromoFeed.h"

#include <charconv>

#include "engine/core/Log.h"
#include "engine/core/Platform.h"

namespace drev::game {

namespace promo_feed {

namespace {
bool IsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
}  // namespace

std::optional<std::int16_t> ParseNumber(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    bool negative = false;
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    if (s.empty()) return std::nullopt;
    // Digits only from here (from_chars alone would take a second sign); long enough for any run of zeros.
    for (char c : s)
        if (c < '0' || c > '9') return std::nullopt;
    std::int64_t v = 0;
    for (char c : s) {
        v = v * 10 + (c - '0');
        if (v > 32768) return std::nullopt;
    }
    if (negative) v = -v;
    if (v < INT16_MIN || v > INT16_MAX) return std::nullopt;
    return static_cast<std::int16_t>(v);
}

std::int16_t ReadId(const XmlNode& node, const char* what) {
    auto id = node.Attribute("id");
    if (!id) throw FeedFault(std::string("a ") + what + " without an id");
    auto v = ParseNumber(*id);
    if (!v) throw FeedFault(std::string("a ") + what + " id that is not a 16-bit number: \"" + id->substr(0, 40) + "\"");
    return *v;
}

void ReadCount(const std::vector<XmlNode>& counts, std::int32_t& countAds) {
    for (const XmlNode& n : counts) countAds = ReadId(n, "count");
}

namespace {
std::string ChildText(const XmlNode& game, const char* name) {
    XmlNode child = game.Child(name);
    if (!child) throw FeedFault(std::string("the picked game has no ") + name);
    return child.InnerText();
}
}  // namespace

void PickGames(const std::vector<XmlNode>& games, std::int32_t countAds, double& pickGame, PickFields pick,
               const std::function<bool()>& onPick) {
    pickGame = pickGame < countAds ? pickGame + 1 : 1;
    for (const XmlNode& game : games) {
        if (ReadId(game, "game") != pickGame) continue;
        pick.promoText = ChildText(game, "promoText");
        pick.thumbURL = ChildText(game, "thumbURL");
        pick.link = ChildText(game, "Link");
        if (!onPick()) return;
    }
}

}  // namespace promo_feed

PromoFeed::PromoFeed()
    : crossPromoXMLUrlAndroid(std::string(kPromoServer) + std::string(kFeedFileAndroid)),
      crossPromoXMLUrlIOS(std::string(kPromoServer) + std::string(kFeedFileIOS)),
      crossPromoXMLUrlWeb(crossPromoXMLUrlAndroid) {}

// A copy (a template's) takes the scene's values, not what the original has picked.
PromoFeed::PromoFeed(const PromoFeed& o)
    : Behaviour(o),
      crossPromoXMLUrlAndroid(o.crossPromoXMLUrlAndroid),
      crossPromoXMLUrlIOS(o.crossPromoXMLUrlIOS),
      crossPromoXMLUrlWeb(o.crossPromoXMLUrlWeb) {}

void PromoFeed::Start() { StartFetch(); }

void PromoFeed::StartFetch() {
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

Routine PromoFeed::Fetch() {
    Hide();
    DownloadHandle feed = Http::GetText(AddressForPlatform());
    co_await WaitForDownload{feed};
    if (!feed->ok()) {
        Log::Write(texts().error + feed->error());
        co_return;
    }
    try {
        XmlDocument doc;
        if (!doc.Parse(feed->text())) throw FeedFault("the feed does not parse: " + doc.error());
        ProcessGamesCount(doc.Select("games/count"));
        ProcessGames(doc.Select("games/game"));
    } catch (const FeedFault& fault) {
        Log::Write(std::string(texts().kind) + " feed not used: " + fault.what());
        co_return;
    }
    OnFeedRead();
}

void PromoFeed::ProcessGamesCount(const std::vector<XmlNode>& nodes) { promo_feed::ReadCount(nodes, countAds); }

void PromoFeed::ProcessGames(const std::vector<XmlNode>& nodes) {
    promo_feed::PickGames(nodes, countAds, counter(), {promoText, thumbURL, link}, [&] {
        const std::string& self = Application::identifier();
        if (!self.empty() && link.find(self) != std::string::npos) {
            Log::Write(texts().skipped);
            // One full rotation (or kMaxSkipsInARow) of skips in a row is enough: every place was tried.
            int bound = std::clamp(countAds, 1, kMaxSkipsInARow);
            if (++skipsInARow_ >= bound) {
                Log::Write(std::string(texts().kind) + " skipped the running game " + std::to_string(skipsInARow_) +
                           " times in a row; no further fetch until the next request");
                return false;
            }
            StartCoroutine(Fetch());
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
