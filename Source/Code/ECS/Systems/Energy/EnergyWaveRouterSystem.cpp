/*
 * Waits for the current cycle to run out, then measures production, derives the segment time and
 * writes a new plan into the energy nodes by breadth-first search over the grid. Init must run
 * first, because it fetches the pools and finds or creates the runtime entity that holds the
 * cycle's state. Each cycle has a stamp one above the last generation; nodes planned in it carry
 * that stamp, and the rest have their directions cleared. Without a grid or a generator, an idle
 * cycle is started instead. The two searches share one queue, so they must run one after the
 * other, never nested.
 */
#include "Code/ECS/Systems/Energy/EnergyWaveRouterSystem.h"

#include <algorithm>
#include <cstddef>

#include "Code/Data/SessionData.h"
#include "Code/ECS/Components/Puzzle/CellComponent.h"
#include "Code/ECS/Components/Puzzle/EnergyNodeComponent.h"
#include "Code/ECS/Components/Puzzle/EnergyProducerComponent.h"
#include "Code/ECS/Components/Puzzle/EnergyWaveRuntime.h"
#include "Code/ECS/Components/Puzzle/GridComponent.h"
#include "Code/ECS/Components/Puzzle/PlaceableObjectComponent.h"
#include "Code/ECS/Components/Puzzle/TransformerComponent.h"
#include "Code/ECS/Systems/Energy/NetworkProduction.h"
#include "Code/Statics/Direction4Util.h"
#include "Engine/Core/Format.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Time.h"
#include "Engine/Di/Injector.h"
#include "Engine/Ecs/Systems.h"
#include "Engine/Ecs/World.h"

namespace {
constexpr int FilterCapacity = 512;  // a size hint; the filters grow as needed

// The cell one step from `index` in direction d, or -1 off the board.
int Step(int index, Direction4 d, int width, int height) {
    // Cells are numbered row by row: with width 5, index 7 is x = 2, y = 1. The width must not be
    // zero, which the callers check before they start walking.
    int x = index % width;
    int y = index / width;
    Direction4Util::StepXY(d, x, y);
    // The test is on coordinates because an index alone would wrap round the edge: with width 5,
    // one step in +x from index 4 would give 5, the first cell of the next row.
    if (x < 0 || y < 0 || x >= width || y >= height) return -1;
    return x + y * width;
}
}  // namespace

// Run reads the session's phase without a null check, so injection has to happen before the first
// Run.
void EnergyWaveRouterSystem::InjectFields(Engine::Injector& in) { in(_sessionData); }

void EnergyWaveRouterSystem::Init(Engine::Ecs::Systems& systems) {
    _world = &systems.GetWorld();
    _gridPool = &_world->GetPool<GridComponent>();
    _cellPool = &_world->GetPool<CellComponent>();
    _placPool = &_world->GetPool<PlaceableObjectComponent>();
    _nodePool = &_world->GetPool<EnergyNodeComponent>();
    _prodPool = &_world->GetPool<EnergyProducerComponent>();
    _trPool = &_world->GetPool<TransformerComponent>();
    _rtPool = &_world->GetPool<EnergyWaveRuntime>();

    // An existing runtime is adopted with its values untouched; the defaults below apply only to a
    // newly created one.
    _rtEnt = _world->Filter<EnergyWaveRuntime>().End(FilterCapacity).GetFirst();
    if (_rtEnt == -1) {
        _rtEnt = _world->NewEntity();
        EnergyWaveRuntime& runtime = _rtPool->Add(_rtEnt);
        const double now = Engine::Time::TimeSinceStart();
        runtime.BaseSeg = DefaultBaseSeg;
        runtime.MinSeg = DefaultMinSeg;
        runtime.SpeedK = DefaultSpeedK;
        runtime.Seg = DefaultBaseSeg;
        // The first cycle lasts the full base segment, so with the default of 2 s the first plan
        // is made about two seconds after Init.
        runtime.CycleDuration = DefaultBaseSeg;
        runtime.CycleStartTime = now;
        // Run and Idle move CycleStartTime but leave the epoch alone, which gives the pulses a
        // fixed origin across cycles.
        runtime.EpochStart = now;
        runtime.Generation = 0;
    }
}

void EnergyWaveRouterSystem::Run(Engine::Ecs::Systems&) {
    // The cycle's times are not shifted while in the menu, so a cycle that ran out meanwhile is
    // followed by a new plan on the first run after it.
    if (_sessionData->Phase == GamePhase::Menu) return;
    if (_rtEnt == -1 || !_rtPool->Has(_rtEnt)) return;
    EnergyWaveRuntime& runtime = _rtPool->Get(_rtEnt);

    const double now = Engine::Time::TimeSinceStart();
    // The small tolerance lets a cycle end up to 0.0001 s early, so rounding in the sum does not
    // cost it another frame.
    if (now < (runtime.CycleStartTime + runtime.CycleDuration) - 0.0001) return;
    // Kept in a local until the plans are written; runtime.Generation still holds the previous
    // number for the log line.
    const int stamp = runtime.Generation + 1;

    const int gridEntity = _world->Filter<GridComponent>().End(FilterCapacity).GetFirst();
    if (gridEntity < 0) return Idle(runtime, stamp, now, "[WaveRouter] Skip rebuild (no Grid). Gen={0}");
    const GridComponent& grid = _gridPool->Get(gridEntity);
    const int width = grid.Width;
    const int height = grid.Height;
    // Static, so that the reference below can bind to an empty list that outlives the expression
    // when the grid has no cell array.
    static const std::vector<int> noCells;
    const std::vector<int>& cells = grid.CellEntities ? *grid.CellEntities : noCells;

    _generators.clear();
    for (int e : _world->Filter<PlaceableObjectComponent>().Inc<EnergyNodeComponent>().End(FilterCapacity))
        if (_placPool->Get(e).ObjectType == PlaceableObjectType::Generator) _generators.push_back(e);
    if (_generators.empty()) return Idle(runtime, stamp, now, "[WaveRouter] No generators. Idle. Gen={0}");

    // Production of the first generator's network: by its id when it has one, else by walking from its cell.
    const int genIdx = _placPool->Get(_generators.front()).GridIndex;
    const int occ = GetOccupantEntAtIndex(genIdx, cells);
    int netId = 0;
    float production = 0.0f;
    // An id of 0 counts as no network here. netId then stays 0, which also turns off the network
    // check in BuildDepthsAndPlans.
    if (occ != -1 && _nodePool->Has(occ) && _nodePool->Get(occ).NetworkId != 0) {
        netId = _nodePool->Get(occ).NetworkId;
        production = SnapshotProdPerSecForNetwork(netId);
    } else {
        production = SnapshotProdPerSecByBfsFromIndex(genIdx, width, height, cells);
    }

    const float product = production * runtime.SpeedK;
    const float v = runtime.BaseSeg - product;
    // More production means a shorter segment, kept between MinSeg and BaseSeg. With the defaults,
    // 5 per second gives 2 - 0.5 = 1.5, and 20 per second gives 0, raised to 0.5.
    runtime.Seg = v < runtime.MinSeg ? runtime.MinSeg : (v > runtime.BaseSeg ? runtime.BaseSeg : v);

    if (_lastLoggedGen != stamp) {
        _lastLoggedGen = stamp;
        Engine::Log::Info(
            Engine::Format("[WaveRouter] Rebuild start. PrevGen={0} -> NextGen={1}. ", runtime.Generation, stamp) +
            Engine::Format("Generators={0}, GenNet={1}, ProdPerSec={2:F3}, Seg=({3:F3})",
                           static_cast<int>(_generators.size()), netId, production, runtime.Seg));
    }

    int maxDepth = 0;
    int nodesPlanned = 0;
    for (int gen : _generators) {
        int planned = 0;
        // The cycle must last long enough for the deepest plan, so the greatest depth over the
        // generators is kept.
        maxDepth = std::max(maxDepth, BuildDepthsAndPlans(gen, netId, width, height, cells, stamp, planned));
        nodesPlanned += planned;
    }

    // Has to follow the planning of all generators: a node without the new stamp was reached by
    // none of them. Clearing its directions is what makes EnergyWavePlaySystem stop its pulse.
    for (int e : _world->Filter<EnergyNodeComponent>().End(FilterCapacity)) {
        EnergyNodeComponent& node = _nodePool->Get(e);
        if (node.Generation != stamp) {
            node.InDir = Direction4::None;
            node.OutMask = Direction4::None;
        }
    }

    runtime.Generation = stamp;
    // The new cycle starts now and not at the old one's planned end, so a long frame leads to one
    // new cycle and not to a row of overdue ones.
    runtime.CycleStartTime = now;
    // Depth counts from 0, hence the + 1: a segment of 1.5 with a greatest depth of 3 lasts 6 s,
    // and a lone generator 1.5 s.
    runtime.CycleDuration = std::max(runtime.Seg, runtime.Seg * static_cast<float>(maxDepth + 1));
    Engine::Log::Info(Engine::Format("[WaveRouter] Plans done. NodesPlanned={0}, MaxDepth={1}, ", nodesPlanned, maxDepth) +
                      Engine::Format("Cycle={0:F3}, Start={1:F3}", runtime.CycleDuration, runtime.CycleStartTime));
}

// Starts a cycle of one base segment without planning, so Run looks again after that time and not
// in every frame. The line's {0} is filled with the stamp.
void EnergyWaveRouterSystem::Idle(EnergyWaveRuntime& runtime, int stamp, double now, const char* line) {
    if (_lastLoggedGen != stamp) {
        _lastLoggedGen = stamp;
        Engine::Log::Info(Engine::Format(line, stamp));
    }
    runtime.Generation = stamp;
    runtime.CycleStartTime = now;
    runtime.CycleDuration = runtime.BaseSeg;
}

int EnergyWaveRouterSystem::GetOccupantEntAtIndex(int idx, const std::vector<int>& cellEntities) const {
    // The sign is tested before the cast, since a negative index would turn into a huge unsigned
    // one.
    if (idx < 0 || static_cast<std::size_t>(idx) >= cellEntities.size()) return -1;
    const int cellEntity = cellEntities[static_cast<std::size_t>(idx)];
    if (cellEntity == -1 || !_cellPool->Has(cellEntity)) return -1;
    return _cellPool->Get(cellEntity).OccupantEntity;
}

// Goes by network id alone and ignores positions, so it relies on the ids that the nodes already
// carry. An entity may add both a rate and a multiplier; the total is taken once all members are
// in.
float EnergyWaveRouterSystem::SnapshotProdPerSecForNetwork(int netId) const {
    if (netId == 0) return 0.0f;
    NetworkProduction network;
    for (int e : _world->Filter<EnergyNodeComponent>().End(FilterCapacity)) {
        if (_nodePool->Get(e).NetworkId != netId) continue;
        if (_prodPool->Has(e)) network.AddRate(_prodPool->Get(e).RatePerSec);
        if (_trPool->Has(e)) network.AddMultiplier(_trPool->Get(e).Multiplier);
    }
    return network.PerSec();
}

float EnergyWaveRouterSystem::SnapshotProdPerSecByBfsFromIndex(int startIdx, int width, int height,
                                                               const std::vector<int>& cellEntities) {
    if (startIdx < 0 || static_cast<std::size_t>(startIdx) >= cellEntities.size() || width <= 0) return 0.0f;
    // Step can return any index on the board, while the start is checked against the cell list
    // only. Sizing for the larger of the two covers both: a 5 by 4 board with 18 cells gets 20
    // marks.
    const std::size_t size = std::max(static_cast<std::size_t>(std::max(width * height, 0)), cellEntities.size());
    _seen.assign(size, 0);
    _queue.clear();
    _queue.push_back(startIdx);
    _seen[static_cast<std::size_t>(startIdx)] = 1;
    NetworkProduction network;
    // Runs by index because the body appends to the queue, which may reallocate and would
    // invalidate iterators.
    for (std::size_t head = 0; head < _queue.size(); ++head) {
        const int index = _queue[head];
        const int occ = GetOccupantEntAtIndex(index, cellEntities);
        // Only the start cell can fail this test, as neighbours are checked before they are
        // queued. A start without a node therefore yields an empty network.
        if (occ == -1 || !_nodePool->Has(occ)) continue;
        if (_prodPool->Has(occ)) network.AddRate(_prodPool->Get(occ).RatePerSec);
        if (_trPool->Has(occ)) network.AddMultiplier(_trPool->Get(occ).Multiplier);
        for (Direction4 d : Direction4Util::Ordered) {
            const int next = Step(index, d, width, height);
            if (next < 0 || _seen[static_cast<std::size_t>(next)]) continue;
            // Marked on first sight, even if the cell turns out to hold no node, so a cell with
            // several neighbours in the network is looked up and queued once.
            _seen[static_cast<std::size_t>(next)] = 1;
            const int nextOcc = GetOccupantEntAtIndex(next, cellEntities);
            if (nextOcc != -1 && _nodePool->Has(nextOcc)) _queue.push_back(next);
        }
    }
    return network.PerSec();
}

// Works in two passes: the first gives each reachable node its distance from the generator in
// steps, the second compares neighbouring distances to set directions. A generator that is off the
// grid, has no node or belongs to another network plans nothing and returns 0.
int EnergyWaveRouterSystem::BuildDepthsAndPlans(int genEnt, int myNetId, int width, int height,
                                                const std::vector<int>& cellEntities, int generationStamp,
                                                int& plannedCount) {
    plannedCount = 0;
    if (!_placPool->Has(genEnt) || width <= 0) return 0;
    const int genIdx = _placPool->Get(genEnt).GridIndex;
    if (genIdx < 0 || static_cast<std::size_t>(genIdx) >= cellEntities.size()) return 0;
    const int genOcc = GetOccupantEntAtIndex(genIdx, cellEntities);
    if (genOcc == -1 || !_nodePool->Has(genOcc)) return 0;
    if (myNetId != 0 && _nodePool->Get(genOcc).NetworkId != myNetId) return 0;

    const std::size_t size = std::max(static_cast<std::size_t>(std::max(width * height, 0)), cellEntities.size());
    // The -1 also serves as the mark for cells not yet visited, so no separate list of seen cells
    // is needed.
    _depth.assign(size, -1);
    _entity.assign(size, -1);
    _discovered.clear();
    _queue.clear();
    _depth[static_cast<std::size_t>(genIdx)] = 0;
    _entity[static_cast<std::size_t>(genIdx)] = genOcc;
    _discovered.push_back(genIdx);
    _queue.push_back(genIdx);

    int maxDepth = 0;
    for (std::size_t head = 0; head < _queue.size(); ++head) {
        const int index = _queue[head];
        const int depth = _depth[static_cast<std::size_t>(index)];
        maxDepth = std::max(maxDepth, depth);
        for (Direction4 d : Direction4Util::Ordered) {
            const int next = Step(index, d, width, height);
            if (next < 0 || _depth[static_cast<std::size_t>(next)] != -1) continue;
            const int occ = GetOccupantEntAtIndex(next, cellEntities);
            if (occ == -1 || !_nodePool->Has(occ)) continue;
            // Neighbouring nodes with a different network id stop the walk, unless myNetId is 0,
            // when adjacency alone decides.
            if (myNetId != 0 && _nodePool->Get(occ).NetworkId != myNetId) continue;
            _depth[static_cast<std::size_t>(next)] = depth + 1;
            _entity[static_cast<std::size_t>(next)] = occ;
            _discovered.push_back(next);
            _queue.push_back(next);
        }
    }

    // Needs the finished depths, because the outward directions depend on neighbours found later
    // than the node itself. In a row of generator, A and B with depths 0, 1 and 2, A takes the
    // generator's side as in and B's side as out.
    for (int index : _discovered) {
        const int e = _entity[static_cast<std::size_t>(index)];
        if (!_nodePool->Has(e)) continue;
        const int depth = _depth[static_cast<std::size_t>(index)];
        Direction4 in = Direction4::None;
        Direction4 out = Direction4::None;
        for (Direction4 d : Direction4Util::Ordered) {
            const int next = Step(index, d, width, height);
            if (next < 0) continue;
            const int other = _depth[static_cast<std::size_t>(next)];
            // Must precede the comparisons: for the generator, depth - 1 is -1, so an unreached
            // neighbour would otherwise count as a source.
            if (other == -1) continue;
            // Several bits may be set. A node diagonal to the generator, reached through both
            // cells between them, has two neighbours one step nearer.
            if (other == depth - 1) in |= d;
            if (other == depth + 1) out |= d;
        }
        EnergyNodeComponent& node = _nodePool->Get(e);
        node.InDir = in;
        node.OutMask = out;
        // Without this stamp the clearing loop in Run would wipe the directions just written.
        node.Generation = generationStamp;
        node.Depth = depth;
        ++plannedCount;
    }
    return maxDepth;
}

// The letters follow the order of the tests, so Left combined with Up gives "UL" however the mask
// was built.
std::string EnergyWaveRouterSystem::MaskToString(Direction4 m) {
    if (m == Direction4::None) return "-";
    std::string text;
    if (Direction4Util::Has(m, Direction4::Up)) text += 'U';
    if (Direction4Util::Has(m, Direction4::Right)) text += 'R';
    if (Direction4Util::Has(m, Direction4::Down)) text += 'D';
    if (Direction4Util::Has(m, Direction4::Left)) text += 'L';
    return text;
}
