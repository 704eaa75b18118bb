#pragma once
#include <unordered_set>
#include <vector>

#include "Code/Configs/GridCell.h"
#include "Code/Enums/PlaceableObjectType.h"
#include "Engine/Core/MathUtil.h"
#include "Engine/Ecs/IEcsInitSystem.h"
#include "Engine/Ecs/IEcsRunSystem.h"

class GameUI;
class GridConfig;
class PlaceableItemData;
class PlaceableItemsConfig;
class PlaceRequest;
class PuzzleConfig;
class SessionData;
struct CellComponent;
struct EnergyConsumerComponent;
struct EnergyNodeComponent;
struct EnergyProducerComponent;
struct EnergyTopologyDirtyTag;
struct GridComponent;
struct PlaceableObjectComponent;
struct TransformerComponent;
struct TurretComponent;
struct WireComponent;
namespace Engine {
class DiContainer;
class Injector;
namespace Ecs {
class Filter;
class World;
template <class T>
class Pool;
}  // namespace Ecs
}  // namespace Engine

// Carries out the hand cards dropped on the board in the build phase: checks
// the cell and the purse again, instantiates the item from its template, finds
// the entities the conversion made, writes the values of the item's kind,
// occupies the cell, lets the player drag the item, charges the price (the
// header's coin label follows) and flags the energy topology. Every refusal is
// silent; its only trace is the destroyed preview.
class ObjectPlacementSystem : public Engine::Ecs::IEcsInitSystem, public Engine::Ecs::IEcsRunSystem {
public:
    // The entities holding one component at one moment, in filter order. The
    // converter does not say which entities it made, so they are found by
    // comparing a snapshot taken before with one taken after.
    struct SnapshotData {
        class Set {
        public:
            void Add(int entity);
            bool Contains(int entity) const { return _members.count(entity) != 0; }
            const std::vector<int>& Ids() const { return _ids; }

        private:
            std::vector<int> _ids;
            std::unordered_set<int> _members;
        };

        Set Placeable;   // PlaceableObjectComponent
        Set Node;        // EnergyNodeComponent
        Set Wire;        // WireComponent
        Set Producer;    // EnergyProducerComponent
        Set Consumer;    // EnergyConsumerComponent
        Set Multiplier;  // TransformerComponent
        Set Turret;      // TurretComponent
    };

    void InjectFields(Engine::Injector& in);
    void Init(Engine::Ecs::Systems& systems) override;
    void Run(Engine::Ecs::Systems& systems) override;

    SnapshotData Snapshot();
    // The item's main entity among those new since `before`: the best score
    // for the item's kind, the first collected on a tie; -1 when nothing is new.
    int ResolveNewlyCreatedEntity(const SnapshotData& before, PlaceableObjectType type);
    // The item's energy-node entity: `mainEnt` itself unless the conversion
    // made separate node entities; -1 when the item has no node.
    int ResolveNewNodeEntity(const SnapshotData& before, int mainEnt, PlaceableObjectType type);
    // The cell whose view lies nearest to `worldPosition`, without range limit;
    // false only when no cell has a view.
    bool TrySnapToCell(const Engine::Vec3& worldPosition, const GridComponent& grid, int& cellEntity);
    // The computed centre of a cell at height 0.
    static Engine::Vec3 CellCenterWorld(const GridCell& cell, const GridComponent& grid, const GridConfig& config);
    // Refuses a request: its preview goes, nothing else changes.
    static void Reject(const PlaceRequest& request);

private:
    void Place(const PlaceRequest& request, GridComponent& grid, std::unordered_set<int>& taken);
    int Score(int entity, PlaceableObjectType type);
    void ApplyKindValues(int mainEnt, PlaceableObjectType type, const PlaceableItemData& item);

    Engine::Ecs::World* _world = nullptr;
    Engine::Ecs::Pool<GridComponent>* _gridPool = nullptr;
    Engine::Ecs::Pool<CellComponent>* _cellPool = nullptr;
    Engine::Ecs::Pool<PlaceableObjectComponent>* _placPool = nullptr;
    Engine::Ecs::Pool<EnergyNodeComponent>* _nodePool = nullptr;
    Engine::Ecs::Pool<EnergyConsumerComponent>* _consPool = nullptr;
    Engine::Ecs::Pool<EnergyProducerComponent>* _prodPool = nullptr;
    Engine::Ecs::Pool<TransformerComponent>* _multPool = nullptr;
    Engine::Ecs::Pool<WireComponent>* _wirePool = nullptr;
    Engine::Ecs::Pool<TurretComponent>* _turretPool = nullptr;
    Engine::Ecs::Pool<EnergyTopologyDirtyTag>* _dirtyPool = nullptr;
    Engine::Ecs::Filter* _gridFilter = nullptr;

    SessionData* _session = nullptr;
    GridConfig* _gridConfig = nullptr;
    Engine::DiContainer* _container = nullptr;
    PuzzleConfig* _puzzleConfig = nullptr;         // held for the scene, not read
    PlaceableItemsConfig* _itemsConfig = nullptr;  // may be absent: then every item is free
    GameUI* _gameUI = nullptr;                     // may be absent: then no label is written
};
