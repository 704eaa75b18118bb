/*
 * Plays complete drags on a booted game and compares the board, coins, hand and header text before
 * and after. A test presses, moves the pointer in small steps with a frame run after each, then
 * releases. The outcome of a release is worked out in later frames, so the checks on it come after
 * further Step calls. Expected values are recorded before the drag, because a placement or sale
 * changes the objects they come from.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BuildGame.h"
#include "Code/Configs/PlaceableItemData.h"
#include "Code/ECS/Components/Puzzle/PlaceableObjectComponent.h"
#include "Code/ECS/Systems/ObjectSellSystem.h"
#include "Code/Views/PlaceableBehaviour.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Core/Time.h"
#include "Engine/UI/Text.h"

namespace {

using Engine::Vec2;
using GameTests::BuildGame;

// Whole-game drags with the real pointer, through the event system, on the first
// location's second level: a 5x5 board, centre (2, 2), generator (2, 1), blocked
// corners (0, 0) and (4, 4), 28 combat coins.
class BuildDrag : public ::testing::Test {
protected:
    // gtest builds a new fixture for each test, so coins, board and hand never carry over from one
    // drag test to the next.
    BuildGame game;

    // A failed ASSERT here keeps the test body from running, so the bodies can take
    // Cards().front() without checking for an empty hand.
    void SetUp() override {
        ASSERT_TRUE(game.booted);
        game.StartBuild();
        ASSERT_FALSE(game.Cards().empty());
    }

    Vec2 IconOf(PlaceableItemUI& card) { return BuildGame::CentreOf(*card.Icon()); }

    // rfind with position 0 can match only at the start of the name, so this is a prefix test and
    // a name with PREVIEW_ further in is not counted.
    int CountPreviews() {
        int n = 0;
        for (auto* t : game.test.GetRuntime().FindObjectsOfType<Engine::Transform>(true))
            if (t->Owner().Name().rfind("PREVIEW_", 0) == 0) ++n;
        return n;
    }

    // The scene object of the item standing on a cell; null when the cell is free.
    Engine::SceneObject* ItemAt(int x, int y) {
        // Goes from cell to entity to component to view object. Entity 0 is valid, since a free
        // cell holds -1, so the test is for negative numbers. Null also comes back when the entity
        // has no placeable component or its behaviour reference is empty.
        const int entity = game.Cell(x, y).OccupantEntity;
        if (entity < 0) return nullptr;
        auto& placeables = game.World().GetPool<PlaceableObjectComponent>();
        if (!placeables.Has(entity)) return nullptr;
        PlaceableBehaviour* behaviour = placeables.Get(entity).PlaceableBehaviour.Get();
        return behaviour ? &behaviour->Owner() : nullptr;
    }

    // Drops the hand's first card on a cell and lets the placement run.
    const PlaceableItemData* PlaceFirstCard(int x, int y) {
        PlaceableItemUI& card = *game.Cards().front();
        // Read before the drag, because a placed card removes itself from the hand and must not be
        // asked afterwards.
        const PlaceableItemData* data = card.Data();
        game.Drag(IconOf(card), game.CellOnScreen(x, y));
        game.test.Step();
        return data;
    }
};

TEST_F(BuildDrag, ACardDroppedOnAFreeCellIsPlacedThereAndChargedNextFrame) {
    PlaceableItemUI& card = *game.Cards().front();
    const PlaceableItemData* data = card.Data();
    const int before = game.Session().CombatCoins;
    // The card has to be affordable, or the checks on the placement and the charge below would
    // fail for lack of coins.
    ASSERT_GE(before, data->CombatCost());
    const std::size_t handSize = game.Cards().size();

    game.test.PointerDown(IconOf(card));
    game.test.Step();
    const Vec2 target = game.CellOnScreen(3, 3);
    for (int i = 1; i <= 10; ++i) {
        // The icon's centre is read again on every pass and may move with the drag. The path still
        // ends on the target: at i = 10 the factor is 1, and a + (target - a) is the target
        // wherever a lies.
        game.test.PointerMove(IconOf(card) + (target - IconOf(card)) * (static_cast<float>(i) / 10.0f));
        game.test.Step();
    }
    ASSERT_TRUE(card.IsDragging());
    EXPECT_EQ(card.HighlightedCell(), game.ViewAt(3, 3));
    EXPECT_EQ(CountPreviews(), 1);
    game.test.PointerUp(target);
    // Two frames follow the release because the charge is expected one frame after the drop.
    game.test.Step();
    game.test.Step();

    Engine::SceneObject* item = ItemAt(3, 3);
    ASSERT_NE(item, nullptr) << "placed on the cell under the pointer";
    EXPECT_EQ(game.Session().CombatCoins, before - data->CombatCost());
    EXPECT_EQ(game.Ui().HeaderUI->GameContent->ScrewsCount->GetText(),
              std::to_string(before - data->CombatCost()));
    const Engine::Vec3 cell = game.ViewAt(3, 3)->Owner().GetTransform().Position();
    // Height is left out: the item has to share the cell's x and z but may stand above or below
    // its origin.
    EXPECT_NEAR(item->GetTransform().Position().x, cell.x, 1e-4f);
    EXPECT_NEAR(item->GetTransform().Position().z, cell.z, 1e-4f);
    EXPECT_TRUE(game.ViewAt(3, 3)->IsOccupied());
    EXPECT_EQ(CountPreviews(), 0) << "the placement replaced the preview";
    EXPECT_EQ(game.Cards().size(), handSize - 1) << "the card removed itself";
}

TEST_F(BuildDrag, ACardDroppedOnABlockedCellFliesBackAndNothingIsPlaced) {
    PlaceableItemUI& card = *game.Cards().front();
    // The icon's parent is noted before the drag, so that its return to the same place in the
    // hierarchy can be checked at the end.
    Engine::Transform* iconHome = card.Icon()->Owner().GetTransform().Parent();
    const int coins = game.Session().CombatCoins;
    ASSERT_TRUE(game.ViewAt(4, 4)->IsBlocked());

    game.Drag(IconOf(card), game.CellOnScreen(4, 4));
    EXPECT_EQ(CountPreviews(), 1) << "the preview flies back first";
    // The other blocked corner, (0, 0), serves as the colour reference, so no colour value is
    // written into the test.
    EXPECT_EQ(game.ViewAt(4, 4)->CurrentColor(), game.ViewAt(0, 0)->CurrentColor()) << "a blocked cell is not lit";
    // The two flights run one after the other and take 0.40 s together, so 30 frames are enough as
    // long as a frame lasts at least about 0.0134 s.
    game.test.Step(30);  // 0.22 s of the preview, then 0.18 s of the icon
    EXPECT_EQ(CountPreviews(), 0);
    EXPECT_EQ(card.Icon()->Owner().GetTransform().Parent(), iconHome) << "the icon is back in its card";
    EXPECT_EQ(card.IconPlaceholder(), nullptr);
    EXPECT_EQ(game.Session().CombatCoins, coins);
    EXPECT_EQ(game.Cell(4, 4).OccupantEntity, -1);
    EXPECT_TRUE(game.Session().PendingRequests.empty());
}

TEST_F(BuildDrag, APlacedItemDraggedToAnotherFreeCellMoves) {
    PlaceFirstCard(3, 3);
    Engine::SceneObject* item = ItemAt(3, 3);
    ASSERT_NE(item, nullptr);

    game.Drag(game.CellOnScreen(3, 3), game.CellOnScreen(1, 3));
    game.test.Step();
    // Comparing pointers proves that the same scene object moved, not that a new one was made on
    // the target cell.
    EXPECT_EQ(ItemAt(1, 3), item);
    EXPECT_EQ(game.Cell(3, 3).OccupantEntity, -1);
    EXPECT_FALSE(game.ViewAt(3, 3)->IsOccupied());
    EXPECT_TRUE(game.ViewAt(1, 3)->IsOccupied());
    const Engine::Vec3 cell = game.ViewAt(1, 3)->Owner().GetTransform().Position();
    EXPECT_NEAR(item->GetTransform().Position().x, cell.x, 1e-4f);
    EXPECT_NEAR(item->GetTransform().Position().z, cell.z, 1e-4f);
    EXPECT_FALSE(game.Session().IsAnyDragActive);
}

TEST_F(BuildDrag, APlacedItemReleasedOverTheTrashIsSoldForItsRefund) {
    const PlaceableItemData* data = PlaceFirstCard(3, 3);
    // A Ref turns false once its object is destroyed, which a raw pointer could not show after the
    // sale.
    Engine::Ref<Engine::SceneObject> item = ItemAt(3, 3);
    ASSERT_TRUE(item);
    // Taken after the card was paid for, so the sale must add exactly the refund to this balance.
    const int coins = game.Session().CombatCoins;
    GameContainerUI& display = *game.Ui().GameContainerUI;
    const Vec2 trash = BuildGame::CentreOf(*display.TrashDropZone);

    game.test.PointerDown(game.CellOnScreen(3, 3));
    game.test.Step();
    for (int i = 1; i <= 10; ++i) {
        game.test.PointerMove(game.CellOnScreen(3, 3) + (trash - game.CellOnScreen(3, 3)) * (static_cast<float>(i) / 10.0f));
        game.test.Step();
    }
    const int refund = ObjectSellSystem::ComputeRefund(*data);
    // A refund of 0 would let the coin check below pass without any sale.
    ASSERT_GT(refund, 0);
    // Checked while the pointer is still down, since the price is hidden and its text emptied once
    // the item is sold.
    EXPECT_TRUE(display.TrashPriceContainer->ActiveSelf()) << "the price shows over the zone";
    EXPECT_EQ(display.TrashPriceText->GetText(), std::to_string(refund));
    game.test.PointerUp(trash);
    game.test.Step(2);

    EXPECT_FALSE(item) << "sold and removed";
    EXPECT_EQ(game.Cell(3, 3).OccupantEntity, -1);
    EXPECT_FALSE(game.ViewAt(3, 3)->IsOccupied());
    EXPECT_EQ(game.Session().CombatCoins, coins + refund);
    EXPECT_EQ(game.Ui().HeaderUI->GameContent->ScrewsCount->GetText(), std::to_string(coins + refund));
    EXPECT_FALSE(display.TrashPriceContainer->ActiveSelf());
    EXPECT_EQ(display.TrashPriceText->GetText(), "");
}

TEST_F(BuildDrag, HidingTheBuildScreenMidDragPutsEverythingBack) {
    PlaceableItemUI& card = *game.Cards().front();
    Engine::Transform* iconHome = card.Icon()->Owner().GetTransform().Parent();
    const int coins = game.Session().CombatCoins;
    const Vec2 start = IconOf(card);
    game.test.PointerDown(start);
    game.test.Step();
    for (int i = 1; i <= 6; ++i) {
        game.test.PointerMove(start + (game.CellOnScreen(3, 3) - start) * (static_cast<float>(i) / 6.0f));
        game.test.Step();
    }
    ASSERT_TRUE(card.IsDragging());
    // Makes sure there is a preview to remove; otherwise the count of 0 after hiding would prove
    // nothing.
    ASSERT_EQ(CountPreviews(), 1);

    // The screen is hidden with the pointer still down, so the clean-up cannot rely on a release
    // event.
    game.Screen().Hide();
    game.test.Step(70);
    EXPECT_FALSE(game.Screen().Owner().ActiveSelf());
    EXPECT_EQ(CountPreviews(), 0) << "the preview is destroyed without a flight";
    EXPECT_EQ(card.Icon()->Owner().GetTransform().Parent(), iconHome);
    EXPECT_EQ(card.IconPlaceholder(), nullptr);
    // Cell (1, 3) was not the drag's target and gives the unlit colour to compare with.
    EXPECT_EQ(game.ViewAt(3, 3)->CurrentColor(), game.ViewAt(1, 3)->CurrentColor()) << "highlight cleared";

    // The late release arrives over a free cell, yet it must neither place the card nor charge for
    // it, because the drag ended with the screen.
    game.test.PointerUp(game.CellOnScreen(3, 3));
    game.test.Step(2);
    EXPECT_EQ(game.Cell(3, 3).OccupantEntity, -1);
    EXPECT_EQ(game.Session().CombatCoins, coins);
}

}  // namespace
