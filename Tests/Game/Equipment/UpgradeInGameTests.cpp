/*
 * Plays from the menu into the first combat to show that an upgrade bought on the equipment screen
 * reaches the bullets. The purchase goes through real clicks and is checked in the profile, the
 * header and the stored text. Then a wire and a turret are dragged next to the generator and
 * combat runs until a bullet exists. The steps depend on each other, so most checks on the way are
 * ASSERTs that stop the test at the first one that fails.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Code/Data/SavedData.h"
#include "Code/ECS/Components/Puzzle/PlaceableObjectComponent.h"
#include "Code/Views/Equipment/EquipmentChapterUI.h"
#include "Code/Views/Equipment/EquipmentWindow.h"
#include "Code/Views/Equipment/UpgradeCardUI.h"
#include "Code/Views/Equipment/UpgradePopupUI.h"
#include "Code/Views/Turrets/BulletBehaviour.h"
#include "Code/Views/UI/MenuTab.h"
#include "Code/Views/UI/MenuUI.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Text.h"
#include "Tests/Game/Zombies/ZombieGame.h"

namespace {

using Type = PlaceableObjectType;

// The first level played from its menu: the inventory tab, a purchase, then a
// build phase and a wave whose bullets carry the bought damage.
class UpgradeGame : public GameTests::ZombieGame {
public:
    UpgradeGame() : ZombieGame(0, 0) {}

    SavedData& Saved() { return *App().Resolve<SavedData>(); }
    MenuUI& Menu() { return *Ui().Menu; }
    EquipmentWindow& Window() { return *test.GetRuntime().FindObjectOfType<EquipmentWindow>(true); }
    Engine::Button& PopupButton(const char* name) {
        // The popup belongs to the window and its buttons are children of "Window", so the caller
        // gives just the last part of the path.
        return *Window().Popup()->Owner().FindChild(std::string("Window/") + name)->GetComponent<Engine::Button>();
    }
    std::string HeaderCoins() {
        return Ui().HeaderUI->Owner().FindChild("Coins/CoinsText")->GetComponent<Engine::Text>()->GetText();
    }

    // Drags the first card of `type` onto the cell; new hands are dealt until one holds it.
    bool Place(Type type, int x, int y) {
        // The limit of 40 hands makes a type that is not dealt end in false instead of an endless
        // loop.
        for (int hand = 0; hand < 40; ++hand) {
            for (PlaceableItemUI* card : Cards()) {
                if (card->Data()->Type() != type) continue;
                Drag(CentreOf(*card->Icon()), CellOnScreen(x, y));
                test.Step(2);
                // The first matching card decides: a drop that did not take is reported as false
                // and not tried again. The test looks at the cell's occupant, so the cell must
                // have been empty before.
                return Cell(x, y).OccupantEntity >= 0;
            }
            // The refresh button is found by its object name, so renaming it in the UI content
            // would stop new hands from being dealt here.
            for (Engine::Button* button : test.GetRuntime().FindObjectsOfType<Engine::Button>())
                if (button->Owner().Name() == "RefreshButton") Click(CentreOf(*button));
            test.Step(2);
        }
        return false;
    }
    // A free cell next to the generator and the free cell beyond it, in one line.
    bool WireAndTurretCells(int& wx, int& wy, int& tx, int& ty) {
        auto& placeables = World().GetPool<PlaceableObjectComponent>();
        // The width bounds both x and y, so the search relies on a square board.
        const int n = Grid().Width;
        // The bounds are checked first, so Cell is not asked for a position outside the board when
        // the generator stands near an edge.
        auto free = [&](int x, int y) {
            if (x < 0 || y < 0 || x >= n || y >= n) return false;
            const CellComponent& c = Cell(x, y);
            return !c.Blocked && !c.IsCenter && c.OccupantEntity < 0;
        };
        for (int x = 0; x < n; ++x)
            for (int y = 0; y < n; ++y) {
                const int e = Cell(x, y).OccupantEntity;
                // Has comes before Get because an occupant need not be in the placeables pool.
                if (e < 0 || !placeables.Has(e) || placeables.Get(e).ObjectType != Type::Generator) continue;
                const int steps[4][2] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}};
                for (const auto& d : steps) {
                    // With the generator at (2, 2) and the step (0, 1), the wire goes to (2, 3)
                    // and the turret to (2, 4). Both must be free, otherwise the next direction is
                    // tried.
                    if (!free(x + d[0], y + d[1]) || !free(x + 2 * d[0], y + 2 * d[1])) continue;
                    wx = x + d[0], wy = y + d[1], tx = x + 2 * d[0], ty = y + 2 * d[1];
                    return true;
                }
            }
        // The four outputs are left as they were, so the caller must check the result before using
        // them.
        return false;
    }
    std::vector<BulletBehaviour*> Bullets() { return test.GetRuntime().FindObjectsOfType<BulletBehaviour>(); }
};

TEST(UpgradeInGame, ABoughtLevelIsSavedShownInTheHeaderAndCarriedByTheNextCombatsBullets) {
    UpgradeGame game;
    ASSERT_TRUE(game.booted);
    game.Saved().Coins = 100;

    game.Click(UpgradeGame::CentreOf(*game.Menu().InventoryTab()->InactiveButton()));
    ASSERT_TRUE(game.Window().Owner().ActiveInHierarchy());
    EquipmentChapterUI& first = *game.Window().Chapters().at(0);
    // Makes sure that the first child exists before it is taken as the Blaster's card.
    ASSERT_GE(first.Content()->ChildCount(), 1);
    UpgradeCardUI& blaster = *first.Content()->GetChild(0)->Owner().GetComponent<UpgradeCardUI>();
    ASSERT_EQ(blaster.Type(), Type::Turret1);
    game.test.Step();  // the new cards are laid out
    game.Click(UpgradeGame::CentreOf(blaster));
    ASSERT_TRUE(game.Window().Popup()->Owner().ActiveSelf());
    game.Click(UpgradeGame::CentreOf(game.PopupButton("BuyButton")));

    EXPECT_EQ(game.Saved().Coins, 60) << "level 1 of the Blaster costs 40";
    EXPECT_EQ(game.HeaderCoins(), "60");
    // The stored text holds a record for each of the three turrets. Only the bought one is
    // unlocked with level 1; the other two keep -1.
    EXPECT_EQ(game.test.Host().Preferences().GetString("SavedData"),
              "{\"Location\":0,\"Level\":0,\"Coins\":60,\"IsSounds\":true,\"IsMusic\":true,\"IsVibration\":true,"
              "\"TurretUpgrades\":[{\"Type\":0,\"Unlocked\":true,\"Level\":1},{\"Type\":1,\"Unlocked\":false,\"Level\":-1},"
              "{\"Type\":2,\"Unlocked\":false,\"Level\":-1}]}");

    game.Click(UpgradeGame::CentreOf(game.PopupButton("CloseButton")));
    game.Click(UpgradeGame::CentreOf(*game.Menu().GameTab()->InactiveButton()));
    game.Click(UpgradeGame::CentreOf(*game.Menu().PlayButton()));
    ASSERT_EQ(game.Session().Phase, GamePhase::Build);
    game.test.Step(70);  // the build screen slides in
    game.Session().CombatCoins = 1000;  // enough for new hands until the wanted cards come
    int wx = 0, wy = 0, tx = 0, ty = 0;
    ASSERT_TRUE(game.WireAndTurretCells(wx, wy, tx, ty));
    // The wire goes in first and joins the generator to the turret's cell, so the turret has its
    // supply line once it is placed.
    ASSERT_TRUE(game.Place(Type::Wire, wx, wy));
    ASSERT_TRUE(game.Place(Type::Turret1, tx, ty));

    game.PressPlay();
    ASSERT_EQ(game.Session().Phase, GamePhase::Combat);
    ASSERT_TRUE(game.test.StepUntil([&] { return !game.Bullets().empty(); }, 60 * 90)) << "the turret fires";
    // 2 is the damage of the shipped level 1, so a turret still on level 0 would fail here.
    for (BulletBehaviour* bullet : game.Bullets()) EXPECT_FLOAT_EQ(bullet->Damage(), 2.0f);
}

}  // namespace
