#pragma once
#include <vector>

#include "Code/Configs/GridCell.h"
#include "Engine/Ecs/IEcsRunSystem.h"

class SessionData;
struct CellComponent;
struct ConductiveTagComponent;
struct GridComponent;
namespace Engine {
class Injector;
namespace Ecs {
class World;
template <class T>
class Pool;
}  // namespace Ecs
}  // namespace Engine

// Groups the conductive items on the board into clusters after every board
// change: each member gets an energy node carrying its cluster's number (1, 2,
// 3 in the order of each cluster's lowest cell index), and the session's energy
// runtime gets one record per cluster.
class NetworkBuildSystem : public Engine::Ecs::IEcsRunSystem {
public:
    void InjectFields(Engine::Injector& in);
    void Run(Engine::Ecs::Systems& systems) override;

private:
    // Queues the neighbour cell `pos` when it is on the board, not yet seen, and
    // holds a conductive occupant.
    void EnqueueIfCond(const GridComponent& grid, Engine::Ecs::Pool<CellComponent>& cellPool,
                       Engine::Ecs::Pool<ConductiveTagComponent>& condPool, std::vector<char>& visited,
                       std::vector<int>& queue, GridCell pos);

    SessionData* _sessionData = nullptr;
    // Reused from run to run, so a rebuild allocates only when the board grows.
    std::vector<char> _visited;
    std::vector<int> _queue;
};
