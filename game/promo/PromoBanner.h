#pragma once

#include "game/promo/PromoTile.h"

namespace drev::game {

// A banner of one of the maker's other games, shown once its picture has arrived.
class PromoBanner final : public PromoTile {
public:
    static constexpr const char* kTypeName = "PromoBanner";
    static void Describe(TypeBuilder<PromoBanner>& t);

    Ref<Text> bannerText;
    // The rotation's place, one for all banners.
    static Static<double> pickGame;

protected:
    Ref<Text> caption() const override { return bannerText; }
    double& counter() override { return pickGame.get(); }
    const PromoTexts& texts() const override;

private:
    double pickGameValue() const { return pickGame; }
};

// An icon of one of the maker's other games, with its name under it.
class PromoIcon final : public PromoTile {
public:
    static constexpr const char* kTypeName = "PromoIcon";
    static void Describe(TypeBuilder<PromoIcon>& t);

    Ref<Text> gameName;
    // The rotation's place, one for all icons.
    static Static<double> pickGame;

protected:
    Ref<Text> caption() const override { return gameName; }
    double& counter() override { return pickGame.get(); }
    const PromoTexts& texts() const override;

private:
    double pickGameValue() const { return pickGame; }
};

}  // namespace drev::game
