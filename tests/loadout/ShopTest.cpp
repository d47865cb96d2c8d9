/*
 * Works the shop screen through its button methods and checks both what is on show and what
 * PlayerPrefs keeps: coins, purchase flags and selection flags. Stored values have to be written
 * after Fresh() and before Open(), because the shop reads them as it starts. Item numbers passed
 * to PurchaseCar and btnNext2 count from 1, while btn_ShowCar, CarIndex, PurchaseKey and the lists
 * count from 0. Tests that go through a table of cases open a new shop for each one.
 */
#include <optional>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/UI.h"
#include "game/loadout/CarSelection.h"
#include "game/loadout/ShopDisplay.h"
#include "tests/loadout/LoadoutSupport.h"

namespace drev::game::testing {
namespace {

constexpr int kItems = 5;
constexpr int kPrices[kItems] = {10, 20, 30, 40, 50};

// A shop of five items: panels Panel0 … Panel4 (each with a stat bar and the lock Lock<i>), models Model0 …
// Model4, prices 10 to 50, and the less-coins message.
void BuildTestShop() {
    auto shop = GameObject::Create("Shop")->AddComponent<CarSelection>();
    shop->SourceSound = shop->object().AddComponent<AudioSource>();
    shop->SourceSound->clip = "click";
    shop->LessCoinSprite = GameObject::Create("LessCoins");
    shop->GameLink = "https://play.google.com/store/apps/details?id=com.drevmark.game";
    shop->AccountLink = "https://play.google.com/store/apps/developer?id=Drevmark";
    // The lists are parallel: entry i of Stats, CarsImages, Cars, LockSprite and Price belongs to
    // the same item, so each pass must add one to each of them.
    for (int i = 0; i < kItems; ++i) {
        auto panel = GameObject::Create("Panel" + std::to_string(i));
        auto bar = GameObject::Create("Bar", panel);
        shop->Stats.push_back(bar->AddComponent<Image>());
        shop->CarsImages.push_back(panel);
        shop->Cars.push_back(GameObject::Create("Model" + std::to_string(i)));
        // The lock is a child of its panel, which gives it the path LockThere looks up, such as
        // Panel1/Lock1.
        shop->LockSprite.push_back(GameObject::Create("Lock" + std::to_string(i), panel));
        shop->Price.push_back(kPrices[i]);
    }
}

class ShopTest : public LoadoutFixture {
protected:
    void SetUp() override {
        LoadoutFixture::SetUp();
        catalog.Add("TestShop", BuildTestShop);
        Fresh();
    }
    // Boots the scene and finds its shop again, so `shop` does not point at the one from an
    // earlier case.
    CarSelection& Open() {
        Boot("TestShop");
        shop = FindObjectOfType<CarSelection>();
        return *shop;
    }
    // The index of the one item on show (panel and model), -1 for none; fails on a mixed display.
    int Shown() const {
        int shown = -1;
        for (int i = 0; i < kItems; ++i) {
            bool panel = shop->CarsImages[static_cast<std::size_t>(i)]->activeSelf();
            bool model = shop->Cars[static_cast<std::size_t>(i)]->activeSelf();
            EXPECT_EQ(panel, model) << "item " << i;
            if (panel) {
                // `shown` is still -1 at the first active panel, so a second one is reported here.
                // The check does not stop the loop, and the later index is returned.
                EXPECT_EQ(shown, -1) << "two items on show";
                shown = i;
            }
        }
        return shown;
    }
    bool LockThere(int i) const {
        // Looks in the world rather than in LockSprite, so a lock that has been removed is not
        // found. Locks under panels that are not on show must still be found.
        return static_cast<bool>(engine->world().FindPath("Panel" + std::to_string(i) + "/Lock" + std::to_string(i)));
    }
    bool MessageShown() const { return shop->LessCoinSprite->activeSelf(); }
    Ref<CarSelection> shop;
};

TEST_F(ShopTest, FirstRunShowsTheFirstItemWithEveryLockAndNoCoins) {
    Open();
    EXPECT_EQ(shop->Coins, 0);
    EXPECT_EQ(shop->CarIndex, 0);
    EXPECT_EQ(Shown(), 0);
    EXPECT_FALSE(MessageShown());
    for (int i = 0; i < kItems; ++i) EXPECT_TRUE(LockThere(i)) << i;
}

TEST_F(ShopTest, StoredPurchasesRemoveTheirLocksAtStartAndFlagsBeyondTheLocksAreIgnored) {
    // These keys count from 0: 1 is the second item, and 5 lies past the last lock, which is 4.
    PlayerPrefs::SetInt("PuechasedTruck1", 1);
    PlayerPrefs::SetInt("PuechasedTruck3", 2);  // only 1 means owned
    PlayerPrefs::SetInt("PuechasedTruck5", 1);  // past the last lock
    Open();
    // Lets the removals made at start take effect before the locks are looked up.
    Frame();
    EXPECT_TRUE(LockThere(0));
    EXPECT_FALSE(LockThere(1));
    EXPECT_TRUE(LockThere(3));
    // A flag beyond the locks must not end in a logged script error either.
    for (auto& line : Log::Lines()) EXPECT_FALSE(line.starts_with("Error in")) << line;
}

// Purchases by item number: what the balance, the purchase flag, the lock and the message show afterwards.
TEST_F(ShopTest, Purchases) {
    struct Case {
        const char* name;
        int coins;
        bool owned;
        int number;
        int coinsAfter;
        bool ownedAfter;
        bool message;
    };
    // Item 3 costs 30, so 30 coins leave 0 and 29 are refused with the message. Item 1 costs 10
    // and leaves 90 of 100. For numbers 6 and 0 the ownedAfter column is not read, as no item
    // stands behind them.
    const Case cases[] = {
        {"exactly the price", 30, false, 3, 0, true, false},
        {"one coin short", 29, false, 3, 29, false, true},
        {"more than enough", 100, false, 1, 90, true, false},
        // Owned already: charging again would lose the coins for nothing.
        {"already owned", 100, true, 3, 100, true, false},
        {"no such item", 100, false, 6, 100, false, false},
        {"item number 0", 100, false, 0, 100, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        PlayerPrefs::SetInt("Coins", c.coins);
        // PurchaseCar counts from 1 and PurchaseKey from 0, hence the minus one.
        if (c.owned) PlayerPrefs::SetInt(CarSelection::PurchaseKey(c.number - 1), 1);
        Open();
        shop->PurchaseCar(c.number);
        Frame();
        // The click is expected in all cases, refused purchases included.
        EXPECT_TRUE(SoundStarted("click"));
        EXPECT_EQ(shop->Coins, c.coinsAfter);
        // The stored balance must agree with the one on the screen, so that a later visit starts
        // from the right sum.
        EXPECT_EQ(PlayerPrefs::GetInt("Coins", 0), c.coinsAfter);
        EXPECT_EQ(MessageShown(), c.message);
        if (c.number >= 1 && c.number <= kItems) {
            const int i = c.number - 1;
            EXPECT_EQ(PlayerPrefs::GetInt(CarSelection::PurchaseKey(i), 0) == 1, c.ownedAfter);
            EXPECT_EQ(LockThere(i), !c.ownedAfter);
            EXPECT_EQ(Shown(), 0) << "a purchase does not change the item on show";
        } else {
            EXPECT_TRUE(
                Logged("CarSelection: no price for item number " + std::to_string(c.number) + "; nothing bought"));
        }
    }
}

TEST_F(ShopTest, APurchaseLastsIntoTheNextVisit) {
    PlayerPrefs::SetInt("Coins", 25);
    Open();
    shop->PurchaseCar(2);
    engine->RequestLoad("TestShop");
    // The load is only requested above and happens within these frames. The old shop goes with its
    // scene, so it has to be found again.
    Frames(2);
    shop = FindObjectOfType<CarSelection>();
    // Item 2 costs 20, leaving 5 of the 25 coins, and its lock is number 1.
    EXPECT_EQ(shop->Coins, 5);
    EXPECT_FALSE(LockThere(1));
    EXPECT_TRUE(LockThere(0));
}

// The showing buttons from a fresh screen: the item on show afterwards (-1: none) and CarIndex.
TEST_F(ShopTest, Stepping) {
    enum Op { Next, Prev, First, Last, Show3 };
    struct Case {
        const char* name;
        std::vector<Op> ops;
        int shown;
        int index;
    };
    // CarIndex stays within 0 to 4 even when a step past either end leaves nothing on show: the
    // fifth Next hides the last item but keeps the index at 4. A jump shows its item without
    // moving the index, so after Show3 the next step goes to 1, and item 3 must be hidden again.
    const Case cases[] = {
        {"to the last", {Next, Next, Next, Next}, 4, 4},
        {"past the last", {Next, Next, Next, Next, Next}, -1, 4},
        {"before the first", {Prev}, -1, 0},
        {"first after an empty display", {Prev, First}, 0, 0},
        {"last after an empty display", {Next, Next, Next, Next, Next, Last}, 4, 4},
        {"last then previous", {Last, Prev}, 3, 3},
        {"a jump leaves the index", {Show3}, 3, 0},
        {"next after a jump goes on from the index", {Show3, Next}, 1, 1},
        {"previous after a jump", {Next, Next, Show3, Prev}, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        Open();
        // No frame runs between the presses, so each button has to change the display within its
        // own call.
        for (Op op : c.ops) {
            switch (op) {
                case Next: shop->btn_NextCar(); break;
                case Prev: shop->btn_PreviousCar(); break;
                case First: shop->btn_First_Car(); break;
                case Last: shop->btn_Last_Car(); break;
                case Show3: shop->btn_ShowCar(3); break;
            }
        }
        EXPECT_EQ(Shown(), c.shown);
        EXPECT_EQ(shop->CarIndex, c.index);
        EXPECT_FALSE(SoundStarted("click")) << "showing plays no sound";
    }
}

TEST_F(ShopTest, SteppingEmptiesTheStatBarsAndAJumpDoesNot) {
    Open();
    for (auto& bar : shop->Stats) bar->SetFillAmount(0.5f);
    shop->btn_ShowCar(2);
    EXPECT_FLOAT_EQ(shop->Stats[0]->fillAmount(), 0.5f);
    shop->btn_NextCar();
    // All the bars are emptied, not just the one of the item that comes on show.
    for (auto& bar : shop->Stats) EXPECT_FLOAT_EQ(bar->fillAmount(), 0);
}

TEST_F(ShopTest, PickingWritesTheSelectionFlagsAndGoesOn) {
    struct Case {
        const char* name;
        std::optional<int> pick;  // none: continue without a pick
        std::vector<int> flags;   // CarNumber1 … CarNumber5
    };
    const Case cases[] = {{"pick item 2", 2, {0, 1, 0, 0, 0}},
                          {"continue without a pick", std::nullopt, {0, 0, 0, 0, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        // All flags start at 1, so a 0 found later must have been written by the shop. The default
        // of -1 used in the check tells a missing key from a stored 0.
        for (int k = 1; k <= kItems; ++k) PlayerPrefs::SetInt(CarSelection::SelectionKey(k), 1);
        PlayerPrefs::SetInt("CarNumber7", 1);  // beyond the items: left as it was
        Open();
        if (c.pick) shop->btnNext2(*c.pick);
        else shop->btnNext();
        // The button only asks for the new scene; the change itself comes with the next frame.
        EXPECT_TRUE(engine->loadPending());
        Frame();
        EXPECT_EQ(engine->activeScene(), "LevelSelection");
        for (int k = 1; k <= kItems; ++k)
            EXPECT_EQ(PlayerPrefs::GetInt(CarSelection::SelectionKey(k), -1), c.flags[static_cast<std::size_t>(k - 1)])
                << "CarNumber" << k;
        EXPECT_EQ(PlayerPrefs::GetInt("CarNumber7", 0), 1);
        EXPECT_EQ(SoundStarted("click"), !c.pick) << "the pick plays no sound, continue does";
    }
}

TEST_F(ShopTest, OverlappingLessCoinMessagesHideWhenTheEarliestEnds) {
    Open();
    // There are no coins here, so both purchases are refused and each starts its own one-second
    // message.
    shop->PurchaseCar(1);
    EXPECT_TRUE(MessageShown());
    Seconds(0.5);
    shop->PurchaseCar(1);
    EXPECT_TRUE(MessageShown());
    // Now at 0.95 s, just before the first message ends. At 1.05 s it has hidden the sprite,
    // although the second would run until 1.5 s. The remaining checks fall at 1.35 s and 1.65 s,
    // on either side of that second end.
    Seconds(0.45);
    EXPECT_TRUE(MessageShown());
    Seconds(0.1);  // 1 s after the first
    EXPECT_FALSE(MessageShown());
    Seconds(0.3);
    EXPECT_FALSE(MessageShown());
    Seconds(0.3);  // the second ends too, and hides what is hidden already
    EXPECT_FALSE(MessageShown());
}

TEST_F(ShopTest, EscapeAndBackGoToTheMainMenuAndTheOutsidePagesOpen) {
    Open();
    shop->Rate();
    shop->More();
    // The cast holds only while the fixture gives the engine a RecordingUrlOpener, which notes the
    // pages in the order they were asked for.
    auto& opened = static_cast<RecordingUrlOpener&>(engine->urlOpener()).opened;
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0], shop->GameLink);
    EXPECT_EQ(opened[1], shop->AccountLink);
    EXPECT_EQ(engine->activeScene(), "TestShop");

    // The key is only queued here; the next frame reads it and must also complete the change of
    // scene.
    engine->input().QueueKeyDown("escape");
    Frame();
    EXPECT_EQ(engine->activeScene(), "MainMenu");
}

}  // namespace
}  // namespace drev::game::testing
