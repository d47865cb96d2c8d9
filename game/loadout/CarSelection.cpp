/*
 * Runs a shop screen whose lasting state lives in PlayerPrefs: the coin balance, one purchase flag
 * per item and one selection flag per item. Start loads the balance, shows item 0 and strips the
 * locks from items already bought. The stepping buttons clear the display and then switch one item
 * on through parallel arrays of panels and models. PurchaseCar changes the balance and the
 * purchase flag, while btnNext2 records the pick and loads the next scene. A completed rewarded
 * video passes from EarnCoins through CompleteMethod to animate, which pays into the same Coins
 * that purchases draw on.
 */
#include "game/loadout/CarSelection.h"

#include "engine/core/Log.h"
#include "engine/core/Platform.h"
#include "engine/core/Saturating.h"
#include "engine/core/Scene.h"
#include "engine/core/TypeImpl.h"
#include "engine/input/Input.h"
#include "engine/store/PlayerPrefs.h"
#include "game/shared/BackKey.h"
#include "game/shared/SceneValues.h"

namespace drev::game {

namespace {

std::string Element(const char* array, int i) { return std::string(array) + "[" + std::to_string(i) + "]"; }

// An index outside the list and an unset entry both come back as null, so callers need a single
// test for the two cases.
template <class T>
T* At(const std::vector<Ref<T>>& v, int i) {
    return i >= 0 && i < static_cast<int>(v.size()) ? v[static_cast<std::size_t>(i)].get() : nullptr;
}

}  // namespace

// The strings are the registered names and stand apart from the C++ names, so renaming a member
// does not rename what is registered here.
void CarSelection::Describe(TypeBuilder<CarSelection>& t) {
    t.field("rewardprefab", &CarSelection::rewardprefab)
        .field("destination", &CarSelection::destination)
        .field("parent", &CarSelection::parent)
        .field("amount", &CarSelection::amount)
        .field("RewardedCoinsButton", &CarSelection::RewardedCoinsButton)
        .property("coinsInFlight", &CarSelection::coinsInFlight)
        .field("SourceSound", &CarSelection::SourceSound)
        .field("CoinsSound", &CarSelection::CoinsSound)
        .field("LessCoinSprite", &CarSelection::LessCoinSprite)
        .field("CarsImages", &CarSelection::CarsImages)
        .field("Cars", &CarSelection::Cars)
        .field("Price", &CarSelection::Price)
        .field("GameLink", &CarSelection::GameLink)
        .field("AccountLink", &CarSelection::AccountLink)
        .field("LockSprite", &CarSelection::LockSprite)
        .readOnly("CarIndex", &CarSelection::CarIndex)
        .readOnly("Coins", &CarSelection::Coins)
        .field("Stats", &CarSelection::Stats)
        .field("PriceTexts", &CarSelection::PriceTexts)
        .op("EarnCoins", &CarSelection::EarnCoins)
        .op("CompleteMethod", &CarSelection::CompleteMethod)
        .op("animate", &CarSelection::animate)
        .op("PlayCoinsSound", &CarSelection::PlayCoinsSound)
        .op("btn_NextCar", &CarSelection::btn_NextCar)
        .op("btn_PreviousCar", &CarSelection::btn_PreviousCar)
        .op("btn_First_Car", &CarSelection::btn_First_Car)
        .op("btn_Last_Car", &CarSelection::btn_Last_Car)
        .op("btn_ShowCar", &CarSelection::btn_ShowCar)
        .op("PurchaseCar", &CarSelection::PurchaseCar)
        .op("btnNext2", &CarSelection::btnNext2)
        .op("btnNext", &CarSelection::btnNext)
        .op("btnBack", &CarSelection::btnBack)
        .op("Rate", &CarSelection::Rate)
        .op("More", &CarSelection::More)
        .op("PlaySound", &CarSelection::PlaySound);
}

void CarSelection::Start() {
    if (SourceSound) SourceSound->Stop();
    if (CoinsSound) CoinsSound->Stop();
    SetShown(LessCoinSprite, false, *this, "LessCoinSprite");
    // Shown only once a rewarded video is ready.
    if (RewardedCoinsButton) RewardedCoinsButton->SetActive(false);
    Coins = PlayerPrefs::GetInt("Coins", 0);
    DisableImages();
    ShowItem(0);
    CarIndex = 0;
    DestroyLockSprites();
}

void CarSelection::Update() {
    RewardedCoins::ShowButtonWhenReady(RewardedCoinsButton);
    if (BackKeyDown()) btnBack();
}

void CarSelection::OnDestroy() { rewards_.PayInFlight(Coins); }

void CarSelection::EarnCoins() {
    PlaySound();
    RewardedCoins::RequestVideo(*this, [this](bool completed, std::string advertiser) {
        CompleteMethod(completed, std::move(advertiser));
    });
}

void CarSelection::CompleteMethod(bool completed, std::string /*advertiser*/) {
    if (completed) animate();
}

// In the shop each coin that lands rings.
void CarSelection::animate() {
    // Payment is spread over the callbacks: ten of them make ten calls to Pay with 1 coin each.
    rewards_.Animate(*this, {rewardprefab, destination, parent, amount, RewardedCoinsButton}, [this] {
        PlayCoinsSound();
        RewardedCoins::Pay(Coins, 1);
    });
}

void CarSelection::PlayCoinsSound() {
    if (CoinsSound) CoinsSound->Play();
}

// Hides nothing itself, so callers run DisableImages first. Panel and model are looked up
// separately: if the panel is missing, that is logged and the model still appears.
void CarSelection::ShowItem(int i) {
    if (GameObject* panel = At(CarsImages, i)) panel->SetActive(true);
    else LogMissing(*this, Element("CarsImages", i));
    if (GameObject* model = At(Cars, i)) model->SetActive(true);
    else LogMissing(*this, Element("Cars", i));
}

void CarSelection::DisableImages() {
    for (auto& panel : CarsImages)
        if (panel) panel->SetActive(false);
    for (auto& model : Cars)
        if (model) model->SetActive(false);
}

void CarSelection::DestroyLockSprites() {
    for (int i = 0; i < static_cast<int>(LockSprite.size()); ++i) {
        // A flag that was never stored reads as 0, so an item counts as locked until PurchaseCar
        // writes 1.
        if (PlayerPrefs::GetInt(PurchaseKey(i), 0) != 1) continue;
        if (auto& lock = LockSprite[static_cast<std::size_t>(i)]) Destroy(lock);
        ShowOwned(i);
    }
}

void CarSelection::ShowOwned(int i) {
    // A shop built without price labels still sells; there is just nothing to mark.
    if (Text* price = At(PriceTexts, i)) price->text = kOwnedText;
}

// Dropping a bar to 0 is enough to make it fill again, because StatsFilling::Update adds to a bar
// while it is not above its target.
void CarSelection::ResetStats() {
    for (auto& bar : Stats)
        if (bar) bar->SetFillAmount(0);
}

void CarSelection::btn_NextCar() {
    ResetStats();
    DisableImages();
    // The display is already cleared when the range is tested. With 16 panels and CarIndex 15, 15
    // < 15 fails: nothing is shown and the index stays 15, so a step back then shows item 14.
    if (CarIndex < itemCount() - 1) {
        ++CarIndex;
        ShowItem(CarIndex);
    }
}

void CarSelection::btn_PreviousCar() {
    ResetStats();
    DisableImages();
    if (CarIndex >= 1) {
        --CarIndex;
        ShowItem(CarIndex);
    }
}

void CarSelection::btn_First_Car() {
    ResetStats();
    DisableImages();
    ShowItem(0);
    CarIndex = 0;
}

void CarSelection::btn_Last_Car() {
    ResetStats();
    DisableImages();
    // Calling back() on an empty vector is undefined behaviour, so both lists are tested before
    // either is used.
    if (CarsImages.empty() || Cars.empty()) {
        LogMissing(*this, "CarsImages or Cars");
        return;
    }
    if (auto& panel = CarsImages.back()) panel->SetActive(true);
    if (auto& model = Cars.back()) model->SetActive(true);
    CarIndex = itemCount() - 1;
}

// CarNumber is used directly as an index from 0 here, whereas PurchaseCar takes a number from 1.
void CarSelection::btn_ShowCar(int CarNumber) {
    DisableImages();
    ShowItem(CarNumber);
}

// All refusals come before the first change, so a refused purchase leaves the lock, the balance
// and the flags as they were. Number 3 uses Price[2], LockSprite[2] and the flag
// "PuechasedTruck2".
void CarSelection::PurchaseCar(int CarNumber) {
    PlaySound();
    if (CarNumber < 1 || CarNumber > static_cast<int>(Price.size())) {
        Log::Write("CarSelection: no price for item number " + std::to_string(CarNumber) + "; nothing bought");
        return;
    }
    const int i = CarNumber - 1;
    // An item already owned is not charged again: its price would be lost for nothing.
    if (PlayerPrefs::GetInt(PurchaseKey(i), 0) == 1) return;
    // A balance equal to the price is enough: 300 coins buy an item priced 300 and leave 0.
    if (Coins < Price[static_cast<std::size_t>(i)]) {
        StartCoroutine(LessCoinMessage());
        return;
    }
    // A missing lock picture is only logged; the purchase still goes through.
    if (GameObject* lock = At(LockSprite, i)) Destroy(Ref<GameObject>(lock));
    else LogMissing(*this, Element("LockSprite", i));
    Coins = SubtractSaturating(Coins, Price[static_cast<std::size_t>(i)]);
    PlayerPrefs::SetInt("Coins", Coins);
    // GunLoader::LoadGun reads this same key to decide which guns are carried, so the key and the
    // value 1 must stay in step with it.
    PlayerPrefs::SetInt(PurchaseKey(i), 1);
    ShowOwned(i);
}

// Runs as a coroutine: it suspends at co_await, so the screen keeps working while the message is
// up.
Routine CarSelection::LessCoinMessage() {
    SetShown(LessCoinSprite, true, *this, "LessCoinSprite");
    WaitForSeconds shown{kLessCoinSeconds};
    co_await shown;
    SetShown(LessCoinSprite, false, *this, "LessCoinSprite");
}

void CarSelection::DisbaleCars() {
    // Selection keys count from 1, so the loop covers 1 up to and including the number of models.
    for (int j = 1; j <= static_cast<int>(Cars.size()); ++j) PlayerPrefs::SetInt(SelectionKey(j), 0);
}

void CarSelection::btnNext2(int CarNumber) {
    // The old flags must be cleared before the new one is set; the other way round would wipe out
    // the pick. Afterwards, among the numbers of Cars, no flag but the chosen one is 1, which is
    // what ShowCar relies on.
    DisbaleCars();
    PlayerPrefs::SetInt(SelectionKey(CarNumber), 1);
    SceneManager::LoadScene("LevelSelection");
}

// Moves on without recording a pick, so the selection flags of all listed models are left at 0.
void CarSelection::btnNext() {
    PlaySound();
    DisbaleCars();
    SceneManager::LoadScene("LevelSelection");
}

void CarSelection::btnBack() {
    PlaySound();
    SceneManager::LoadScene("MainMenu");
}

void CarSelection::Rate() {
    PlaySound();
    Application::OpenURL(GameLink);
}

void CarSelection::More() {
    PlaySound();
    Application::OpenURL(AccountLink);
}

void CarSelection::PlaySound() {
    // A click that cannot sound must not cost the button its action.
    if (SourceSound) SourceSound->Play();
}

}  // namespace drev::game

DREV_REGISTER_TYPE(drev::game::CarSelection);
