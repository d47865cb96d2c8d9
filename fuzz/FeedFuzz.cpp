// libFuzzer target: the promotion feed as a component reads it (parse, count, rotation, picked fields),
// several fetches in a row over the same document. Built and run by scripts/fuzz.sh, not by the tests.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/net/Xml.h"
#include "game/promo/FeedReader.h"

using namespace drev;
using namespace drev::game;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    XmlDocument doc;
    if (!doc.Parse(text)) return 0;
    std::int32_t countAds = 3;
    double pickGame = 0;
    std::string promoText, thumbURL, link;
    for (int fetch = 0; fetch < 4; ++fetch) {
        bool advanced = false;
        try {
            promo_feed::ReadCount(doc.Select("games/count"), countAds);
            advanced = true;  // the counter moves before any game is looked at
            int picks = 0;
            promo_feed::PickGames(doc.Select("games/game"), countAds, pickGame, {promoText, thumbURL, link}, [&] {
                ++picks;
                return link.find("com.drevmark.game") == std::string::npos;
            });
        } catch (const FeedFault&) {
        }
        // After a fetch that got to the games, the counter stands on a place of the rotation.
        if (advanced && (pickGame < 1 || (pickGame > countAds && pickGame != 1))) std::abort();
        if (countAds < INT16_MIN || countAds > INT16_MAX) std::abort();
    }
    return 0;
}
