/*
 * Rebuilds the energy clusters while the grid's DirtyTopology flag is set; Run reads that flag and
 * does not reset it. ReadBoard first copies occupants and positions into flat arrays, then Run
 * scans those by index and floods outward from each conductive cell still unmarked. The walk
 * writes the cluster number into the members' energy nodes and gathers production and multiplier,
 * which StoreRecord files in the session's runtime. The arrays and spare map nodes are shared
 * between runs, so their contents count only after ReadBoard has refilled them.
 */
#include "Code/ECS/Systems/Energy/NetworkBuildSystem.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "Code/Data/SessionData.h"
#include "Code/ECS/Components/Puzzle/CellComponent.h"
#include "Code/ECS/Components/Puzzle/ConductiveTagComponent.h"
#include "Code/ECS/Components/Puzzle/EnergyNodeComponent.h"
#include "Code/ECS/Components/Puzzle/EnergyProducerComponent.h"
#include "Code/ECS/Components/Puzzle/GridComponent.h"
#include "Code/ECS/Components/Puzzle/TransformerComponent.h"
#include "Engine/Di/Injector.h"
#include "Engine/Ecs/Systems.h"
#include "Engine/Ecs/World.h"

namespace {
constexpr int FilterCapacity = 512;  // a size hint; the filters grow as needed
}  // namespace

void NetworkBuildSystem::InjectFields(Engine::Injector& in) { in(_sessionData); }

// Copies the occupant into the queue before overwriting it with -1, because the array holds the
// sole copy. There is no check here: the caller must pass a cell whose entry is not negative.
inline void NetworkBuildSystem::Walk::Take(int index) {
    Queue[Tail++] = Queued{index, Conductive[index]};
    Conductive[index] = -1;
}

// X and Y are tested before the index is formed. On a board 5 wide, (-1, 1) would give index 4,
// the far end of row 0, and join cells that do not touch.
inline void NetworkBuildSystem::Walk::EnqueueIfCond(GridCell pos) {
    if (pos.X < 0 || pos.Y < 0 || pos.X >= Width || pos.Y >= Height) return;
    const int index = pos.X + pos.Y * Width;
    if (index >= Count || Conductive[index] < 0) return;
    Take(index);
}

void NetworkBuildSystem::Run(Engine::Ecs::Systems& systems) {
    Engine::Ecs::World& world = systems.GetWorld();
    const int gridEntity = world.Filter<GridComponent>().End(FilterCapacity).GetFirst();
    if (gridEntity < 0) return;
    GridComponent& grid = world.GetPool<GridComponent>().Get(gridEntity);
    if (!grid.DirtyTopology || !grid.CellEntities) return;

    auto& nodePool = world.GetPool<EnergyNodeComponent>();
    auto& prodPool = world.GetPool<EnergyProducerComponent>();
    auto& trPool = world.GetPool<TransformerComponent>();

    EnergyRuntime& runtime = _sessionData->EnergyRuntime;
    // The records' map nodes are kept for this rebuild's records.
    while (!runtime.Networks.empty()) _spareRecords.push_back(runtime.Networks.extract(runtime.Networks.begin()));
    runtime.Clear();

    ReadBoard(world, grid);
    // Sized before Walk takes its raw pointer, since a later resize could move the array.
    _queue.resize(_conductive.size());
    const GridCell* positions = _positions.data();
    Walk walk{grid.Width, grid.Height, static_cast<int>(_conductive.size()), _conductive.data(), _queue.data(), 0};

    for (int i = 0; i < walk.Count; ++i) {
        if (walk.Conductive[i] < 0) continue;

        const int id = runtime.NextNetworkId++;
        float sum = 0.0f;
        float multiplier = 1.0f;
        walk.Tail = 0;
        walk.Take(i);
        // Tail grows while this loop runs; the cluster is complete once head catches up with it.
        for (int head = 0; head < walk.Tail; ++head) {
            const auto [index, occupant] = walk.Queue[head];
            EnergyNodeComponent& node = nodePool.Has(occupant) ? nodePool.Get(occupant) : nodePool.Add(occupant);
            node.NetworkId = id;
            // Rates add up while multipliers multiply, each floored at 0.01. Rates 2 and 3 with
            // multipliers 1.5 and 0 give a sum of 5 and a multiplier of 0.015.
            if (prodPool.Has(occupant)) sum += prodPool.Get(occupant).RatePerSec;
            if (trPool.Has(occupant)) multiplier *= std::max(trPool.Get(occupant).Multiplier, 0.01f);

            // Up, Right, Down, Left (Direction4Util::Ordered) from the cell's position.
            const GridCell from = positions[index];
            walk.EnqueueIfCond(GridCell{from.X, from.Y + 1});
            walk.EnqueueIfCond(GridCell{from.X + 1, from.Y});
            walk.EnqueueIfCond(GridCell{from.X, from.Y - 1});
            walk.EnqueueIfCond(GridCell{from.X - 1, from.Y});
        }
        StoreRecord(runtime, id, NetworkRuntimeDataComponent{sum, multiplier, 0.0f});
    }
}

void NetworkBuildSystem::ReadBoard(Engine::Ecs::World& world, const GridComponent& grid) {
    auto& cellPool = world.GetPool<CellComponent>();
    auto& condPool = world.GetPool<ConductiveTagComponent>();
    const std::vector<int>& cells = *grid.CellEntities;
    const int count = static_cast<int>(cells.size());
    _conductive.resize(cells.size());
    _positions.resize(cells.size());
    int* conductive = _conductive.data();
    GridCell* positions = _positions.data();
    auto read = [&](int i) {
        const int cellEntity = cells[static_cast<std::size_t>(i)];
        int occupant = -1;
        if (cellPool.Has(cellEntity)) {
            const CellComponent& cell = cellPool.Get(cellEntity);
            if (cell.OccupantEntity >= 0 && condPool.Has(cell.OccupantEntity)) occupant = cell.OccupantEntity;
            positions[i] = cell.Position;
        }
        conductive[i] = occupant;
    };
    // Column by column, the order level set-up creates the cells in, so that the
    // cell components are read the way they lie in memory; the indices past the
    // board's rectangle, if any, after it.
    const int width = std::max(grid.Width, 0);
    const int height = width > 0 ? std::max(grid.Height, 0) : 0;
    // With width 3 and height 3 the indices run 0, 3, 6, then 1, 4, 7, then 2, 5, 8.
    for (int x = 0; x < width && x < count; ++x)
        for (int y = 0, i = x; y < height && i < count; ++y, i += width) read(i);
    for (int i = std::min(width * height, count); i < count; ++i) read(i);
}

// Reuses a map node taken out of Networks when one is left. Its key may be changed only while the
// node is outside the map.
void NetworkBuildSystem::StoreRecord(EnergyRuntime& runtime, int id, const NetworkRuntimeDataComponent& record) {
    if (_spareRecords.empty()) {
        runtime.Networks[id] = record;
        return;
    }
    RecordNode node = std::move(_spareRecords.back());
    _spareRecords.pop_back();
    node.key() = id;
    node.mapped() = record;
    runtime.Networks.insert(std::move(node));
}
