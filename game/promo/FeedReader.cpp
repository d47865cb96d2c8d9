/*
 * Reads the numbers of a promo feed and picks the next game in a rotation. ReadCount supplies the
 * length of the rotation, so it has to run before PickGames, which moves the caller's counter on
 * and fills the caller's fields. Both read ids through ReadId, and a missing or malformed one
 * leaves as a FeedFault for the caller to catch.
 */
#include "game/promo/FeedReader.h"

namespace drev::game {

namespace promo_feed {

namespace {
bool IsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
}  // namespace

// Accepts blanks around the number and one sign: " +12 " gives 12, while "+-5", "1 2" and a lone
// "-" give nothing.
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
        // The bound is one above the positive limit so that "-32768" gets through; a plain "32768"
        // is turned down after the sign is applied. Stopping here also keeps a long run of digits
        // from overflowing v.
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
    if (!v)
        throw FeedFault(std::string("a ") + what + " id that is not a 16-bit number: \"" + id->substr(0, 40) + "\"");
    return *v;
}

void ReadCount(const std::vector<XmlNode>& counts, std::int32_t& countAds) {
    // With several counts the last one wins; with none countAds keeps its earlier value.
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
    // With a count of 3 the counter goes 0, 1, 2, 3, 1. It moves before the search, so a pick that
    // faults or finds no game still uses its turn and the next call tries another.
    pickGame = pickGame < countAds ? pickGame + 1 : 1;
    for (const XmlNode& game : games) {
        if (ReadId(game, "game") != pickGame) continue;
        pick.promoText = ChildText(game, "promoText");
        pick.thumbURL = ChildText(game, "thumbURL");
        pick.link = ChildText(game, "Link");
        // On true the search goes on, and a later game with the same id overwrites the fields.
        if (!onPick()) return;
    }
}

}  // namespace promo_feed

}  // namespace drev::game
