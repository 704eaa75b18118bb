#pragma once
#include <array>
#include <vector>

#include "Code/ECS/Components/Puzzle/GridComponent.h"
#include "Engine/Ecs/IEcsInitSystem.h"
#include "Engine/Ecs/IEcsRunSystem.h"

struct CellComponent;
struct EnergyAvailableComponent;
struct EnergyConsumerComponent;
struct EnergyNodeComponent;
struct EnergyProducerComponent;
struct EnergyReservoirComponent;
struct EnergyTopologyDirtyTag;
struct PlaceableObjectComponent;
struct TransformerComponent;
namespace Engine::Ecs {
class Filter;
class World;
template <class T>
class Pool;
}  // namespace Engine::Ecs

// Rebuilds the energy networks in every frame in which the board changed: every
// energy-bearing item joins the network of its edge neighbours, the network
// holding the generator produces, every turret learns how much of its need that
// covers, and the change signals (the grid's flag and the dirty tags) are
// cleared. A network is numbered by the grid index of its first cell in the
// order level set-up created the cells.
class EnergyNetworkSystem : public Engine::Ecs::IEcsInitSystem, public Engine::Ecs::IEcsRunSystem {
public:
    static constexpr float ProdQuantStep = 0.05f;
    static constexpr float ProdEpsilon = 0.02f;

    // Up to four edge neighbours of a cell index, in the order left, right, down, up.
    struct NeighbourList {
        std::array<int, 4> Items{};
        int Count = 0;
        const int* begin() const { return Items.data(); }
        const int* end() const { return Items.data() + Count; }
    };

    void Init(Engine::Ecs::Systems& systems) override;
    void Run(Engine::Ecs::Systems& systems) override;

    NeighbourList Neighbours(int cellIndex) const;

private:
    void RebuildNetworks();
    // Production, availability and reservoirs of the network just collected.
    void ApplyNetwork(int id);

    Engine::Ecs::World* _world = nullptr;
    Engine::Ecs::Filter* _gridFilter = nullptr;
    Engine::Ecs::Pool<GridComponent>* _gridPool = nullptr;
    // A copy taken at init; its cell array is the grid entity's own.
    GridComponent _grid;
    Engine::Ecs::Filter* _cellFilter = nullptr;
    Engine::Ecs::Pool<CellComponent>* _cellPool = nullptr;
    Engine::Ecs::Pool<EnergyNodeComponent>* _nodePool = nullptr;
    Engine::Ecs::Pool<EnergyProducerComponent>* _prodPool = nullptr;
    Engine::Ecs::Pool<EnergyConsumerComponent>* _consPool = nullptr;
    Engine::Ecs::Pool<EnergyAvailableComponent>* _availPool = nullptr;
    Engine::Ecs::Pool<PlaceableObjectComponent>* _placeablePool = nullptr;
    Engine::Ecs::Pool<TransformerComponent>* _trPool = nullptr;
    Engine::Ecs::Filter* _dirtyFilter = nullptr;
    Engine::Ecs::Pool<EnergyTopologyDirtyTag>* _dirtyPool = nullptr;
    Engine::Ecs::Pool<EnergyReservoirComponent>* _reservoirPool = nullptr;

    // What a member cell's occupant is, noted once per rebuild.
    using CellBits = unsigned char;
    enum CellFlag : CellBits {
        Member = 1,
        Visited = 2,
        Node = 4,
        Producer = 8,
        Consumer = 16,
        Transformer = 32,
        Generator = 64,
        Occupied = 128,  // while the members are noted
    };

    // The cells' members in creation order, with what each one is.
    void NoteMembers(int cellCount);
    // The CellFlag bits of a cell's occupant, 0 when it is no member.
    CellBits MemberFlags(int occupant) const;

    // Work lists of a rebuild, kept so that a rebuild allocates only when the board grows.
    std::vector<int> _occupantByIndex;  // the member cell's occupant; read only where Member is set
    std::vector<CellBits> _cellFlags;   // CellFlag bits by cell index
    std::vector<int> _memberOrder;      // member cell indices, first met first
    std::vector<int> _queue;
    std::vector<int> _nodes, _producers, _consumers, _transformers;
    bool _hasGenerator = false;
};
