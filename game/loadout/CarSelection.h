#pragma once

#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"
#include "engine/ui/UI.h"
#include "game/ads/RewardedCoins.h"

namespace drev::game {

// The gun shop ("CarShop"). The screen shows one item at a time (its picture panel and its model), buys
// locked items with coins and lets the player pick one on the way to level selection. Item index i counts
// from 0 (arrays, the purchase flag "PuechasedTruck" + i); item number k = i + 1 is what the purchase and
// pick buttons pass (and the selection flag "CarNumber" + k).
//
// The stepping buttons keep their habits, since that is how the screen works: stepping past either end
// leaves the display empty and the index where it was, and btn_ShowCar shows an item without moving
// CarIndex, so the next step goes on from the item the last stepping button showed.
class CarSelection final : public Behaviour {
public:
    static constexpr const char* kTypeName = "CarSelection";
    static void Describe(TypeBuilder<CarSelection>& t);
    static constexpr double kLessCoinSeconds = 1;

    // Rewarded coins.
    Ref<GameObject> rewardprefab;
    Ref<GameObject> destination;
    Ref<GameObject> parent;
    int amount = 0;
    Ref<GameObject> RewardedCoinsButton;

    Ref<AudioSource> SourceSound;
    Ref<AudioSource> CoinsSound;
    Ref<GameObject> LessCoinSprite;
    std::vector<Ref<GameObject>> CarsImages;
    std::vector<Ref<GameObject>> Cars;
    std::vector<int> Price;
    // Each item's price label; it reads kOwnedText once the item is bought.
    std::vector<Ref<Text>> PriceTexts;
    static constexpr const char* kOwnedText = "Owned";
    std::string GameLink;
    std::string AccountLink;
    std::vector<Ref<GameObject>> LockSprite;
    int CarIndex = 0;
    int Coins = 0;
    std::vector<Ref<Image>> Stats;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void btn_NextCar();
    void btn_PreviousCar();
    void btn_First_Car();
    void btn_Last_Car();
    void btn_ShowCar(int CarNumber);
    void PurchaseCar(int CarNumber);
    void btnNext2(int CarNumber);
    void btnNext();
    void btnBack();
    void Rate();
    void More();
    void PlaySound();

    void EarnCoins();
    void CompleteMethod(bool completed, std::string advertiser);
    void animate();
    void PlayCoinsSound();
    int coinsInFlight() const { return rewards_.inFlight(); }
    const RewardedCoins& rewards() const { return rewards_; }

    static std::string PurchaseKey(int index) { return "PuechasedTruck" + std::to_string(index); }
    static std::string SelectionKey(int number) { return "CarNumber" + std::to_string(number); }

private:
    RewardedCoins rewards_;
    void DisableImages();
    void DestroyLockSprites();
    void ShowOwned(int i);
    void DisbaleCars();
    void ResetStats();
    Routine LessCoinMessage();
    // Shows the picture panel and model of item index i; entries the scene left out are logged and skipped.
    void ShowItem(int i);
    int itemCount() const { return static_cast<int>(CarsImages.size()); }
};

}  // namespace drev::game
