#pragma once
#include <string>
#include <unordered_map>
#include <vector>

#include "Engine/Ecs/IEcsRunSystem.h"

struct CellComponent;
struct ConductiveTagComponent;
struct EnergyNodeComponent;
namespace Engine::Ecs {
template <class T>
class Pool;
}

// Every frame, shows on each item with stubs the stubs toward the neighbouring
// energy items it links to. The stubs are only shown; networks form elsewhere.
class AutoPortsSystem : public Engine::Ecs::IEcsRunSystem {
public:
    void Run(Engine::Ecs::Systems& systems) override;

    static bool IsEntityAtIndex(int ent, int idx, const std::vector<int>& cellEntities,
                                Engine::Ecs::Pool<CellComponent>& cellPool);
    // The first cell index whose occupant is `ent`, -1 when none.
    static int FindCurrentIndexOfEntity(int ent, const std::vector<int>& cellEntities,
                                        Engine::Ecs::Pool<CellComponent>& cellPool);
    static int BuildMaskAt(int index, int width, int height, const std::vector<int>& cellEntities,
                           Engine::Ecs::Pool<CellComponent>& cellPool, Engine::Ecs::Pool<ConductiveTagComponent>& condPool,
                           Engine::Ecs::Pool<EnergyNodeComponent>& nodePool, int myNetId);
    static bool IsLinkedNeighbor(int nx, int ny, int width, int height, const std::vector<int>& cellEntities,
                                 Engine::Ecs::Pool<CellComponent>& cellPool,
                                 Engine::Ecs::Pool<ConductiveTagComponent>& condPool,
                                 Engine::Ecs::Pool<EnergyNodeComponent>& nodePool, int myNetId);
    // "(none)" for a negative mask, else "URDL" with a hyphen for each clear bit.
    static std::string MaskToString(int mask);

private:
    // Remembers what was last applied to an entity; true when something changed.
    static bool ApplyMaskAndMaybeLog(int ent, int idx, int netId, int mask);

    // Kept for the whole run, for every instance.
    static inline std::unordered_map<int, int> _lastMaskByEnt;
    static inline std::unordered_map<int, int> _lastIdxByEnt;
    static inline std::unordered_map<int, int> _lastNetByEnt;
};
