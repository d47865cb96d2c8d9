#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/loop/Engine.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/HitTest.h"
#include "engine/ui/Layout.h"
#include "game/menus/LevelSelection.h"
#include "tests/support/GameScenes.h"

// Where the menu screens put their parts on a 16:9 screen and on a wide phone's, as ui::Placed lays them out.
namespace drev::game {
namespace {

struct ScreenSize {
    const char* what;
    int width, height;
};
constexpr ScreenSize kScreens[] = {{"the reference 1280 x 720", 1280, 720}, {"a wide phone, 2340 x 1080", 2340, 1080}};

bool Overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

std::string Describe(const Rect& r) {
    return "(" + std::to_string(r.x) + ", " + std::to_string(r.y) + ", " + std::to_string(r.width) + " x " +
           std::to_string(r.height) + ")";
}

class ScreensTest : public ::testing::Test, public drev::testing::GameScenesFixture {
protected:
    void SetUp() override { Fresh(); }

    void SizeScreen(const ScreenSize& s) {
        engine->world().screen().width = s.width;
        engine->world().screen().height = s.height;
    }
    Ref<GameObject> Find(const std::string& path) {
        auto o = engine->world().FindPath(path);
        EXPECT_TRUE(o) << path;
        return o;
    }
    Rect Placed(const GameObject& o) { return ui::Placed(o, engine->world().screen()); }
    float Scale(const GameObject& o) { return ui::ScaleOf(o, engine->world().screen()); }

    // Every button and toggle under `root`, shown or not.
    static void Buttons(const GameObject& root, std::vector<const GameObject*>& out) {
        if (root.GetComponent<Button>() || root.GetComponent<Toggle>()) out.push_back(&root);
        for (const auto& c : root.children())
            if (c) Buttons(*c, out);
    }
};

// What players must press stays on the screen and out of the strips at the top and bottom where a banner
// goes, on every panel of the menu screens (the promotions' own interstitial has a canvas of its own).
TEST_F(ScreensTest, EveryButtonOfTheMenuScreensIsOnTheScreenAndClearOfTheBannerStrips) {
    for (const char* scene : {"MainMenu", "LevelSelection", "CarShop"}) {
        Boot(scene);
        std::vector<const GameObject*> buttons;
        for (const char* canvas : {"Canvas", "ConsentCanvas"})
            if (auto root = engine->world().FindPath(canvas)) Buttons(*root, buttons);
        ASSERT_GT(buttons.size(), 5u) << scene;
        for (const ScreenSize& s : kScreens) {
            SizeScreen(s);
            for (const GameObject* b : buttons) {
                SCOPED_TRACE(std::string(scene) + ", " + s.what + ": " + b->path());
                const Rect r = Placed(*b);
                const float strip = 100 * Scale(*b) - 0.5f;
                EXPECT_GE(r.x, 0) << Describe(r);
                EXPECT_LE(r.x + r.width, static_cast<float>(s.width)) << Describe(r);
                EXPECT_GE(r.y, strip) << Describe(r);
                EXPECT_LE(r.y + r.height, static_cast<float>(s.height) - strip) << Describe(r);
            }
        }
    }
}

// The main menu's six choices: one size, one gap across and down, the grid in the middle of the screen.
TEST_F(ScreensTest, TheMainMenusChoicesLieOnOneGridOfEqualButtonsAndGaps) {
    struct Cell {
        const char* path;
        int row, column;
    };
    const Cell cells[] = {
        {"Canvas/pnMain/btnShare", 0, 0},   {"Canvas/pnMain/btnPlay", 0, 1},    {"Canvas/pnMain/btnMoreGames", 0, 2},
        {"Canvas/pnMain/btnMoreFun", 1, 0}, {"Canvas/pnMain/btnRateNow", 1, 1}, {"Canvas/pnMain/btnPrivacy", 1, 2},
    };
    Boot("MainMenu");
    for (const ScreenSize& s : kScreens) {
        SCOPED_TRACE(s.what);
        SizeScreen(s);
        auto first = Find(cells[0].path);
        ASSERT_TRUE(first);
        const Rect origin = Placed(*first);
        const Rect across = Placed(*Find("Canvas/pnMain/btnPlay"));
        const Rect down = Placed(*Find("Canvas/pnMain/btnMoreFun"));
        const float gapAcross = across.x - (origin.x + origin.width);
        const float gapDown = origin.y - (down.y + down.height);
        EXPECT_GT(gapAcross, 0);
        EXPECT_NEAR(gapAcross, gapDown, 0.5f) << "the gaps across and down";
        for (const Cell& c : cells) {
            SCOPED_TRACE(c.path);
            auto o = Find(c.path);
            ASSERT_TRUE(o);
            const Rect r = Placed(*o);
            EXPECT_NEAR(r.width, origin.width, 0.5f);
            EXPECT_NEAR(r.height, origin.height, 0.5f);
            EXPECT_NEAR(r.x, origin.x + static_cast<float>(c.column) * (origin.width + gapAcross), 0.5f);
            EXPECT_NEAR(r.y, origin.y - static_cast<float>(c.row) * (origin.height + gapDown), 0.5f);
        }
        const Rect last = Placed(*Find("Canvas/pnMain/btnPrivacy"));
        EXPECT_NEAR(origin.x, static_cast<float>(s.width) - (last.x + last.width), 0.5f) << "centred across";
    }
}

// Each screen's coin icon sits just left of the box the figure is drawn in, the box no wider than the figure,
// so that icon and number read as one, with a short balance or a long one.
TEST_F(ScreensTest, TheCoinIconSitsBesideItsFigureOnEveryScreenWithACounter) {
    struct Case {
        const char* scene;
        const char* counter;
    };
    const Case cases[] = {
        {"MainMenu", "Canvas/pnMain/txtCoins"},
        {"LevelSelection", "Canvas/pnModeSelection/txtCoins"},
        {"CarShop", "Canvas/txtCoins"},
    };
    for (const Case& c : cases) {
        float shortWidth = 0;
        for (int coins : {7, 123456}) {
            PlayerPrefs::SetInt("Coins", coins);
            Boot(c.scene);
            for (const ScreenSize& s : kScreens) {
                SCOPED_TRACE(std::string(c.scene) + ", " + std::to_string(coins) + " coins, " + s.what);
                SizeScreen(s);
                auto counter = Find(c.counter);
                ASSERT_TRUE(counter);
                auto icon = counter->FindChild("imgCoin");
                ASSERT_TRUE(icon);
                const Rect box = Placed(*counter), coin = Placed(*icon);
                const float gap = box.x - (coin.x + coin.width);
                EXPECT_GE(gap, 0) << "the icon is not over the figure";
                EXPECT_LE(gap, 10 * Scale(*counter)) << "icon " << Describe(coin) << ", figure " << Describe(box);
                EXPECT_NEAR(coin.y + coin.height / 2, box.y + box.height / 2, 1) << "level with the figure";
                const float perDigit = box.width / static_cast<float>(std::to_string(coins).size());
                EXPECT_LE(perDigit, 20 * Scale(*counter)) << "a digit's width, not a wide box's";
                if (coins == 7 && s.width == 1280) shortWidth = box.width;
                if (coins != 7 && s.width == 1280) {
                    EXPECT_GT(box.width, shortWidth) << "the box grows with the figure";
                }
            }
        }
    }
}

// A locked level shows its number, with the padlock in a corner apart from it, and a press on the number
// reaches the level's own button (which, disabled, does nothing) rather than something covering it.
TEST_F(ScreensTest, LockedLevelsKeepTheirNumberInViewWithThePadlockInACorner) {
    PlayerPrefs::SetInt("levelUnlock", 3);
    Boot("LevelSelection");
    auto screen = FindObjectOfType<LevelSelection>();
    ASSERT_TRUE(screen);
    screen->twenty();
    Frame();
    ASSERT_EQ(screen->levels.size(), 100u);
    for (const ScreenSize& s : kScreens) {
        SizeScreen(s);
        for (int i = 0; i < 20; ++i) {
            SCOPED_TRACE(std::string(s.what) + ", level " + std::to_string(i + 1));
            GameObject& button = screen->levels[static_cast<std::size_t>(i)]->object();
            auto number = button.FindChild("txtNumber");
            auto lock = button.FindChild("lock");
            ASSERT_TRUE(number && lock);
            ASSERT_TRUE(number->GetComponent<Text>());
            EXPECT_EQ(number->GetComponent<Text>()->text, std::to_string(i + 1));
            EXPECT_TRUE(number->activeInHierarchy());
            EXPECT_EQ(lock->activeInHierarchy(), i >= 3) << "locked from the fourth level on";
            const Rect numberAt = Placed(*number), lockAt = Placed(*lock), buttonAt = Placed(button);
            EXPECT_FALSE(Overlap(numberAt, lockAt)) << "number " << Describe(numberAt) << ", lock " << Describe(lockAt);
            EXPECT_TRUE(buttonAt.Contains(lockAt.center()) && buttonAt.Contains({lockAt.x, lockAt.y}) &&
                        buttonAt.Contains({lockAt.x + lockAt.width, lockAt.y + lockAt.height}))
                << "the padlock inside its button";
            if (s.width == 1280) {
                // The press rule works in reference units, which the reference screen's pixels are.
                auto top = ui::ElementAt(engine->world(), numberAt.center());
                EXPECT_EQ(ui::PressTarget(top).get(), &button) << (top ? top->path() : "nothing");
            }
        }
    }
}

// On the choice panel a locked environment's press lands on its lock (which tells what opens it) while its
// name and picture stay in view, and the lock message, when it shows, covers no button of the panel.
TEST_F(ScreensTest, TheEnvironmentCardsShowTheirNameAndPictureAndTheLockMessageCoversNoButton) {
    Boot("LevelSelection");
    auto message = Find("Canvas/bgText");
    ASSERT_TRUE(message);
    message->SetActive(true);
    std::vector<const GameObject*> buttons;
    Buttons(*Find("Canvas/pnModeSelection"), buttons);
    const char* names[] = {"Desert town", "Harbour", "Forest", "Snow base", "Night city"};
    for (const ScreenSize& s : kScreens) {
        SizeScreen(s);
        for (const GameObject* b : buttons) {
            SCOPED_TRACE(std::string(s.what) + ": " + b->path());
            EXPECT_FALSE(Overlap(Placed(*message), Placed(*b)));
        }
    }
    SizeScreen(kScreens[0]);
    for (int k = 0; k < 5; ++k) {
        const std::string card = "Canvas/pnModeSelection/btn" + std::to_string(k + 1);
        SCOPED_TRACE(card);
        auto name = Find(card + "/txtName");
        auto picture = Find(card + "/imgPreview");
        ASSERT_TRUE(name && picture);
        EXPECT_EQ(name->GetComponent<Text>()->text, names[k]);
        EXPECT_EQ(picture->GetComponent<Image>()->sprite, "preview:env/" + std::to_string(k));
        auto top = ui::PressTarget(ui::ElementAt(engine->world(), Placed(*picture).center()));
        ASSERT_TRUE(top);
        EXPECT_EQ(top->path(), k == 0 ? card : card + "/lock") << "a press on the picture";
    }
}

// In the shop nothing is drawn over a gun's name, its price or Buy: not the lock overlay, not the message that
// the coins are short; and the longest name fits its line.
TEST_F(ScreensTest, TheShopCoversNoGunsNamePriceOrBuyButton) {
    Boot("CarShop");
    auto message = Find("Canvas/pnLessCoins");
    ASSERT_TRUE(message);
    for (const ScreenSize& s : kScreens) {
        SizeScreen(s);
        for (int n = 1; n <= 16; ++n) {
            const std::string gun = "Canvas/pnItems/pnGun" + std::to_string(n);
            SCOPED_TRACE(std::string(s.what) + ": " + gun);
            auto name = Find(gun + "/txtName");
            auto price = Find(gun + "/txtPrice");
            auto lock = Find(gun + "/lock");
            auto buy = Find(gun + "/lock/btnBuy");
            ASSERT_TRUE(name && price && lock && buy);
            const Rect nameAt = Placed(*name);
            for (const GameObject* over : {lock.get(), message.get()}) {
                EXPECT_FALSE(Overlap(Placed(*over), nameAt)) << over->name() << " over the name";
                EXPECT_FALSE(Overlap(Placed(*over), Placed(*price))) << over->name() << " over the price";
            }
            EXPECT_FALSE(Overlap(Placed(*message), Placed(*buy))) << "the message over Buy";
            // About 0.6 em a letter in the game's font: the name stays on its line, clear of the edges.
            const Text& text = *name->GetComponent<Text>();
            EXPECT_LE(0.6f * static_cast<float>(text.fontSize * text.text.size()) * Scale(*name), nameAt.width)
                << text.text;
        }
    }
}

}  // namespace
}  // namespace drev::game
