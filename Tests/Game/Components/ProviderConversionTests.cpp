/*
 * Checks how scene objects that carry component providers turn into ECS entities, and how copies
 * of a grid component share one cell array. A conversion test builds a template in its own scene,
 * passes it to InstantiateAndConvert together with the world, and reads the result back through
 * filters and pools. Authored settings have to arrive unchanged, references have to lead to the
 * copy's own parts, and fields that systems fill at run time have to be back at their defaults.
 * The grid test uses no fixture and needs only a world.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Code/ECS/Components/Puzzle/CellComponent.h"
#include "Code/ECS/Components/Puzzle/ConductiveTagComponent.h"
#include "Code/ECS/Components/Puzzle/EnergyNodeComponent.h"
#include "Code/ECS/Components/Puzzle/GridComponent.h"
#include "Code/ECS/Components/Puzzle/PlaceableObjectComponent.h"
#include "Code/ECS/Providers/CellComponentProvider.h"
#include "Code/ECS/Providers/ConductiveTagComponentProvider.h"
#include "Code/ECS/Providers/EnergyNodeComponentProvider.h"
#include "Code/ECS/Providers/PlaceableObjectComponentProvider.h"
#include "Code/Views/CellView.h"
#include "Code/Views/PlaceableBehaviour.h"
#include "Engine/Convert/ConvertToEntity.h"
#include "Engine/Convert/EntityConverter.h"
#include "Engine/Core/Runtime.h"

namespace {

using Engine::SceneObject;

// Templates live in a scene that never goes live; copies go into the live game scene.
struct ProviderConversionTest : ::testing::Test {
    // Declared first and so destroyed last, after the world and the template scene.
    Engine::Runtime runtime;
    Engine::Ecs::World world;
    Engine::Scene templates{"Templates", -1};

    void SetUp() override {
        Engine::Scene& game = runtime.CreateScene("Game", 1);
        game.SetLive(true);
        runtime.SetActiveScene(&game);
    }

    // The provider's value is built from the view on the same object, so the template's component
    // refers to the template's own view. Conversion has to redirect that reference to the copy's
    // view.
    SceneObject* CellTemplate() {
        SceneObject* cell = templates.CreateObject("Cell");
        cell->AddComponent<Engine::ConvertToEntity>();
        auto* view = cell->AddComponent<CellView>();
        cell->AddComponent<CellComponentProvider>()->Value = CellComponent(view);
        return cell;
    }

    SceneObject* WireTemplate() {
        SceneObject* wire = templates.CreateObject("Wire");
        wire->AddComponent<Engine::ConvertToEntity>();
        auto* behaviour = wire->AddComponent<PlaceableBehaviour>();
        // Bound by reference, so the assignments below write into the provider itself and become
        // part of the template.
        auto& placeable = wire->AddComponent<PlaceableObjectComponentProvider>()->Value;
        placeable.ObjectType = PlaceableObjectType::Wire;
        placeable.PlaceableBehaviour = behaviour;
        placeable.Level = 2;
        auto& node = wire->AddComponent<EnergyNodeComponentProvider>()->Value;
        node.NetworkId = 3;
        node.HasPorts = true;
        wire->AddComponent<ConductiveTagComponentProvider>();
        return wire;
    }

    // Copies the matches into a vector, so a test can assert on their number before it indexes the
    // first one.
    std::vector<int> EntitiesWith(Engine::Ecs::Filter& filter) {
        std::vector<int> out;
        for (int e : filter) out.push_back(e);
        return out;
    }
};

TEST_F(ProviderConversionTest, CellCopyCarriesItsOwnViewAndFreshRunTimeFields) {
    SceneObject* tmpl = CellTemplate();
    // Values only the systems fill are not part of what a template authors.
    auto& authored = tmpl->GetComponent<CellComponentProvider>()->Value;
    // Each value differs from the one expected on the copy: 5 against -1, true against false, 9
    // against -1, and a set reference against an empty one. A field carried over by mistake
    // therefore fails its check.
    authored.GridIndex = 5;
    authored.Blocked = true;
    authored.OccupantEntity = 9;
    authored.View = tmpl;

    SceneObject* copy = Engine::EntityConverter::InstantiateAndConvert(*tmpl, world);
    ASSERT_NE(copy, nullptr);

    auto cells = EntitiesWith(world.Filter<CellComponent>().End());
    ASSERT_EQ(cells.size(), 1u);
    const CellComponent& cell = world.GetPool<CellComponent>().Get(cells[0]);
    ASSERT_NE(copy->GetComponent<CellView>(), nullptr);
    EXPECT_EQ(cell.CellView().Get(), copy->GetComponent<CellView>()) << "the copy's own view, not the template's";
    EXPECT_EQ(cell.GridIndex, -1);
    // Position and IsCenter were not altered on the template, so these two checks only pin the
    // defaults.
    EXPECT_EQ(cell.Position, (GridCell{0, 0}));
    EXPECT_FALSE(cell.Blocked);
    EXPECT_FALSE(cell.IsCenter);
    EXPECT_EQ(cell.OccupantEntity, -1);
    EXPECT_FALSE(cell.View);
}

TEST_F(ProviderConversionTest, ItemWithThreeProvidersBecomesOneEntityHoldingAllThree) {
    SceneObject* tmpl = WireTemplate();
    tmpl->GetComponent<EnergyNodeComponentProvider>()->Value.Depth = 4;  // run-time: not carried over

    SceneObject* copy = Engine::EntityConverter::InstantiateAndConvert(*tmpl, world);
    ASSERT_NE(copy, nullptr);

    // Counts all entities, not just the matches, to catch a provider that got an entity of its
    // own.
    EXPECT_EQ(world.GetEntitiesCount(), 1);
    // The filter asks for all three types on the same entity; three entities with one component
    // each would give no match.
    auto both = EntitiesWith(
        world.Filter<PlaceableObjectComponent>().Inc<EnergyNodeComponent>().Inc<ConductiveTagComponent>().End());
    ASSERT_EQ(both.size(), 1u);
    const int e = both[0];

    const auto& placeable = world.GetPool<PlaceableObjectComponent>().Get(e);
    EXPECT_EQ(placeable.ObjectType, PlaceableObjectType::Wire);
    EXPECT_EQ(placeable.Level, 2);
    EXPECT_EQ(placeable.PlaceableBehaviour.Get(), copy->GetComponent<PlaceableBehaviour>());
    const auto& node = world.GetPool<EnergyNodeComponent>().Get(e);
    EXPECT_EQ(node.NetworkId, 3);
    EXPECT_TRUE(node.HasPorts);
    EXPECT_EQ(node.Depth, 0);
}

TEST_F(ProviderConversionTest, EachCopyOfATemplateIsFoundByItsOwnBehaviour) {
    SceneObject* tmpl = WireTemplate();
    // Both copies come from one template, so type, level and network are equal and only the
    // behaviour reference tells the two entities apart.
    SceneObject* first = Engine::EntityConverter::InstantiateAndConvert(*tmpl, world);
    SceneObject* second = Engine::EntityConverter::InstantiateAndConvert(*tmpl, world);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);

    auto& pool = world.GetPool<PlaceableObjectComponent>();
    auto& filter = world.Filter<PlaceableObjectComponent>().End();
    // Scans for the placeable whose behaviour is the one on the given object. It returns -1 when
    // there is none, as would happen if the reference still led to the template.
    auto entityOf = [&](SceneObject* object) {
        const Engine::Ref<PlaceableBehaviour> behaviour = object->GetComponent<PlaceableBehaviour>();
        for (int e : filter)
            if (pool.Get(e).PlaceableBehaviour == behaviour) return e;
        return -1;
    };
    const int a = entityOf(first);
    const int b = entityOf(second);
    ASSERT_NE(a, -1);
    ASSERT_NE(b, -1);
    EXPECT_NE(a, b);
    EXPECT_NE(first->GetComponent<PlaceableBehaviour>(), second->GetComponent<PlaceableBehaviour>());
}

TEST(GridComponentTest, CopiesShareTheCellArray) {
    Engine::Ecs::World world;
    const int gridEntity = world.NewEntity();
    GridComponent& grid = world.GetPool<GridComponent>().Add(gridEntity);
    grid.Width = 2;
    grid.Height = 2;
    // A 2 by 2 grid has four slots, indexes 0 to 3. They all start at -1, so the 7 and the 5
    // written below cannot be there by chance. The assignment fills the existing array and leaves
    // the pointer alone.
    grid.CellEntities->assign(4, -1);

    // A system keeps a copy taken at init; the grid entity's array changes afterwards.
    GridComponent cached = world.GetPool<GridComponent>().Get(gridEntity);
    (*world.GetPool<GridComponent>().Get(gridEntity).CellEntities)[3] = 7;
    EXPECT_EQ(cached.CellEntities->at(3), 7);
    (*cached.CellEntities)[0] = 5;
    EXPECT_EQ(world.GetPool<GridComponent>().Get(gridEntity).CellEntities->at(0), 5);

    // Code such as the assign call above dereferences the pointer without a check, so a
    // default-built grid must already own an array.
    EXPECT_NE(GridComponent{}.CellEntities, nullptr) << "a fresh grid has an empty array, not none";
}

}  // namespace
