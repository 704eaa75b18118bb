#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "Code/Composition/GameSetup.h"
#include "Code/Configs/PlaceableItemsConfig.h"
#include "Code/Data/GameEvents.h"
#include "Code/Data/PlaceRequest.h"
#include "Code/Data/SessionData.h"
#include "Code/ECS/Components/Puzzle/CellComponent.h"
#include "Code/ECS/Components/Puzzle/ConductiveTagComponent.h"
#include "Code/ECS/Components/Puzzle/EnergyConsumerComponent.h"
#include "Code/ECS/Components/Puzzle/EnergyNodeComponent.h"
#include "Code/ECS/Components/Puzzle/EnergyProducerComponent.h"
#include "Code/ECS/Components/Puzzle/GridComponent.h"
#include "Code/ECS/Components/Puzzle/PlaceableObjectComponent.h"
#include "Code/ECS/Components/Puzzle/TransformerComponent.h"
#include "Code/ECS/Components/TurretComponent.h"
#include "Code/ECS/Components/WireComponent.h"
#include "Code/ECS/EcsStartUps/EcsGameStartUp.h"
#include "Code/Views/PlaceableBehaviour.h"
#include "Engine/Content/AssetDatabase.h"
#include "Engine/Content/TemplateLibrary.h"
#include "Engine/Convert/ConvertToEntity.h"
#include "Engine/Convert/EntityConverter.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Di/DiContainer.h"
#include "Engine/Di/ProjectContext.h"
#include "Engine/Di/SceneContext.h"
#include "Engine/Ecs/World.h"
#include "Engine/Physics/BoxCollider.h"
#include "Engine/Physics/LayerMask.h"
#include "Engine/Physics/Physics.h"
#include "Engine/Render/MeshRenderer.h"
#include "Engine/Render/PrimitiveMeshes.h"
#include "Engine/TestKit/TestHost.h"

namespace {

using Engine::SceneObject;
using Engine::Vec3;
using Type = PlaceableObjectType;

// The components the energy network, placement and turret fire read on an item's entity.
struct KindNeeds {
    Type Kind;
    // A flag left out of a row stays false, and the test then requires that component to be
    // absent.
    bool Node = false;
    bool Conductive = false;
    bool Producer = false;
    bool Consumer = false;
    bool Transformer = false;
    bool Wire = false;
    bool Turret = false;
};

// Turrets carry a node (so pulses reach them) but no conductive tag: they end a
// line, they do not pass energy on through the network build.
const KindNeeds Needs[] = {
    {.Kind = Type::Turret1, .Node = true, .Consumer = true, .Turret = true},
    {.Kind = Type::Turret2, .Node = true, .Consumer = true, .Turret = true},
    {.Kind = Type::Turret3, .Node = true, .Consumer = true, .Turret = true},
    {.Kind = Type::SolarPanel, .Node = true, .Conductive = true, .Producer = true},
    {.Kind = Type::Wire, .Node = true, .Conductive = true, .Wire = true},
    {.Kind = Type::Multiplier, .Node = true, .Conductive = true, .Transformer = true},
    {.Kind = Type::Generator, .Node = true, .Conductive = true, .Producer = true},
};

// Gives null for a kind without a row; the caller turns that into a failure, so a newly configured
// kind has to be added to the table.
const KindNeeds* NeedsOf(Type type) {
    for (const KindNeeds& n : Needs)
        if (n.Kind == type) return &n;
    return nullptr;
}

// World-space box round every vertex the object's renderers draw, inactive ones included.
struct Extent {
    // The box starts inside out, so the first vertex replaces both ends. If no vertex is ever
    // added, Min stays above Max, and that is what Empty looks for.
    Vec3 Min{1e9f};
    Vec3 Max{-1e9f};
    bool Empty() const { return Min.x > Max.x; }
};

// Builds the vertices of each renderer's primitive, carries them into world space and widens the
// box by each one. Without any renderer the result is an empty box, which the caller must test
// before using its ends.
Extent RenderedExtent(const SceneObject& root) {
    Extent e;
    for (Engine::MeshRenderer* mesh : root.GetComponentsInChildren<Engine::MeshRenderer>(true)) {
        Engine::Mat4 model = mesh->GetTransform().LocalToWorld();
        // The vertex is scaled first, then moved by the offset, then placed by the object's own
        // transform. In the other order the scale would stretch the offset as well.
        model = glm::scale(glm::translate(model, mesh->Offset()), mesh->Scale());
        for (const auto& v : Engine::BuildPrimitiveMesh(mesh->Mesh()).Vertices) {
            const Vec3 p = Vec3(model * glm::vec4(v.Position, 1.0f));
            e.Min = glm::min(e.Min, p);
            e.Max = glm::max(e.Max, p);
        }
    }
    return e;
}

// Searches depth first: a child is tested before its own children, and its whole branch before the
// next sibling. The root itself is not tested, the first match wins, and the object returned still
// belongs to the tree.
const SceneObject* FindDescendant(const SceneObject& root, const std::string& name) {
    for (const auto& child : root.Children()) {
        if (child->Name() == name) return child.get();
        if (const SceneObject* found = FindDescendant(*child, name)) return found;
    }
    return nullptr;
}

// The shipped game booted headless into its first scene, with the item configuration it ships.
class ShippedItems : public ::testing::Test {
protected:
    // A failed assertion here keeps the test body from running, so the tests can use the booted
    // game and the configuration without checking them again.
    void SetUp() override {
        GameSetup::Register(test.Host());
        ASSERT_TRUE(test.Boot(2));  // the first location's game scene, after the two loading scenes
        test.Step(2);  // the scene goes live, then its start-up builds the board
        items = test.Host().Assets().Get<PlaceableItemsConfig>("PlaceableItemsConfig");
        ASSERT_TRUE(items);
        // The rest of the game's content is other tests' business: only what the items add is checked here.
        test.Log().Clear();
    }

    // Empty entries are left out, so callers can follow each pointer without a null check. The
    // pointers refer to the configuration's own entries.
    std::vector<const PlaceableItemData*> Items() const {
        std::vector<const PlaceableItemData*> out;
        for (const auto& item : items->Items())
            if (item) out.push_back(&*item);
        return out;
    }
    std::vector<std::string> Errors() { return test.Log().Texts(Engine::LogLevel::Error); }

    // Declared before the configuration reference, so the host is destroyed after it.
    Engine::TestHost test;
    Engine::AssetRef<PlaceableItemsConfig> items;
};

TEST_F(ShippedItems, EachTemplateBecomesOneEntityWithWhatItsKindNeeds) {
    const int draggable = Engine::LayerMask::NameToLayer("PlaceableDraggable");
    EXPECT_EQ(Engine::LayerMask::NameToLayer("Default"), 0) << "existing layers keep their numbers";
    EXPECT_EQ(Engine::LayerMask::NameToLayer("GridCell"), 1);
    EXPECT_EQ(Engine::LayerMask::NameToLayer("Building"), 2);
    EXPECT_EQ(draggable, 3);

    std::set<Type> seen;
    for (const PlaceableItemData* item : Items()) {
        SCOPED_TRACE(ToString(item->Type()));
        EXPECT_TRUE(seen.insert(item->Type()).second) << "listed twice";
        const KindNeeds* needs = NeedsOf(item->Type());
        ASSERT_NE(needs, nullptr) << "a kind this test does not know";

        test.Log().Clear();
        ASSERT_FALSE(item->Prefab3D().empty());
        const SceneObject* prefab = test.Host().Templates().Get(item->Prefab3D());
        ASSERT_NE(prefab, nullptr);
        EXPECT_TRUE(Errors().empty()) << Errors()[0];

        Engine::Ecs::World world;
        SceneObject* copy = Engine::EntityConverter::InstantiateAndConvert(*prefab, world);
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(world.GetEntitiesCount(), 1) << "the models are plain objects, only the root converts";
        const int e = copy->GetComponent<Engine::ConvertToEntity>()->ConvertedEntity();
        ASSERT_GE(e, 0);

        // The placeable part points at the copy's own behaviour, so moves and sales find this item.
        ASSERT_TRUE(world.GetPool<PlaceableObjectComponent>().Has(e));
        const PlaceableObjectComponent& placeable = world.GetPool<PlaceableObjectComponent>().Get(e);
        EXPECT_EQ(placeable.ObjectType, item->Type());
        EXPECT_EQ(placeable.Level, 1);
        ASSERT_NE(copy->GetComponent<PlaceableBehaviour>(), nullptr);
        EXPECT_EQ(placeable.PlaceableBehaviour.Get(), copy->GetComponent<PlaceableBehaviour>());

        EXPECT_EQ(world.GetPool<EnergyNodeComponent>().Has(e), needs->Node);
        EXPECT_EQ(world.GetPool<ConductiveTagComponent>().Has(e), needs->Conductive);
        EXPECT_EQ(world.GetPool<EnergyProducerComponent>().Has(e), needs->Producer);
        EXPECT_EQ(world.GetPool<EnergyConsumerComponent>().Has(e), needs->Consumer);
        EXPECT_EQ(world.GetPool<TransformerComponent>().Has(e), needs->Transformer);
        EXPECT_EQ(world.GetPool<WireComponent>().Has(e), needs->Wire);
        EXPECT_EQ(world.GetPool<TurretComponent>().Has(e), needs->Turret);
        EXPECT_EQ(world.GetComponentsCount(e), 1 + needs->Node + needs->Conductive + needs->Producer + needs->Consumer +
                                                   needs->Transformer + needs->Wire + needs->Turret);

        // Values placement keeps or overwrites must already make sense on their own.
        if (needs->Producer) {
            EXPECT_GT(world.GetPool<EnergyProducerComponent>().Get(e).RatePerSec, 0.0f);
        }
        if (needs->Transformer) {
            EXPECT_GE(world.GetPool<TransformerComponent>().Get(e).Multiplier, 1.0f);
        }
        if (needs->Wire) {
            EXPECT_GE(world.GetPool<WireComponent>().Get(e).Level, 1);
        }
        if (needs->Consumer) {
            // With no shooter yet, placement can only keep an authored need; zero would leave the turret unpowered.
            const EnergyConsumerComponent& consumer = world.GetPool<EnergyConsumerComponent>().Get(e);
            EXPECT_GT(consumer.NeedPerSec, 0.0f);
            EXPECT_GT(consumer.NeedPerShot, 0.0f);
        }

        // The pointer picks placed items up by their root collider's layer.
        auto* collider = copy->GetComponent<Engine::BoxCollider>();
        ASSERT_NE(collider, nullptr);
        if (item->PlaceableByPlayer()) {
            EXPECT_EQ(collider->Layer(), draggable);
        }

        // The model stands on its root and stays inside its one-unit cell; the
        // tallest, the turrets, raise their heads just over the survivors' to fire across them.
        const Extent extent = RenderedExtent(*copy);
        ASSERT_FALSE(extent.Empty());
        EXPECT_NEAR(extent.Min.y, 0.0f, 0.02f);
        EXPECT_LE(extent.Max.y, 1.3f);
        EXPECT_GE(std::min(extent.Min.x, extent.Min.z), -0.5f - 1e-4f);
        EXPECT_LE(std::max(extent.Max.x, extent.Max.z), 0.5f + 1e-4f);

        if (needs->Turret) {
            // Aiming turns the head; shots leave from muzzles on it.
            const SceneObject* head = copy->FindChild("Head");
            ASSERT_NE(head, nullptr);
            EXPECT_FALSE(head->GetComponentsInChildren<Engine::MeshRenderer>().empty());
            EXPECT_NE(FindDescendant(*head, "Muzzle"), nullptr);
        }
        if (needs->Wire) {
            // One shape model shows at a time; the shape system switches between them.
            int active = 0;
            for (const char* shape : {"Straight", "Corner", "TJunction", "Cross"}) {
                const SceneObject* model = copy->FindChild(shape);
                ASSERT_NE(model, nullptr) << shape;
                EXPECT_FALSE(model->GetComponentsInChildren<Engine::MeshRenderer>(true).empty()) << shape;
                active += model->ActiveSelf();
            }
            EXPECT_EQ(active, 1);
            EXPECT_TRUE(copy->FindChild("Straight")->ActiveSelf());
        }
        EXPECT_TRUE(Errors().empty()) << Errors()[0];
        Engine::DestroyImmediate(copy);
    }
    for (const KindNeeds& n : Needs) EXPECT_TRUE(seen.count(n.Kind)) << ToString(n.Kind) << " is not configured";
}

// Every item the player can be dealt, dropped on free cells of the real board in
// one frame: the placement system accepts each template, writes its kind's values,
// and the pointer's pick-up ray finds the placed item.
TEST_F(ShippedItems, PlacementPlacesEveryHandItemWhereThePointerCanPickItUp) {
    auto* startUp = test.GetRuntime().FindObjectOfType<EcsGameStartUp>();
    ASSERT_NE(startUp, nullptr);
    Engine::Ecs::World& world = *startUp->GetWorld();
    auto& scope = *Engine::SceneContext::Find(*test.GetRuntime().ActiveScene())->Container();
    auto& session = *scope.Resolve<SessionData>();
    // The phase is asked for through an event and taken up during the next step, so the step has
    // to come before the check.
    test.Host().Project().Container().Resolve<GameEvents>()->PhaseRequested.Invoke(GamePhase::Build);
    test.Step();
    ASSERT_EQ(session.Phase, GamePhase::Build);

    const int gridEntity = world.Filter<GridComponent>().End().GetFirst();
    ASSERT_GE(gridEntity, 0);
    const GridComponent& grid = world.GetPool<GridComponent>().Get(gridEntity);
    std::vector<int> freeCells;
    for (int cellEntity : *grid.CellEntities) {
        const CellComponent& cell = world.GetPool<CellComponent>().Get(cellEntity);
        // A usable cell is not blocked, is not the centre and has no occupant, which a negative
        // entity stands for. It must also have a view, because the request takes its position from
        // there.
        if (!cell.Blocked && !cell.IsCenter && cell.OccupantEntity < 0 && cell.View) freeCells.push_back(cellEntity);
    }

    // Remembers which cell each request was aimed at, since the request queue is empty once
    // placement has run.
    struct Placed {
        const PlaceableItemData* Item;
        int Cell;
    };
    std::vector<Placed> placed;
    // A known balance makes the charge checkable: costs adding up to 120 would have to leave 880,
    // and a refused request would leave more.
    session.CombatCoins = 1000;
    int spent = 0;
    for (const PlaceableItemData* item : Items()) {
        if (!item->PlaceableByPlayer()) continue;
        ASSERT_LT(placed.size(), freeCells.size()) << "the first board has room for every kind";
        // One cell is used for each item, so the number already placed is also the index of the
        // next unused cell.
        const int cell = freeCells[placed.size()];
        const SceneObject* prefab = test.Host().Templates().Get(item->Prefab3D());
        ASSERT_NE(prefab, nullptr);
        const Vec3 at = world.GetPool<CellComponent>().Get(cell).View->GetTransform().Position();
        // This only queues the request. The single step after the loop has to work through all of
        // them, so no two may share a cell.
        session.PendingRequests.emplace_back(item->Type(), at, prefab, Engine::Ref<SceneObject>());
        placed.push_back({item, cell});
        spent += item->CombatCost();
    }
    ASSERT_GE(placed.size(), 6u);
    test.Log().Clear();
    test.Step();

    EXPECT_TRUE(session.PendingRequests.empty());
    EXPECT_EQ(session.CombatCoins, 1000 - spent) << "every request was placed and charged";
    const int pickMask = Engine::LayerMask::GetMask({"PlaceableDraggable"});
    for (const Placed& p : placed) {
        SCOPED_TRACE(ToString(p.Item->Type()));
        // Looked up again by its entity number after the step, instead of holding a reference into
        // the pool while placement adds components.
        const CellComponent& cell = world.GetPool<CellComponent>().Get(p.Cell);
        const int e = cell.OccupantEntity;
        ASSERT_GE(e, 0);
        const PlaceableObjectComponent& placeable = world.GetPool<PlaceableObjectComponent>().Get(e);
        EXPECT_EQ(placeable.ObjectType, p.Item->Type());
        EXPECT_EQ(placeable.GridIndex, cell.GridIndex);
        EXPECT_EQ(placeable.Entity, e);

        // From here on the values must be those of the item's configuration, whatever the template
        // itself was authored with.
        if (p.Item->Solar()) {
            EXPECT_FLOAT_EQ(world.GetPool<EnergyProducerComponent>().Get(e).RatePerSec, p.Item->Solar()->RatePerSec());
        }
        if (p.Item->Wire()) {
            EXPECT_EQ(world.GetPool<WireComponent>().Get(e).Level, p.Item->Wire()->Level());
        }
        if (p.Item->Multiplier()) {
            EXPECT_FLOAT_EQ(world.GetPool<TransformerComponent>().Get(e).Multiplier, p.Item->Multiplier()->Factor());
        }
        if (p.Item->IsTurret()) {
            EXPECT_GT(world.GetPool<EnergyConsumerComponent>().Get(e).NeedPerSec, 0.0f);
        }

        // A ray straight down onto the cell, as the pointer casts it, on the pick-up layer only.
        ASSERT_TRUE(placeable.PlaceableBehaviour);
        // The ray starts five units above the cell and is ten long, so it ends five below it and
        // passes through anything standing there.
        const Vec3 top = cell.View->GetTransform().Position() + Vec3(0.0f, 5.0f, 0.0f);
        Engine::RaycastHit hit;
        ASSERT_TRUE(Engine::Physics::Raycast(top, Vec3(0.0f, -1.0f, 0.0f), hit, 10.0f, pickMask));
        // Compares addresses, so the hit must be this very object and not a like one on another
        // cell.
        EXPECT_EQ(&hit.Collider->Owner(), &placeable.PlaceableBehaviour->Owner());
    }
    EXPECT_TRUE(Errors().empty()) << Errors()[0];
}

}  // namespace
