#pragma once

#include "game/promo/PromoFeed.h"

namespace drev::game {

// What the banner and the icon share: a picture and a text that show themselves once the picture has arrived,
// and a tap that opens the game and fetches the next one.
class PromoTile : public PromoFeed {
public:
    PromoTile() = default;
    PromoTile(const PromoTile& o) : PromoFeed(o), promoImage(o.promoImage) {}

    Ref<Image> promoImage;

    // The tap: opens the game's link and fetches the next game.
    void goPromoGame();
    void setThumb() override;

protected:
    void Hide() override;
    // bannerText or gameName.
    virtual Ref<Text> caption() const = 0;

private:
    Routine ShowWhenArrived(DownloadHandle picture, std::string text);
    void DropThumb();

    DownloadHandle thumb_;
    RoutineId thumbRoutine_;
};

}  // namespace drev::game
