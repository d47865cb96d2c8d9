#include <algorithm>
#include <string>

#include "engine/audio/Audio.h"
#include "engine/physics/Physics.h"
#include "engine/render/Shape.h"
#include "game/loadout/CarSelection.h"
#include "game/loadout/ShopDisplay.h"
#include "game/menus/ShowCoins.h"
#include "game/shared/OutsidePages.h"
#include "scenes/GameScenes.h"
#include "scenes/GunModels.h"
#include "scenes/Layout.h"
#include "scenes/LoadoutGuns.h"
#include "scenes/SceneSounds.h"

namespace drev::scenes {

namespace {

// The models stand in the right-hand part of the view, above the buttons there (screen centre 1040, 440).
constexpr Vec3 kShopCamera{0, 1, -6};
constexpr Vec3 kModelSpot{3.85f, 1.77f, 0};
constexpr float kShownLength = 1.3f;  // the least length of a model on the stand

const char* const kStatNames[4] = {"Damage", "Rate", "Magazine", "Range"};
constexpr float kStatFillSeconds[4] = {2, 2, 2, 2};

// One gun's model: it turns when dragged, on a stand that turns by itself; guns with a drum or barrels
// spin them.
Ref<GameObject> BuildModel(Ref<GameObject> showroom, int number, const ShopGun& gun) {
    auto model = BuildGunModel(gun, "Gun" + std::to_string(number), showroom);
    // A pistol on the stand is shown as large as the long guns.
    if (const float length = BoundsOf(*model).size().x; length > 0 && length < kShownLength)
        ScaleModel(*model, kShownLength / length);
    const Vec3 size = BoundsOf(*model).size();
    // The gun's body on the spot, where the view's eye falls.
    const Vec3 middle = model->childCount() > 0 ? model->GetChild(0)->transform.localPosition() : Vec3{};
    model->transform.SetLocalPosition(kModelSpot - middle);
    // A drag grabs the gun anywhere on it: the collider spans the whole model, a thin one made thick enough.
    model->AddComponent<BoxCollider>()->size = {std::max(size.x, 0.3f), std::max(size.y, 0.3f), std::max(size.z, 0.3f)};
    auto body = model->AddComponent<Rigidbody>();
    body->useGravity = false;
    body->angularDrag = 3;
    auto rotator = model->AddComponent<game::Rotator>();
    rotator->RotationSpeed = 40;
    if (auto spinner = model->FindChild("Spinner")) {
        auto spin = spinner->AddComponent<game::WheelMover>();
        spin->X = true;
        spin->turnSpeed = 6;
    }
    return model;
}

// One gun's picture panel: name across the top, its picture (drawn from its model) with price and the
// picked marker beside it, four stat bars, the pick button, and the lock overlay over picture and stats with
// the buy button on it, so buying goes with the overlay. Nothing overlaps the name, the price or Buy.
struct Panel {
    Ref<GameObject> panel, lock;
    Ref<Text> price;
};

Panel BuildPanel(Ref<GameObject> items, int number, const ShopGun& gun, Ref<game::CarSelection> shop) {
    const std::string n = std::to_string(number);
    Panel p;
    p.panel = Element(items, "pnGun" + n, {40, 100, 760, 455});
    Label(p.panel, "txtName", {60, 505, 720, 45}, gun.name)->fontSize = 32;
    // A dark plate behind the picture, so that the panel reads as a picture while none is drawn yet.
    Picture(p.panel, "imgPlate", {60, 330, 470, 170}, "gun" + n + "_picture")->raycastTarget = false;
    Picture(p.panel, "imgPicture", {60, 330, 470, 170}, "preview:gun/" + std::to_string(number - 1))->raycastTarget =
        false;
    p.price = Label(p.panel, "txtPrice", {560, 440, 230, 40}, std::to_string(gun.price) + " coins");
    auto picked = Label(p.panel, "CarNumber" + n, {560, 390, 230, 40}, "Picked");
    picked->object().AddComponent<game::ShowCar>();

    const auto fills = StatFills(gun);
    for (int s = 0; s < 4; ++s) {
        const float y = 290 - 35.0f * static_cast<float>(s);
        Label(p.panel, std::string("txt") + kStatNames[s], {60, y, 170, 30}, kStatNames[s])->fontSize = 24;
        // A faint track shows how far the bar could go.
        Picture(p.panel, std::string("trk") + kStatNames[s], {240, y + 1, 290, 28}, "")->color = {1, 1, 1, 0.12f};
        auto bar = Picture(p.panel, std::string("bar") + kStatNames[s], {240, y + 1, 290, 28}, "stat_bar");
        auto filling = bar->object().AddComponent<game::StatsFilling>();
        filling->FillAmt = fills[static_cast<std::size_t>(s)];
        filling->Diviser = static_cast<int>(kStatFillSeconds[s]);
        shop->Stats.push_back(bar);
    }

    auto pick = ButtonAt(p.panel, "btnPick", {560, 130, 230, 80}, shop, "btnNext2", {number});
    Captioned(pick, "Pick");
    p.lock = Element(p.panel, "lock", {40, 180, 510, 325});
    p.lock->AddComponent<Image>()->sprite = "lock_overlay";
    Label(p.lock, "txtLocked", {60, 440, 470, 50}, "Locked");  // over the gun's picture, clear of the stats
    auto buy = ButtonAt(p.lock, "btnBuy", {560, 230, 230, 80}, shop, "PurchaseCar", {number});
    Captioned(buy, "Buy");
    return p;
}

}  // namespace

void BuildCarShop() {
    auto controller = GameObject::Create("CarSelection");
    auto shop = controller->AddComponent<game::CarSelection>();
    auto click = controller->AddComponent<AudioSource>();
    click->clip = "click";
    auto coins = controller->AddComponent<AudioSource>();
    coins->clip = "coins";
    shop->SourceSound = click;
    shop->CoinsSound = coins;
    shop->GameLink = game::OutsidePages::Game().DetailsPage();
    shop->AccountLink = game::OutsidePages::Game().DeveloperPage();

    auto showroom = GameObject::Create("Showroom");
    auto camera = GameObject::Create("ShopCamera", showroom);
    camera->SetTag("MainCamera");
    camera->transform.SetLocalPosition(kShopCamera);
    camera->AddComponent<Camera>();
    auto stand = Shaped(showroom, "Stand", kModelSpot + Vec3{0, -0.6f, 0}, {1.8f, 0.1f, 1.8f}, ShapeKind::Cylinder,
                        {0.3f, 0.3f, 0.35f, 1});
    stand->AddComponent<game::ObjectRotator>()->RotationSpeedY = 30;

    auto canvas = CanvasRoot("Canvas", 0);
    MenuMusic(*canvas);
    // Presses pass through the backdrop to the showroom, where a model turns under a drag.
    Anchored(Picture(canvas, "imgBackground", kFullScreen, "shop_background"), Anchor::Stretch)->raycastTarget = false;
    Anchored(Label(canvas, "txtTitle", {440, 560, 400, 55}, "Gun shop"), Anchor::Top);
    // The coin counter at the top right, and below it the rewarded-coins button that appears once a video is
    // ready, above the turning model.
    controller->transform.SetLocalPosition({640, 360, 0});
    RewardedCoinsParts reward = AddRewardedCoins(canvas, controller, shop, {1060, 490, 180, 60}, {1120, 562, 120, 50});
    Anchored(reward.counter, Anchor::TopRight);
    Anchored(reward.button, Anchor::TopRight);
    GiveRewardedCoins(*shop, reward, canvas);

    auto items = Anchored(Element(canvas, "pnItems", {40, 100, 760, 455}), Anchor::Left);
    const auto guns = ShopGuns();
    for (std::size_t i = 0; i < guns.size(); ++i) {
        const int number = static_cast<int>(i) + 1;
        Panel p = BuildPanel(items, number, guns[i], shop);
        shop->CarsImages.push_back(p.panel);
        shop->LockSprite.push_back(p.lock);
        shop->Price.push_back(guns[i].price);
        shop->PriceTexts.push_back(p.price);
        shop->Cars.push_back(BuildModel(showroom, number, guns[i]));
    }

    struct Control {
        const char* name;
        Rect rect;
        const char* operation;
        const char* caption;
        Anchor anchor;
    };
    // The stepping row under the item panel; the way on, the store pages at the bottom right; back at the top
    // left.
    const Control controls[] = {
        {"btnFirst", {60, 100, 110, 70}, "btn_First_Car", "|<", Anchor::BottomLeft},
        {"btnPrevious", {180, 100, 110, 70}, "btn_PreviousCar", "<", Anchor::BottomLeft},
        {"btnNext", {300, 100, 110, 70}, "btn_NextCar", ">", Anchor::BottomLeft},
        {"btnLast", {420, 100, 110, 70}, "btn_Last_Car", ">|", Anchor::BottomLeft},
        {"btnContinue", {840, 140, 400, 80}, "btnNext", "Continue", Anchor::BottomRight},
        {"btnBack", {40, 560, 160, 55}, "btnBack", "Back", Anchor::TopLeft},
        {"btnRate", {840, 230, 190, 60}, "Rate", "Rate us", Anchor::BottomRight},
        {"btnMore", {1050, 230, 190, 60}, "More", "More games", Anchor::BottomRight},
    };
    for (const Control& c : controls)
        Captioned(Anchored(ButtonAt(canvas, c.name, c.rect, shop, c.operation), c.anchor), c.caption);

    // Last, so that it draws over the panels while it shows: over the gun's picture, clear of Buy and the
    // name, and passing presses on, since it only tells.
    auto lessCoins = Anchored(Element(canvas, "pnLessCoins", {60, 360, 470, 110}), Anchor::Left);
    auto lessImage = lessCoins->AddComponent<Image>();
    lessImage->sprite = "panel";
    lessImage->raycastTarget = false;
    Label(lessCoins, "txtLessCoins", {80, 385, 430, 60}, "Not enough coins");
    shop->LessCoinSprite = lessCoins;
}

}  // namespace drev::scenes
