/*
 * Works out, for each energy item with ports, which of its four neighbours it links to, and hands
 * the result to its view as a bit mask. Run takes the first grid, finds the item's cell, builds
 * the mask from the neighbouring occupants and applies it. The cells' occupants are the authority
 * on where an item stands; its own grid index is only a first guess. The pools are read and not
 * written, and the last applied values are remembered in static maps by entity.
 */
#include "Code/ECS/Systems/Energy/AutoPortsSystem.h"

#include <cstddef>

#include "Code/ECS/Components/Puzzle/CellComponent.h"
#include "Code/ECS/Components/Puzzle/ConductiveTagComponent.h"
#include "Code/ECS/Components/Puzzle/EnergyNodeComponent.h"
#include "Code/ECS/Components/Puzzle/GridComponent.h"
#include "Code/ECS/Components/Puzzle/PlaceableObjectComponent.h"
#include "Code/Views/PortsView.h"
#include "Engine/Ecs/Systems.h"
#include "Engine/Ecs/World.h"

namespace {
constexpr int FilterCapacity = 512;  // a size hint; the filters grow as needed

// Gives -1 for an index outside the list and for an entity without a cell component, so callers
// can treat any negative result as no occupant.
int OccupantAt(int idx, const std::vector<int>& cellEntities, Engine::Ecs::Pool<CellComponent>& cellPool) {
    if (idx < 0 || static_cast<std::size_t>(idx) >= cellEntities.size()) return -1;
    const int cellEntity = cellEntities[static_cast<std::size_t>(idx)];
    return cellPool.Has(cellEntity) ? cellPool.Get(cellEntity).OccupantEntity : -1;
}
}  // namespace

void AutoPortsSystem::Run(Engine::Ecs::Systems& systems) {
    Engine::Ecs::World& world = systems.GetWorld();
    const int gridEntity = world.Filter<GridComponent>().End(FilterCapacity).GetFirst();
    // Without a grid the views keep the mask they were last given.
    if (gridEntity < 0) return;
    const GridComponent& grid = world.GetPool<GridComponent>().Get(gridEntity);
    if (!grid.CellEntities) return;
    const std::vector<int>& cells = *grid.CellEntities;

    auto& cellPool = world.GetPool<CellComponent>();
    auto& condPool = world.GetPool<ConductiveTagComponent>();
    auto& nodePool = world.GetPool<EnergyNodeComponent>();
    auto& placPool = world.GetPool<PlaceableObjectComponent>();
    for (int e : world.Filter<EnergyNodeComponent>().Inc<PlaceableObjectComponent>().End(FilterCapacity)) {
        const EnergyNodeComponent& node = nodePool.Get(e);
        PortsView* view = node.PortsView.Get();
        if (!node.HasPorts || !view) continue;

        int idx = placPool.Get(e).GridIndex;
        // The stored index is tried first because it costs one lookup; the search over all cells
        // runs only when that cell holds something else.
        if (!IsEntityAtIndex(e, idx, cells, cellPool)) idx = FindCurrentIndexOfEntity(e, cells, cellPool);
        // An item that no cell holds has no neighbours, so its mask is cleared and nothing is
        // recorded for it.
        if (idx < 0) {
            view->ApplyMask(0);
            continue;
        }
        const int mask = BuildMaskAt(idx, grid.Width, grid.Height, cells, cellPool, condPool, nodePool, node.NetworkId);
        // The view gets its mask on each run, whether or not it differs from the last one.
        view->ApplyMask(mask);
        ApplyMaskAndMaybeLog(e, idx, node.NetworkId, mask);
    }
}

bool AutoPortsSystem::IsEntityAtIndex(int ent, int idx, const std::vector<int>& cellEntities,
                                      Engine::Ecs::Pool<CellComponent>& cellPool) {
    return ent >= 0 && OccupantAt(idx, cellEntities, cellPool) == ent;
}

int AutoPortsSystem::FindCurrentIndexOfEntity(int ent, const std::vector<int>& cellEntities,
                                              Engine::Ecs::Pool<CellComponent>& cellPool) {
    // Lookups without an occupant give -1, so searching for -1 would otherwise match such a cell.
    if (ent < 0) return -1;
    for (std::size_t i = 0; i < cellEntities.size(); ++i)
        if (OccupantAt(static_cast<int>(i), cellEntities, cellPool) == ent) return static_cast<int>(i);
    return -1;
}

// Cells are numbered row by row. At width 5, index 7 is x 2, y 1, and in a grid of at least three
// rows its neighbours up, right, down and left are 12, 8, 2 and 6.
int AutoPortsSystem::BuildMaskAt(int index, int width, int height, const std::vector<int>& cellEntities,
                                 Engine::Ecs::Pool<CellComponent>& cellPool,
                                 Engine::Ecs::Pool<ConductiveTagComponent>& condPool,
                                 Engine::Ecs::Pool<EnergyNodeComponent>& nodePool, int myNetId) {
    // Guards the division and the remainder below against a zero width.
    if (width <= 0) return 0;
    const int x = index % width;
    const int y = index / width;
    auto linked = [&](int nx, int ny) {
        return IsLinkedNeighbor(nx, ny, width, height, cellEntities, cellPool, condPool, nodePool, myNetId);
    };
    // Bit 1 is up, 2 right, 4 down and 8 left, with up meaning the higher y. Links up and right
    // give 3; MaskToString reads the same bits.
    int mask = 0;
    if (linked(x, y + 1)) mask |= 1;
    if (linked(x + 1, y)) mask |= 2;
    if (linked(x, y - 1)) mask |= 4;
    if (linked(x - 1, y)) mask |= 8;
    return mask;
}

bool AutoPortsSystem::IsLinkedNeighbor(int nx, int ny, int width, int height, const std::vector<int>& cellEntities,
                                       Engine::Ecs::Pool<CellComponent>& cellPool,
                                       Engine::Ecs::Pool<ConductiveTagComponent>& condPool,
                                       Engine::Ecs::Pool<EnergyNodeComponent>& nodePool, int myNetId) {
    // The coordinates are tested before they become an index. At width 5, x 5 in row 1 would
    // otherwise give index 10, the first cell of row 2, and link across the edge.
    if (nx < 0 || ny < 0 || nx >= width || ny >= height) return false;
    const int occupant = OccupantAt(nx + ny * width, cellEntities, cellPool);
    if (occupant < 0) return false;
    // A node takes precedence over the conductive tag, so an occupant with both is judged by its
    // network id alone.
    if (nodePool.Has(occupant)) {
        const int theirs = nodePool.Get(occupant).NetworkId;
        // Ids of 0 or less are no id: they link to anything.
        return myNetId <= 0 || theirs <= 0 || theirs == myNetId;
    }
    // A conductive item without a node has no id yet: only an item without one links to it.
    return condPool.Has(occupant) && myNetId <= 0;
}

// Each direction keeps its own position in the text, so a mask of 5, up and down, reads "U-D-".
// Bits above 8 are ignored.
std::string AutoPortsSystem::MaskToString(int mask) {
    if (mask < 0) return "(none)";
    std::string text = "----";
    if (mask & 1) text[0] = 'U';
    if (mask & 2) text[1] = 'R';
    if (mask & 4) text[2] = 'D';
    if (mask & 8) text[3] = 'L';
    return text;
}

// Gives true for an entity seen for the first time, or when its mask, cell or network id differs
// from the stored one.
bool AutoPortsSystem::ApplyMaskAndMaybeLog(int ent, int idx, int netId, int mask) {
    bool changed = false;
    auto update = [&](std::unordered_map<int, int>& map, int value) {
        // The insertion leaves an existing entry untouched, so the old value can still be compared
        // before it is overwritten.
        auto [it, inserted] = map.try_emplace(ent, value);
        if (!inserted && it->second != value) {
            it->second = value;
            changed = true;
        }
        changed = changed || inserted;
    };
    // All three maps are updated even once a change is found, so none of them falls behind.
    update(_lastMaskByEnt, mask);
    update(_lastIdxByEnt, idx);
    update(_lastNetByEnt, netId);
    return changed;
}
