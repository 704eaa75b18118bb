/*
 * Merges one wire entity into another of equal level. Every check comes before the first write, so
 * a refusal leaves both wires as they were.
 */
#include "Code/Statics/WireMergeUtility.h"

#include <algorithm>
#include <cstddef>

#include "Code/Configs/PuzzleConfig.h"
#include "Code/ECS/Components/Puzzle/CellComponent.h"
#include "Code/ECS/Components/Puzzle/EnergyProducerComponent.h"
#include "Code/ECS/Components/Puzzle/PlaceableObjectComponent.h"
#include "Engine/Core/Log.h"
#include "Engine/Ecs/World.h"

bool WireMergeUtility::TryMerge(Engine::Ecs::World& world, int dstEntity, int srcEntity, const PuzzleConfig* cfg) {
    auto& placPool = world.GetPool<PlaceableObjectComponent>();
    if (!placPool.Has(dstEntity) || !placPool.Has(srcEntity)) return false;
    PlaceableObjectComponent& dst = placPool.Get(dstEntity);
    const PlaceableObjectComponent& src = placPool.Get(srcEntity);
    if (dst.ObjectType != PlaceableObjectType::Wire || src.ObjectType != PlaceableObjectType::Wire) return false;
    if (dst.Level != src.Level) return false;

    if (!cfg || cfg->WireLevelEps().empty()) {
        Engine::Log::Warning("[WireMergeUtility] WireLevelEps is null or empty. Merge aborted.");
        return false;
    }
    const std::vector<float>& eps = cfg->WireLevelEps();
    const int length = static_cast<int>(eps.size());
    // The table holds one rate per level, with level 1 at index 0. Given 5 entries, two wires of
    // level 2 make level 3 with rate eps[2]; two of level 5 stay at level 5, and the source is
    // still used up.
    dst.Level = std::clamp(dst.Level + 1, 1, length);
    auto& prodPool = world.GetPool<EnergyProducerComponent>();
    if (prodPool.Has(dstEntity))
        prodPool.Get(dstEntity).RatePerSec = eps[static_cast<std::size_t>(std::clamp(dst.Level - 1, 0, length - 1))];

    auto& cellPool = world.GetPool<CellComponent>();
    // The cell is freed before the entity is deleted, so that it does not keep the id of a wire
    // that is gone. The search stops at the first match, so one cell per wire is assumed.
    for (int cell : world.Filter<CellComponent>().End())
        if (cellPool.Get(cell).OccupantEntity == srcEntity) {
            cellPool.Get(cell).OccupantEntity = -1;
            break;
        }
    world.DelEntity(srcEntity);
    return true;
}
