#include "Code/ECS/Systems/Energy/NetworkBuildSystem.h"

#include <algorithm>
#include <cstddef>

#include "Code/Data/SessionData.h"
#include "Code/ECS/Components/Puzzle/CellComponent.h"
#include "Code/ECS/Components/Puzzle/ConductiveTagComponent.h"
#include "Code/ECS/Components/Puzzle/EnergyNodeComponent.h"
#include "Code/ECS/Components/Puzzle/EnergyProducerComponent.h"
#include "Code/ECS/Components/Puzzle/GridComponent.h"
#include "Code/ECS/Components/Puzzle/TransformerComponent.h"
#include "Code/Enums/Direction4.h"
#include "Code/Statics/Direction4Util.h"
#include "Engine/Di/Injector.h"
#include "Engine/Ecs/Systems.h"
#include "Engine/Ecs/World.h"

namespace {
constexpr int FilterCapacity = 512;  // a size hint; the filters grow as needed

// The occupant of the cell at `index`, or -1 when there is no cell or it is free.
int OccupantAt(const GridComponent& grid, Engine::Ecs::Pool<CellComponent>& cellPool, int index) {
    const int cellEntity = (*grid.CellEntities)[static_cast<std::size_t>(index)];
    if (!cellPool.Has(cellEntity)) return -1;
    return cellPool.Get(cellEntity).OccupantEntity;
}
}  // namespace

void NetworkBuildSystem::InjectFields(Engine::Injector& in) { in(_sessionData); }

void NetworkBuildSystem::Run(Engine::Ecs::Systems& systems) {
    Engine::Ecs::World& world = systems.GetWorld();
    const int gridEntity = world.Filter<GridComponent>().End(FilterCapacity).GetFirst();
    if (gridEntity < 0) return;
    GridComponent& grid = world.GetPool<GridComponent>().Get(gridEntity);
    if (!grid.DirtyTopology || !grid.CellEntities) return;

    auto& cellPool = world.GetPool<CellComponent>();
    auto& condPool = world.GetPool<ConductiveTagComponent>();
    auto& nodePool = world.GetPool<EnergyNodeComponent>();
    auto& prodPool = world.GetPool<EnergyProducerComponent>();
    auto& trPool = world.GetPool<TransformerComponent>();

    EnergyRuntime& runtime = _sessionData->EnergyRuntime;
    runtime.Clear();
    const int count = static_cast<int>(grid.CellEntities->size());
    _visited.assign(static_cast<std::size_t>(count), 0);

    for (int i = 0; i < count; ++i) {
        if (_visited[static_cast<std::size_t>(i)]) continue;
        const int first = OccupantAt(grid, cellPool, i);
        if (first < 0 || !condPool.Has(first)) continue;

        const int id = runtime.NextNetworkId++;
        float sum = 0.0f;
        float multiplier = 1.0f;
        _queue.clear();
        _queue.push_back(i);
        _visited[static_cast<std::size_t>(i)] = 1;
        for (std::size_t head = 0; head < _queue.size(); ++head) {
            const int index = _queue[head];
            const int cellEntity = (*grid.CellEntities)[static_cast<std::size_t>(index)];
            const CellComponent& cell = cellPool.Get(cellEntity);
            const int occupant = cell.OccupantEntity;
            EnergyNodeComponent& node = nodePool.Has(occupant) ? nodePool.Get(occupant) : nodePool.Add(occupant);
            node.NetworkId = id;
            if (prodPool.Has(occupant)) sum += prodPool.Get(occupant).RatePerSec;
            if (trPool.Has(occupant)) multiplier *= std::max(trPool.Get(occupant).Multiplier, 0.01f);

            for (Direction4 d : Direction4Util::Ordered) {
                GridCell pos = cell.Position;
                Direction4Util::StepXY(d, pos.X, pos.Y);
                EnqueueIfCond(grid, cellPool, condPool, _visited, _queue, pos);
            }
        }
        runtime.Networks[id] = NetworkRuntimeDataComponent{sum, multiplier, 0.0f};
    }
}

void NetworkBuildSystem::EnqueueIfCond(const GridComponent& grid, Engine::Ecs::Pool<CellComponent>& cellPool,
                                       Engine::Ecs::Pool<ConductiveTagComponent>& condPool,
                                       std::vector<char>& visited, std::vector<int>& queue, GridCell pos) {
    if (pos.X < 0 || pos.Y < 0 || pos.X >= grid.Width || pos.Y >= grid.Height) return;
    const int index = pos.X + pos.Y * grid.Width;
    if (index >= static_cast<int>(grid.CellEntities->size()) || visited[static_cast<std::size_t>(index)]) return;
    const int occupant = OccupantAt(grid, cellPool, index);
    if (occupant < 0 || !condPool.Has(occupant)) return;
    visited[static_cast<std::size_t>(index)] = 1;
    queue.push_back(index);
}
