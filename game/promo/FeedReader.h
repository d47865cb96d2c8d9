#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/net/Xml.h"

namespace drev::game {

// A fault in a feed that ends its processing where it lies.
class FeedFault : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Where the picked game's values go.
struct PickFields {
    std::string& promoText;
    std::string& thumbURL;
    std::string& link;
};

// How the feed is read, the same for every promotion, apart from the components' state it works on.
namespace promo_feed {

// A decimal number in the signed 16-bit range, with blanks around it and a leading sign allowed.
std::optional<std::int16_t> ParseNumber(std::string_view text);

// The `id` of a `count` or `game` node; throws FeedFault when it is missing or not such a number.
std::int16_t ReadId(const XmlNode& node, const char* what);

// "games/count": each node's id in turn becomes countAds, so the last one wins; none leaves it as it was.
void ReadCount(const std::vector<XmlNode>& counts, std::int32_t& countAds);

// "games/game": advances the counter (1, 2, …, countAds, then 1 again), then goes through the games in
// document order. Each one on the counter's place fills `pick` (text, picture, link, in that order) and
// `onPick` says whether to go on through the rest. Throws FeedFault at a game without an id or a picked game
// without one of its three children; what was set before stays.
void PickGames(const std::vector<XmlNode>& games, std::int32_t countAds, double& pickGame, PickFields pick,
               const std::function<bool()>& onPick);

}  // namespace promo_feed

}  // namespace drev::game
