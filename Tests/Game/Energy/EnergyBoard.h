#pragma once
// A board of cells and items made directly as entities, with the energy systems
// run in their update-group order over it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Code/Data/SessionData.h"
#include "Code/ECS/Components/Puzzle/CellComponent.h"
#include "Code/ECS/Components/Puzzle/ConductiveTagComponent.h"
#include "Code/ECS/Components/Puzzle/EnergyAvailableComponent.h"
#include "Code/ECS/Components/Puzzle/EnergyConsumerComponent.h"
#include "Code/ECS/Components/Puzzle/EnergyNodeComponent.h"
#include "Code/ECS/Components/Puzzle/EnergyProducerComponent.h"
#include "Code/ECS/Components/Puzzle/EnergyReservoirComponent.h"
#include "Code/ECS/Components/Puzzle/EnergyTopologyDirtyTag.h"
#include "Code/ECS/Components/Puzzle/GridComponent.h"
#include "Code/ECS/Components/Puzzle/PlaceableObjectComponent.h"
#include "Code/ECS/Components/Puzzle/TransformerComponent.h"
#include "Code/ECS/Components/WireComponent.h"
#include "Code/Views/PortsView.h"
#include "Code/Views/WireBehaviour.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Core/Scene.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Di/DiContainer.h"
#include "Engine/Ecs/Systems.h"
#include "Engine/Ecs/World.h"

namespace EnergyTests {

using Type = PlaceableObjectType;

// What stands on a cell: the components its kind carries, with its values.
struct Item {
    Type Kind = Type::Wire;
    float Rate = 0.0f;        // producer
    float Multiplier = 0.0f;  // transformer
    float Need = 0.0f;        // consumer
    bool Bare = false;        // a wire with no energy component, only its placeable part
};

inline Item Generator(float rate = 2.0f) { return {.Kind = Type::Generator, .Rate = rate}; }
inline Item Solar(float rate = 1.0f) { return {.Kind = Type::SolarPanel, .Rate = rate}; }
inline Item Mult(float factor) { return {.Kind = Type::Multiplier, .Multiplier = factor}; }
inline Item Turret(float need) { return {.Kind = Type::Turret1, .Need = need}; }
inline Item Wire() { return {.Kind = Type::Wire}; }
inline Item BareWire() { return {.Kind = Type::Wire, .Bare = true}; }

class EnergyBoard {
public:
    // Declared first so that it outlives every object and handle below.
    Engine::Runtime runtime;
    Engine::Scene* scene = nullptr;
    std::unique_ptr<Engine::Ecs::World> world = std::make_unique<Engine::Ecs::World>();
    SessionData session;
    Engine::DiContainer container;
    std::unique_ptr<Engine::Ecs::Systems> group;
    int gridEntity = -1;
    int width = 0;
    int height = 0;
    bool built = false;

    EnergyBoard() {
        container.BindInstance<SessionData>(&session);
        scene = &runtime.CreateScene("Board", 1);
        scene->SetLive(true);
        runtime.SetActiveScene(scene);
    }
    ~EnergyBoard() {
        if (group) group->Destroy();
    }

    // An n x n board as level set-up makes it: cells created column by column,
    // x ascending and y ascending within a column.
    void Board(int n) {
        width = height = n;
        gridEntity = world->NewEntity();
        GridComponent& grid = world->GetPool<GridComponent>().Add(gridEntity);
        grid.Width = n;
        grid.Height = n;
        grid.CellSize = 1.0f;
        grid.CellEntities = std::make_shared<std::vector<int>>(static_cast<std::size_t>(n * n), -1);
        for (int x = 0; x < n; ++x)
            for (int y = 0; y < n; ++y) {
                const int e = world->NewEntity();
                CellComponent& cell = world->GetPool<CellComponent>().Add(e);
                cell.GridIndex = x + y * n;
                cell.Position = GridCell{x, y};
                (*grid.CellEntities)[static_cast<std::size_t>(x + y * n)] = e;
            }
    }

    GridComponent& Grid() { return world->GetPool<GridComponent>().Get(gridEntity); }
    int Index(int x, int y) const { return x + y * width; }
    CellComponent& Cell(int x, int y) {
        return world->GetPool<CellComponent>().Get((*Grid().CellEntities)[static_cast<std::size_t>(Index(x, y))]);
    }
    int At(int x, int y) { return Cell(x, y).OccupantEntity; }

    // Puts an item's entity on a free cell, as placement leaves it.
    int Put(int x, int y, const Item& item) {
        const int e = world->NewEntity();
        PlaceableObjectComponent& placeable = world->GetPool<PlaceableObjectComponent>().Add(e);
        placeable.ObjectType = item.Kind;
        placeable.GridIndex = Index(x, y);
        placeable.Level = 1;
        placeable.Entity = e;
        if (!item.Bare) world->GetPool<EnergyNodeComponent>().Add(e);
        switch (item.Kind) {
            case Type::Generator:
            case Type::SolarPanel:
                world->GetPool<ConductiveTagComponent>().Add(e);
                world->GetPool<EnergyProducerComponent>().Add(e).RatePerSec = item.Rate;
                break;
            case Type::Multiplier:
                world->GetPool<ConductiveTagComponent>().Add(e);
                world->GetPool<TransformerComponent>().Add(e).Multiplier = item.Multiplier;
                break;
            case Type::Wire:
                world->GetPool<WireComponent>().Add(e).Level = 1;
                if (!item.Bare) world->GetPool<ConductiveTagComponent>().Add(e);
                break;
            default:
                world->GetPool<EnergyConsumerComponent>().Add(e).NeedPerSec = item.Need;
                break;
        }
        Cell(x, y).OccupantEntity = e;
        return e;
    }

    // A wire on the cell whose placeable behaviour is a wire behaviour with the
    // four models as children of its object.
    WireBehaviour* PutWire(int x, int y) {
        const int e = Put(x, y, Wire());
        Engine::SceneObject* object = scene->CreateObject("Wire_" + std::to_string(x) + "_" + std::to_string(y));
        auto* wire = object->AddComponent<WireBehaviour>();
        wire->StraightGO = Model(*object, "Straight");
        wire->CornerGO = Model(*object, "Corner");
        wire->TJunctionGO = Model(*object, "TJunction");
        wire->CrossGO = Model(*object, "Cross");
        Get<PlaceableObjectComponent>(e).PlaceableBehaviour = wire;
        return wire;
    }
    static Engine::SceneObject* Model(Engine::SceneObject& parent, const std::string& name) {
        return parent.AddChild(std::make_unique<Engine::SceneObject>(name));
    }

    // Gives the item's node stubs: a ports view with one child object per side.
    PortsView* GivePorts(int entity) {
        Engine::SceneObject* object = scene->CreateObject("Ports_" + std::to_string(entity));
        auto* up = Model(*object, "Up");
        auto* right = Model(*object, "Right");
        auto* down = Model(*object, "Down");
        auto* left = Model(*object, "Left");
        object->SetActive(false);
        auto* view = object->AddComponent<PortsView>();
        view->Up = up;
        view->Right = right;
        view->Down = down;
        view->Left = left;
        object->SetActive(true);
        EnergyNodeComponent& node = Get<EnergyNodeComponent>(entity);
        node.HasPorts = true;
        node.PortsView = view;
        return view;
    }
    // The stubs shown, as a Direction4 mask.
    static int StubsShown(const PortsView& view) {
        int mask = 0, bit = 1;
        for (const auto* stub : {&view.Up, &view.Right, &view.Down, &view.Left}) {
            if (stub->Get() && stub->Get()->ActiveSelf()) mask |= bit;
            bit <<= 1;
        }
        return mask;
    }

    // A placement's signals: the grid's flag and one tag entity.
    void MarkPlaced() {
        Grid().DirtyTopology = true;
        world->GetPool<EnergyTopologyDirtyTag>().Add(world->NewEntity());
    }
    // A sale's effect on the board: the cell freed, the entity gone, the flag set.
    void Sell(int x, int y) {
        const int e = At(x, y);
        Cell(x, y).OccupantEntity = -1;
        world->DelEntity(e);
        Grid().DirtyTopology = true;
    }

    // The systems, created through the container as the start-up creates them.
    template <class... Ts>
    void Start() {
        if (!built) container.Build();
        built = true;
        group = std::make_unique<Engine::Ecs::Systems>(*world);
        (group->Add(container.Create<Ts>()), ...);
        group->Init();
    }
    void Frame() { group->Run(); }

    template <class T>
    T& Get(int e) {
        return world->GetPool<T>().Get(e);
    }
    template <class T>
    bool Has(int e) {
        return world->GetPool<T>().Has(e);
    }
    int NetId(int x, int y) { return Get<EnergyNodeComponent>(At(x, y)).NetworkId; }
    int TagEntities() { return world->Filter<EnergyTopologyDirtyTag>().End().GetEntitiesCount(); }
};

}  // namespace EnergyTests
