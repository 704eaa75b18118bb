#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Code/Configs/GridConfig.h"
#include "Code/Configs/PlaceableItemData.h"
#include "Code/Configs/PlaceableItemsConfig.h"
#include "Code/Configs/PuzzleConfig.h"
#include "Code/Data/MoveRequest.h"
#include "Code/Data/PlaceRequest.h"
#include "Code/Data/SavedData.h"
#include "Code/Data/SellRequest.h"
#include "Code/Data/SessionData.h"
#include "Code/ECS/Components/Puzzle/CellComponent.h"
#include "Code/ECS/Components/Puzzle/ConductiveTagComponent.h"
#include "Code/ECS/Components/Puzzle/EnergyConsumerComponent.h"
#include "Code/ECS/Components/Puzzle/EnergyNodeComponent.h"
#include "Code/ECS/Components/Puzzle/EnergyProducerComponent.h"
#include "Code/ECS/Components/Puzzle/EnergyTopologyDirtyTag.h"
#include "Code/ECS/Components/Puzzle/GridComponent.h"
#include "Code/ECS/Components/Puzzle/PlaceableObjectComponent.h"
#include "Code/ECS/Components/Puzzle/TransformerComponent.h"
#include "Code/ECS/Components/TurretComponent.h"
#include "Code/ECS/Components/WireComponent.h"
#include "Code/ECS/Providers/ConductiveTagComponentProvider.h"
#include "Code/ECS/Providers/EnergyConsumerComponentProvider.h"
#include "Code/ECS/Providers/EnergyNodeComponentProvider.h"
#include "Code/ECS/Providers/EnergyProducerComponentProvider.h"
#include "Code/ECS/Providers/PlaceableObjectComponentProvider.h"
#include "Code/ECS/Providers/TransformerComponentProvider.h"
#include "Code/ECS/Providers/TurretComponentProvider.h"
#include "Code/ECS/Providers/WireComponentProvider.h"
#include "Code/ECS/Systems/ObjectMoveSystem.h"
#include "Code/ECS/Systems/ObjectPlacementSystem.h"
#include "Code/ECS/Systems/ObjectSellSystem.h"
#include "Code/Views/Turrets/TurretShooterBase.h"
#include "Code/Other/SoundControl.h"
#include "Code/Views/UI/BattleContentHeaderUI.h"
#include "Code/Views/UI/GameUI.h"
#include "Code/Views/UI/HeaderUI.h"
#include "Code/Views/CellView.h"
#include "Code/Views/PlaceableBehaviour.h"
#include "Code/Views/PlaceableDraggable.h"
#include "Engine/Content/AssetDatabase.h"
#include "Engine/Content/ComponentRegistry.h"
#include "Engine/Content/TemplateLibrary.h"
#include "Engine/Convert/ConvertToEntity.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Di/DiContainer.h"
#include "Engine/Di/IInjectable.h"
#include "Engine/Di/Injector.h"
#include "Engine/Ecs/Systems.h"
#include "Engine/Ecs/World.h"
#include "Engine/Media/MediaRegistration.h"
#include "Engine/Media/MediaServices.h"
#include "Engine/Media/SilentAudioBackend.h"
#include "Engine/UI/Text.h"

namespace PlacementTests {

using Engine::SceneObject;
using Type = PlaceableObjectType;

// Sits on an item template and tells whether the placed copy had its fields filled.
class InjectionProbe : public Engine::Behaviour, public Engine::IInjectable {
    ENGINE_COMPONENT(InjectionProbe)
public:
    void InjectFields(Engine::Injector& in) override { in(Session); }
    SessionData* Session = nullptr;
};

// Makes one more entity, carrying an energy node, while its object is being
// created: an item whose conversion leaves its node apart from its main entity.
class NodeEntitySpawner : public Engine::Behaviour {
    ENGINE_COMPONENT(NodeEntitySpawner)
public:
    static inline Engine::Ecs::World* TargetWorld = nullptr;
    static inline int LastSpawned = -1;

protected:
    void OnCreate() override {
        if (!TargetWorld) return;
        LastSpawned = TargetWorld->NewEntity();
        TargetWorld->GetPool<EnergyNodeComponent>().Add(LastSpawned);
    }
};

// What an item template authors beyond its placeable part.
struct TemplateValues {
    float RatePerSec = 0.0f;  // producer
    int WireLevel = 0;
    float Multiplier = 0.0f;
    float NeedPerSec = 0.0f;  // consumer
    float NeedPerShot = 0.0f;
    int PlaceableLevel = 0;
    std::optional<float> ShooterFireRate{};  // a turret's shooter, when set
    bool ShooterOnChild = false;           // put the shooter on a child instead of the root
};

// A shooter with a fire rate and nothing to fire.
class TestShooter : public TurretShooterBase {
    ENGINE_COMPONENT(TestShooter)
public:
    void SetFireRate(float rate) { _fireRate = rate; }
    bool TryShoot(Engine::Transform*, float) override { return false; }
};

// The three board systems in their update-group order, over a grid built by
// hand in a live scene, with item templates made in code in a scene that never
// goes live.
class PlacementFixture : public ::testing::Test {
public:
    Engine::SilentAudioBackend audio;
    Engine::Runtime runtime;
    Engine::Scene templates{"Templates", -1};
    Engine::Scene* scene = nullptr;
    std::unique_ptr<Engine::Ecs::World> world = std::make_unique<Engine::Ecs::World>();
    Engine::LogCapture log;

    // What Start hands the systems; tests change these first. A missing value leaves that record unbound.
    GridConfig::Values Grid{.CellSize = 2.0f};
    std::optional<PlaceableItemsConfig::Values> Items =
        PlaceableItemsConfig::Values{.Items = {
                                         PlaceableItemData({.Type = Type::Turret1, .CombatCost = 5}),
                                         PlaceableItemData({.Type = Type::Turret2, .CombatCost = 5}),
                                         PlaceableItemData({.Type = Type::SolarPanel, .CombatCost = 3}),
                                         PlaceableItemData({.Type = Type::Wire, .CombatCost = 1}),
                                         PlaceableItemData({.Type = Type::Multiplier, .CombatCost = 4}),
                                     }};
    bool WithSound = false;
    bool WithGameUI = false;  // the screen registry with the header's coin label
    SavedData Saved;
    SessionData Session;

    std::unique_ptr<GridConfig> gridConfig;
    std::unique_ptr<PlaceableItemsConfig> itemsConfig;
    PuzzleConfig puzzleConfig;
    std::unique_ptr<Engine::AssetDatabase> assets;
    Engine::ComponentRegistry registry;
    std::unique_ptr<Engine::TemplateLibrary> library;
    std::unique_ptr<Engine::DiContainer> container;
    std::unique_ptr<Engine::Ecs::Systems> group;
    ObjectPlacementSystem* placement = nullptr;
    GameUI* gameUI = nullptr;
    Engine::Text* coinsLabel = nullptr;  // HeaderUI.GameContent.ScrewsCount

    int gridEntity = -1;
    int gridSize = 0;

    void SetUp() override {
        Engine::MediaServices::SetAudio(&audio);
        scene = &runtime.CreateScene("Game", 1);
        scene->SetLive(true);
        runtime.SetActiveScene(scene);
        Session.Phase = GamePhase::Build;
        Session.CombatCoins = 10;
        NodeEntitySpawner::TargetWorld = nullptr;
    }

    void TearDown() override {
        if (group) group->Destroy();
        container.reset();
        NodeEntitySpawner::TargetWorld = nullptr;
        Engine::MediaServices::SetAudio(nullptr);
    }

    // ---- Board ----

    // An n x n board as level set-up leaves it: every cell with a view object at
    // its centre, except the centre cell, which has no view and is blocked.
    void BuildGrid(int n = 5) {
        gridSize = n;
        gridEntity = world->NewEntity();
        GridComponent& grid = world->GetPool<GridComponent>().Add(gridEntity);
        grid.Width = n;
        grid.Height = n;
        grid.CellSize = Grid.CellSize;
        grid.CellEntities = std::make_shared<std::vector<int>>(static_cast<std::size_t>(n * n), -1);
        const int c = n / 2;
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                SceneObject* object = scene->CreateObject("Cell_" + std::to_string(x) + "_" + std::to_string(y));
                object->GetTransform().SetPosition(CellPosition(x, y));
                auto* view = object->AddComponent<CellView>();
                const int e = world->NewEntity();
                CellComponent& cell = world->GetPool<CellComponent>().Add(e);
                cell = CellComponent(view);
                cell.GridIndex = x + y * n;
                cell.Position = GridCell{x, y};
                cell.IsCenter = x == c && y == c;
                cell.Blocked = cell.IsCenter;
                cell.View = cell.IsCenter ? nullptr : object;
                if (cell.IsCenter) object->SetActive(false);
                (*grid.CellEntities)[static_cast<std::size_t>(x + y * n)] = e;
            }
    }

    // Where a cell's view stands: the board lies at height 1.5 here, so a
    // position taken from the view differs from the computed centre at height 0.
    Engine::Vec3 CellPosition(int x, int y) const {
        const float s = Grid.CellSize;
        return {s * static_cast<float>(x) - s * static_cast<float>(gridSize - 1) * 0.5f, 1.5f,
                s * static_cast<float>(y) - s * static_cast<float>(gridSize - 1) * 0.5f};
    }

    GridComponent& GridOf() { return world->GetPool<GridComponent>().Get(gridEntity); }
    int CellEntity(int x, int y) { return (*GridOf().CellEntities)[static_cast<std::size_t>(x + y * gridSize)]; }
    CellComponent& Cell(int x, int y) { return world->GetPool<CellComponent>().Get(CellEntity(x, y)); }
    int Index(int x, int y) const { return x + y * gridSize; }

    // ---- Item templates ----

    // A template as the game's items are authored: the container, the placeable
    // behaviour and part, and the components of the item's kind.
    SceneObject* ItemTemplate(Type type, const TemplateValues& v = {}) {
        SceneObject* item = templates.CreateObject("Item_" + ToString(type));
        item->AddComponent<Engine::ConvertToEntity>();
        auto* behaviour = item->AddComponent<PlaceableBehaviour>();
        auto& placeable = item->AddComponent<PlaceableObjectComponentProvider>()->Value;
        placeable.ObjectType = type;
        placeable.PlaceableBehaviour = behaviour;
        placeable.Level = v.PlaceableLevel;
        switch (type) {
            case Type::SolarPanel:
                item->AddComponent<EnergyNodeComponentProvider>();
                item->AddComponent<ConductiveTagComponentProvider>();
                item->AddComponent<EnergyProducerComponentProvider>()->Value.RatePerSec = v.RatePerSec;
                break;
            case Type::Wire:
                item->AddComponent<EnergyNodeComponentProvider>();
                item->AddComponent<ConductiveTagComponentProvider>();
                item->AddComponent<WireComponentProvider>()->Value.Level = v.WireLevel;
                break;
            case Type::Multiplier:
                item->AddComponent<EnergyNodeComponentProvider>();
                item->AddComponent<ConductiveTagComponentProvider>();
                item->AddComponent<TransformerComponentProvider>()->Value.Multiplier = v.Multiplier;
                break;
            default: {
                item->AddComponent<TurretComponentProvider>();
                auto& consumer = item->AddComponent<EnergyConsumerComponentProvider>()->Value;
                consumer.NeedPerSec = v.NeedPerSec;
                consumer.NeedPerShot = v.NeedPerShot;
                if (v.ShooterFireRate) {
                    SceneObject* holder = item;
                    if (v.ShooterOnChild) {
                        holder = templates.CreateObject("Head");
                        holder->GetTransform().SetParent(&item->GetTransform(), false);
                    }
                    holder->AddComponent<TestShooter>()->SetFireRate(*v.ShooterFireRate);
                }
                break;
            }
        }
        return item;
    }

    // ---- Requests ----

    SceneObject* NewPreview() { return scene->CreateObject("PREVIEW_card"); }

    PlaceRequest& QueuePlace(Type type, const SceneObject* tmpl, const Engine::Vec3& at) {
        Session.PendingRequests.emplace_back(type, at, tmpl, NewPreview());
        return Session.PendingRequests.back();
    }
    PlaceRequest& QueuePlace(Type type, const SceneObject* tmpl, int x, int y) {
        return QueuePlace(type, tmpl, CellPosition(x, y));
    }

    // Places an item of `type` on (x, y) through the placement system and
    // returns its main entity and object.
    std::pair<int, SceneObject*> PlaceItem(Type type, int x, int y, const TemplateValues& v = {}) {
        const int coins = Session.CombatCoins;
        Session.CombatCoins = 1000;
        QueuePlace(type, ItemTemplate(type, v), x, y);
        Frame();
        Session.CombatCoins = coins;
        const int e = Cell(x, y).OccupantEntity;
        EXPECT_GE(e, 0) << "the item was placed";
        if (e < 0) return {-1, nullptr};
        PlaceableBehaviour* behaviour = world->GetPool<PlaceableObjectComponent>().Get(e).PlaceableBehaviour.Get();
        return {e, behaviour ? behaviour->OwnerPtr() : nullptr};
    }

    // ---- Running ----

    void Start() {
        gridConfig = std::make_unique<GridConfig>(Grid);
        container = std::make_unique<Engine::DiContainer>();
        container->BindInstance<SessionData>(&Session);
        container->BindInstance<GridConfig>(gridConfig.get());
        container->BindInstance<PuzzleConfig>(&puzzleConfig);
        container->BindInstance<SavedData>(&Saved);
        if (Items)
            container->BindInstance<PlaceableItemsConfig>(
                (itemsConfig = std::make_unique<PlaceableItemsConfig>(*Items)).get());
        if (WithGameUI) {
            BuildGameUI();
            container->BindInstance<GameUI>(gameUI);
        }
        if (WithSound) {
            // The game's own cue, made from its template as the application scope makes it.
            assets = std::make_unique<Engine::AssetDatabase>();
            Engine::RegisterMediaAssetLoaders(*assets);
            Engine::RegisterMediaComponents(registry);
            registry.Register<SoundControl>();
            library = std::make_unique<Engine::TemplateLibrary>(*assets, registry);
            const SceneObject* sound = library->Get("SoundControl");
            ASSERT_NE(sound, nullptr);
            container->BindComponentFromTemplate<SoundControl>(*sound);
        }
        container->Build();
        group = std::make_unique<Engine::Ecs::Systems>(*world);
        auto made = container->Create<ObjectPlacementSystem>();
        placement = made.get();
        group->Add(std::move(made));
        group->Add(container->Create<ObjectMoveSystem>());
        group->Add(container->Create<ObjectSellSystem>());
        group->Init();
        audio.ClearEvents();
    }

    // The registry with only what the placement system writes: the header's battle coin label.
    void BuildGameUI() {
        gameUI = scene->CreateObject("GameUI")->AddComponent<GameUI>();
        SceneObject* header = scene->CreateObject("Header");
        auto* content = header->AddChild(std::make_unique<SceneObject>("Battle"))->AddComponent<BattleContentHeaderUI>();
        coinsLabel = content->Owner().AddChild(std::make_unique<SceneObject>("Screws"))->AddComponent<Engine::Text>();
        coinsLabel->SetText("untouched");
        content->ScrewsCount = coinsLabel;
        auto* headerUI = header->AddComponent<HeaderUI>();
        headerUI->GameContent = content;
        gameUI->HeaderUI = headerUI;
    }

    // One update-group run, then the end of the engine's frame, where destroyed objects go.
    void Frame() {
        group->Run();
        runtime.Step(1.0f / 60.0f);
    }

    // ---- Reading the result ----

    template <class T>
    std::vector<int> EntitiesWith() {
        std::vector<int> out;
        for (int e : world->Filter<T>().End()) out.push_back(e);
        return out;
    }
    std::vector<SceneObject*> RootsNamed(const std::string& prefix) const {
        std::vector<SceneObject*> out;
        for (auto& r : scene->Roots())
            if (r->Name().rfind(prefix, 0) == 0 && !r->IsDestroyed()) out.push_back(r.get());
        return out;
    }
    int PlacedCount() { return static_cast<int>(RootsNamed("Item_").size()); }
};

}  // namespace PlacementTests
