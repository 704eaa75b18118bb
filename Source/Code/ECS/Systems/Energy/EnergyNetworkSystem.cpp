/*
 * Splits the occupied board cells into energy networks and writes each network's effect onto its
 * items' entities. Work happens only after the board has changed: Run sees a dirty tag or a dirty
 * grid flag, rebuilds everything, then clears both signals. A rebuild first classifies each
 * occupant into per-cell flag bits, then flood-fills from each member cell not yet reached,
 * gathering the network's entities into shared member lists. ApplyNetwork reads those lists before
 * the next walk clears them, so walk and apply must stay paired. Consumers receive their coverage,
 * nodes their network id and production.
 */
#include "Code/ECS/Systems/Energy/EnergyNetworkSystem.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "Code/ECS/Components/Puzzle/CellComponent.h"
#include "Code/ECS/Components/Puzzle/EnergyAvailableComponent.h"
#include "Code/ECS/Components/Puzzle/EnergyConsumerComponent.h"
#include "Code/ECS/Components/Puzzle/EnergyNodeComponent.h"
#include "Code/ECS/Components/Puzzle/EnergyProducerComponent.h"
#include "Code/ECS/Components/Puzzle/EnergyReservoirComponent.h"
#include "Code/ECS/Components/Puzzle/EnergyTopologyDirtyTag.h"
#include "Code/ECS/Components/Puzzle/PlaceableObjectComponent.h"
#include "Code/ECS/Components/Puzzle/TransformerComponent.h"
#include "Code/ECS/Systems/Energy/NetworkProduction.h"
#include "Engine/Ecs/Systems.h"
#include "Engine/Ecs/World.h"

namespace {
constexpr int FilterCapacity = 512;  // a size hint; the filters grow as needed
}

void EnergyNetworkSystem::Init(Engine::Ecs::Systems& systems) {
    _world = &systems.GetWorld();
    _gridFilter = &_world->Filter<GridComponent>().End(FilterCapacity);
    _gridPool = &_world->GetPool<GridComponent>();
    const int gridEntity = _gridFilter->GetFirst();
    // Copies the grid component once. The cell array is shared through its pointer, but Width and
    // Height stay as they were here, and DirtyTopology has to be read from the pool rather than
    // from this copy.
    if (gridEntity >= 0) _grid = _gridPool->Get(gridEntity);
    _cellFilter = &_world->Filter<CellComponent>().End(FilterCapacity);
    _cellPool = &_world->GetPool<CellComponent>();
    _nodePool = &_world->GetPool<EnergyNodeComponent>();
    _prodPool = &_world->GetPool<EnergyProducerComponent>();
    _consPool = &_world->GetPool<EnergyConsumerComponent>();
    _availPool = &_world->GetPool<EnergyAvailableComponent>();
    _placeablePool = &_world->GetPool<PlaceableObjectComponent>();
    _trPool = &_world->GetPool<TransformerComponent>();
    _dirtyFilter = &_world->Filter<EnergyTopologyDirtyTag>().End(FilterCapacity);
    _dirtyPool = &_world->GetPool<EnergyTopologyDirtyTag>();
    _reservoirPool = &_world->GetPool<EnergyReservoirComponent>();
}

void EnergyNetworkSystem::Run(Engine::Ecs::Systems&) {
    // Without cells nothing is rebuilt, and pending dirty tags stay for a later frame.
    if (!_grid.CellEntities || _grid.CellEntities->empty()) return;

    bool changed = !_dirtyFilter->IsEmpty();
    if (!changed)
        for (int e : *_gridFilter)
            if (_gridPool->Get(e).DirtyTopology) {
                changed = true;
                break;
            }
    if (!changed) return;

    RebuildNetworks();

    // Removing the tag deletes the otherwise empty tag entities.
    for (int e : *_dirtyFilter) _dirtyPool->Del(e);
    // The flag is cleared only after the rebuild; left set, it would trigger a full rebuild in
    // every frame.
    for (int e : *_gridFilter) _gridPool->Get(e).DirtyTopology = false;
}

EnergyNetworkSystem::NeighbourList EnergyNetworkSystem::Neighbours(int i) const {
    NeighbourList list;
    const int w = _grid.Width;
    if (w <= 0) return list;
    const int x = i % w;
    const int y = i / w;
    auto add = [&list](int n) { list.Items[static_cast<std::size_t>(list.Count++)] = n; };
    // The column checks stop a row's end from linking to the next row. On a board 5 wide and 3
    // high, index 4 is x 4, y 0: its neighbours are 3 and 9, not 5.
    if (x > 0) add(i - 1);
    if (x < w - 1) add(i + 1);
    if (y > 0) add(i - w);
    if (y < _grid.Height - 1) add(i + w);
    return list;
}

void EnergyNetworkSystem::RebuildNetworks() {
    const int cellCount = std::max(_grid.Width * _grid.Height, 0);
    // Occupants are not reset, so entries may be left from an earlier rebuild; an entry counts
    // only where the cell's freshly zeroed flags mark a member.
    _occupantByIndex.resize(static_cast<std::size_t>(cellCount));
    _cellFlags.assign(static_cast<std::size_t>(cellCount), 0);
    _memberOrder.clear();

    NoteMembers(cellCount);

    // The walks keep what they use in locals: the flag stores below may alias
    // anything the compiler cannot see is local.
    const int* occupants = _occupantByIndex.data();
    CellBits* flags = _cellFlags.data();
    _queue.resize(static_cast<std::size_t>(cellCount));
    int* queue = _queue.data();
    for (int start : _memberOrder) {
        if (flags[start] & Visited) continue;
        _nodes.clear();
        _producers.clear();
        _consumers.clear();
        _transformers.clear();
        bool hasGenerator = false;

        // Each cell is queued once at most, so the queue has room for the walk.
        int tail = 0;
        // Cells are marked when queued, not when taken out. A cell reachable from two sides would
        // otherwise enter twice, overrun the queue and count its producer double.
        flags[start] |= Visited;
        queue[tail++] = start;
        for (int head = 0; head < tail; ++head) {
            const int index = queue[head];
            const int occ = occupants[index];
            const CellBits what = flags[index];
            if (what & Node) _nodes.push_back(occ);
            if (what & Producer) _producers.push_back(occ);
            if (what & Consumer) _consumers.push_back(occ);
            if (what & Transformer) _transformers.push_back(occ);
            if (what & Generator) hasGenerator = true;
            for (int n : Neighbours(index)) {
                // One test for two conditions: the neighbour must be a member and not yet visited.
                if ((flags[n] & (Member | Visited)) != Member) continue;
                flags[n] |= Visited;
                queue[tail++] = n;
            }
        }
        _hasGenerator = hasGenerator;
        // The network's id is the cell index its walk started from, so it depends on the order of
        // the member list.
        ApplyNetwork(start);
    }
}

EnergyNetworkSystem::CellBits EnergyNetworkSystem::MemberFlags(int occ) const {
    const PlaceableObjectComponent* placeable = _placeablePool->Has(occ) ? &_placeablePool->Get(occ) : nullptr;
    unsigned flags = 0;
    if (_nodePool->Has(occ)) flags |= Node;
    if (_prodPool->Has(occ)) flags |= Producer;
    if (_consPool->Has(occ)) flags |= Consumer;
    // A wire joins by its type alone, since it may have no energy component. A multiplier does not
    // qualify an item by itself, so the transformer and generator bits are added only past this
    // point.
    if (!flags && !(placeable && placeable->ObjectType == PlaceableObjectType::Wire)) return 0;
    if (_trPool->Has(occ)) flags |= Transformer;
    if (placeable && placeable->ObjectType == PlaceableObjectType::Generator) flags |= Generator;
    return static_cast<CellBits>(flags | Member);
}

void EnergyNetworkSystem::NoteMembers(int cellCount) {
    // The occupied cells in the order level set-up created them; their occupants
    // are then looked at by cell index, so that the cell components and the
    // items' components are each read in one sweep.
    CellBits* flags = _cellFlags.data();
    int* occupants = _occupantByIndex.data();
    bool sharedIndex = false;
    for (int cellEntity : *_cellFilter) {
        const CellComponent& cell = _cellPool->Get(cellEntity);
        const int index = cell.GridIndex;
        const int occ = cell.OccupantEntity;
        if (index < 0 || index >= cellCount || occ < 0) continue;
        if (flags[index] & Occupied) {
            sharedIndex = true;
            break;
        }
        flags[index] = Occupied;
        occupants[index] = occ;
        _memberOrder.push_back(index);
    }

    // Starts over with classification inside the loop, because the winner of a contested index
    // depends on it. If two cells claim index 7 and the first holds a non-member, a wire in the
    // second takes the index.
    if (sharedIndex) {
        // Cells that claim one index: the first whose occupant is a member takes it.
        std::fill(_cellFlags.begin(), _cellFlags.end(), 0);
        _memberOrder.clear();
        for (int cellEntity : *_cellFilter) {
            const CellComponent& cell = _cellPool->Get(cellEntity);
            const int index = cell.GridIndex;
            const int occ = cell.OccupantEntity;
            if (index < 0 || index >= cellCount || occ < 0 || (flags[index] & Member)) continue;
            const CellBits what = MemberFlags(occ);
            if (!what) continue;
            flags[index] = what;
            occupants[index] = occ;
            _memberOrder.push_back(index);
        }
        return;
    }

    for (int i = 0; i < cellCount; ++i)
        if (flags[i] & Occupied) flags[i] = MemberFlags(occupants[i]);
    // Erasing keeps the remaining order, so walks start, and networks are numbered, by cell
    // creation order.
    std::erase_if(_memberOrder, [flags](int index) { return !(flags[index] & Member); });
}

void EnergyNetworkSystem::ApplyNetwork(int id) {
    float production = 0.0f;
    // Without a generator production stays 0, even when the network has other producers such as
    // solar panels.
    if (_hasGenerator) {
        NetworkProduction network;
        for (int e : _producers) network.AddRate(_prodPool->Get(e).RatePerSec);
        for (int e : _transformers) network.AddMultiplier(_trPool->Get(e).Multiplier);
        production = network.PerSec();
    }

    // Every consumer is measured against the whole production; they do not share it.
    for (int e : _consumers) {
        const float need = std::max(_consPool->Get(e).NeedPerSec, 0.0f);
        EnergyAvailableComponent& available = _availPool->Has(e) ? _availPool->Get(e) : _availPool->Add(e);
        // Keeps the division away from a zero need. With production 6, needs of 4 and 12 give
        // factors 1 and 0.5, and provided rates 4 and 6. A need of 0 gives factor 1 but provides
        // 0.
        if (need > 0.0001f)
            available.Factor = std::clamp(production / need, 0.0f, 1.0f);
        else
            available.Factor = production > 0.0f ? 1.0f : 0.0f;
        available.ProvidedPerSec = need > 0.0f ? std::min(need, production) : 0.0f;
    }

    // std::nearbyint rounds halves to even in the default rounding mode.
    const float quantised = std::nearbyint(production / ProdQuantStep) * ProdQuantStep;
    // Nodes store the production rounded to the step, while the consumers above were measured
    // against the exact value.
    for (int e : _nodes) {
        _nodePool->Get(e).NetworkId = id;
        if (!_reservoirPool->Has(e)) {
            EnergyReservoirComponent& reservoir = _reservoirPool->Add(e);
            reservoir.ProdPerSec = quantised;
            reservoir.Current = 0.0f;
        } else {
            EnergyReservoirComponent& reservoir = _reservoirPool->Get(e);
            // An existing reservoir keeps its Current across rebuilds, and its rate is rewritten
            // only when it differs by more than the tolerance.
            if (std::fabs(reservoir.ProdPerSec - quantised) > ProdEpsilon) reservoir.ProdPerSec = quantised;
        }
    }
}
