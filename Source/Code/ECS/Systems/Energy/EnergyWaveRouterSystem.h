#pragma once
#include <string>
#include <vector>

#include "Code/Enums/Direction4.h"
#include "Engine/Ecs/IEcsInitSystem.h"
#include "Engine/Ecs/IEcsRunSystem.h"

class SessionData;
struct CellComponent;
struct EnergyNodeComponent;
struct EnergyProducerComponent;
struct EnergyWaveRuntime;
struct GridComponent;
struct PlaceableObjectComponent;
struct TransformerComponent;
namespace Engine {
class Injector;
namespace Ecs {
class World;
template <class T>
class Pool;
}  // namespace Ecs
}  // namespace Engine

// Runs the energy pulse in cycles of game time. At the end of each cycle it
// measures the production of the first generator's network, turns it into the
// segment time (the time a pulse takes to cross one piece), plans the pulse
// outward from every generator (depth, in- and out-directions of each node)
// and starts the next cycle, one segment per depth level long. It owns the
// world's single pulse runtime entity.
class EnergyWaveRouterSystem : public Engine::Ecs::IEcsInitSystem, public Engine::Ecs::IEcsRunSystem {
public:
    static constexpr float DefaultBaseSeg = 2.0f;
    static constexpr float DefaultMinSeg = 0.5f;
    static constexpr float DefaultSpeedK = 0.1f;

    void InjectFields(Engine::Injector& in);
    void Init(Engine::Ecs::Systems& systems) override;
    void Run(Engine::Ecs::Systems& systems) override;

    // The occupant of the cell at `idx`; -1 off the board, for no cell or a free one.
    int GetOccupantEntAtIndex(int idx, const std::vector<int>& cellEntities) const;
    float SnapshotProdPerSecForNetwork(int netId) const;
    float SnapshotProdPerSecByBfsFromIndex(int startIdx, int width, int height, const std::vector<int>& cellEntities);
    // Plans the nodes reachable from one generator; returns the greatest depth.
    int BuildDepthsAndPlans(int genEnt, int myNetId, int width, int height, const std::vector<int>& cellEntities,
                            int generationStamp, int& plannedCount);
    // "-" for None, else the letters U, R, D, L of the set bits.
    static std::string MaskToString(Direction4 m);

    int RuntimeEntity() const { return _rtEnt; }

private:
    void Idle(EnergyWaveRuntime& runtime, int stamp, double now, const char* line);

    Engine::Ecs::World* _world = nullptr;
    Engine::Ecs::Pool<GridComponent>* _gridPool = nullptr;
    Engine::Ecs::Pool<CellComponent>* _cellPool = nullptr;
    Engine::Ecs::Pool<PlaceableObjectComponent>* _placPool = nullptr;
    Engine::Ecs::Pool<EnergyNodeComponent>* _nodePool = nullptr;
    Engine::Ecs::Pool<EnergyProducerComponent>* _prodPool = nullptr;
    Engine::Ecs::Pool<TransformerComponent>* _trPool = nullptr;
    Engine::Ecs::Pool<EnergyWaveRuntime>* _rtPool = nullptr;
    SessionData* _sessionData = nullptr;
    int _rtEnt = -1;
    int _lastLoggedGen = -999;

    // Work lists of a planning cycle, kept so that steady cycles do not allocate.
    std::vector<int> _generators;
    std::vector<int> _depth;      // by cell index, -1 when not reached
    std::vector<int> _entity;     // by cell index, the planned occupant
    std::vector<int> _discovered; // cell indices in order of discovery
    std::vector<int> _queue;
    std::vector<char> _seen;
};
