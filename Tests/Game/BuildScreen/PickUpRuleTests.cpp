#include <gtest/gtest.h>

#include "BuildGame.h"
#include "Code/Data/SessionData.h"
#include "Code/ECS/Components/Puzzle/PlaceableObjectComponent.h"
#include "Code/Views/PlaceableBehaviour.h"
#include "Engine/Core/SceneObject.h"

namespace {

using Engine::Vec2;
using GameTests::BuildGame;

// A placed item is picked up only by a press that begins on it: a held pointer
// that slides onto it from elsewhere never grabs it.
TEST(PlacedItemPickUp, OnlyAPressThatBeginsOnTheItemPicksItUp) {
    BuildGame game;
    ASSERT_TRUE(game.booted);
    game.StartBuild();
    ASSERT_GE(game.Cards().size(), 2u);
    PlaceableItemUI& first = *game.Cards().front();
    game.Drag(BuildGame::CentreOf(*first.Icon()), game.CellOnScreen(1, 3));
    game.test.Step();
    const int entity = game.Cell(1, 3).OccupantEntity;
    ASSERT_GE(entity, 0) << "the first card was placed";
    Engine::SceneObject& item = game.World().GetPool<PlaceableObjectComponent>().Get(entity).PlaceableBehaviour->Owner();
    const Engine::Vec3 placedAt = item.GetTransform().Position();

    // The next card is dragged across the item to a free cell beyond it.
    PlaceableItemUI& second = *game.Cards().front();
    const Vec2 cardAt = BuildGame::CentreOf(*second.Icon());
    game.test.PointerDown(cardAt);
    game.test.Step();
    for (int i = 1; i <= 12; ++i) {
        game.test.PointerMove(cardAt + (game.CellOnScreen(1, 3) - cardAt) * (static_cast<float>(i) / 12.0f));
        game.test.Step();
    }
    game.test.Step(5);  // held on the item
    EXPECT_FALSE(game.Session().IsAnyDragActive) << "the item under the held pointer is not grabbed";
    game.test.PointerMove(game.CellOnScreen(3, 3));
    game.test.Step();
    game.test.PointerUp(game.CellOnScreen(3, 3));
    game.test.Step(20);
    EXPECT_EQ(game.Cell(1, 3).OccupantEntity, entity) << "the item stayed where it was";

    // A press on an empty cell that slides onto the item does not move it either.
    game.test.PointerDown(game.CellOnScreen(0, 2));
    game.test.Step();
    game.test.PointerMove(game.CellOnScreen(1, 3));
    game.test.Step(3);
    EXPECT_FALSE(game.Session().IsAnyDragActive);
    game.test.PointerMove(game.CellOnScreen(0, 1));
    game.test.Step(3);
    game.test.PointerUp(game.CellOnScreen(0, 1));
    game.test.Step(20);
    EXPECT_EQ(game.Cell(1, 3).OccupantEntity, entity);
    EXPECT_EQ(item.GetTransform().Position(), placedAt);
    EXPECT_TRUE(game.Session().PendingMoves.empty());

    // A press that begins on it does pick it up.
    game.test.PointerDown(game.CellOnScreen(1, 3));
    game.test.Step();
    EXPECT_TRUE(game.Session().IsAnyDragActive);
    game.test.PointerUp(game.CellOnScreen(1, 3));
    game.test.Step(30);
}

}  // namespace
