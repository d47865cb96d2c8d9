#pragma once

#include "game/promo/PromoFeed.h"

namespace drev::game {

// The interstitial: one of the maker's other games on its own canvas above everything else, prepared in the
// background and shown on request.
class CrossPromo final : public PromoFeed {
public:
    static constexpr const char* kTypeName = "CrossPromo";
    static void Describe(TypeBuilder<CrossPromo>& t);

    CrossPromo() = default;
    CrossPromo(const CrossPromo& o);

    Ref<Text> txtTitle;      // when the scene leaves it empty: the text on "_t8t_title"
    Ref<Image> imgPromo512;  // when the scene leaves it empty: the image on "_promo512"

    // Prepares the next game.
    void requestVantroAds();
    // Shows the prepared game, if its picture has arrived.
    void showVantroAds();
    // The tap on the shown game: opens its link, then closes.
    void goPromoGame();
    // The close button: hides and prepares the next game.
    void closePromoGame();
    void setThumb() override;

    bool network = false;  // a feed was downloaded and read without a fault

    // The rotation's place, one for all interstitials; starts at 0 at every launch.
    static Static<double> pickGame;

protected:
    void Hide() override;
    double& counter() override { return pickGame.get(); }
    const PromoTexts& texts() const override;
    void OnFeedRead() override { network = true; }

private:
    void BringCanvasToTop();
    double pickGameValue() const { return pickGame; }
    bool canvasEnabled() const { return thisCanv && thisCanv->enabled(); }
    // A feed was read and the picture of its game has arrived: showVantroAds would show it.
    bool prepared() const { return network && www && www->ok(); }

    Ref<Canvas> thisCanv;
    DownloadHandle www;    // the current picture
    std::string wwwLink_;  // the link of the game whose picture www is
};

}  // namespace drev::game
