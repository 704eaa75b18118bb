#pragma once
#include <map>
#include <vector>

#include "Code/Configs/GridCell.h"
#include "Code/Data/EnergyRuntime.h"
#include "Engine/Ecs/IEcsRunSystem.h"

class SessionData;
struct GridComponent;
namespace Engine {
class Injector;
namespace Ecs {
class World;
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
    using RecordNode = std::map<int, NetworkRuntimeDataComponent>::node_type;

    struct Queued {
        int Index;
        int Occupant;
    };
    // The breadth-first walk of one rebuild over the cells ReadBoard noted. It
    // lives on the stack, so the compiler may keep it in registers.
    struct Walk {
        int Width;
        int Height;
        int Count;
        int* Conductive;  // a cell is set to -1 once queued
        Queued* Queue;    // room for every cell: each is queued once at most
        int Tail;

        void Take(int index);
        // Queues the neighbour cell `pos` when it is on the board, not yet seen,
        // and holds a conductive occupant.
        void EnqueueIfCond(GridCell pos);
    };

    // Notes the conductive occupant and the position of every cell, by cell index.
    void ReadBoard(Engine::Ecs::World& world, const GridComponent& grid);
    void StoreRecord(EnergyRuntime& runtime, int id, const NetworkRuntimeDataComponent& record);

    SessionData* _sessionData = nullptr;
    // Kept from run to run, so that a rebuild allocates only when the board or the
    // number of clusters grows.
    std::vector<int> _conductive;      // the conductive occupant, -1 for any other cell
    std::vector<GridCell> _positions;  // the cell's position, where _conductive is set
    std::vector<Queued> _queue;
    std::vector<RecordNode> _spareRecords;  // the runtime's map nodes of the last rebuild
};
