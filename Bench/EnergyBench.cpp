// The energy network's costs, each as a ratio to a reference timed beside it in
// the same run:
//  - a network rebuild (the network build and the energy network after a board
//    change) on a densely built 100 x 100 board, against a plain breadth-first
//    labelling of the same cells over a std::vector<int>;
//  - a steady frame of the seven energy systems on a full 5 x 5 board with every
//    pulse playing, against an empty engine frame.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "Code/Data/SessionData.h"
#include "Code/ECS/Components/Puzzle/CellComponent.h"
#include "Code/ECS/Components/Puzzle/ConductiveTagComponent.h"
#include "Code/ECS/Components/Puzzle/EnergyNodeComponent.h"
#include "Code/ECS/Components/Puzzle/EnergyProducerComponent.h"
#include "Code/ECS/Components/Puzzle/GridComponent.h"
#include "Code/ECS/Components/Puzzle/PlaceableObjectComponent.h"
#include "Code/ECS/Components/WireComponent.h"
#include "Code/ECS/Systems/Energy/AutoPortsSystem.h"
#include "Code/ECS/Systems/Energy/AutoWireShapeSystem.h"
#include "Code/ECS/Systems/Energy/EnergyNetworkSystem.h"
#include "Code/ECS/Systems/Energy/EnergyTickSystem.h"
#include "Code/ECS/Systems/Energy/EnergyWavePlaySystem.h"
#include "Code/ECS/Systems/Energy/EnergyWaveRouterSystem.h"
#include "Code/ECS/Systems/Energy/NetworkBuildSystem.h"
#include "Code/Views/PlaceableBehaviour.h"
#include "Code/Views/WireWavePlayable.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Core/Time.h"
#include "Engine/Di/DiContainer.h"
#include "Engine/Ecs/Systems.h"
#include "Engine/Ecs/World.h"
#include "Engine/Tween/TweenManager.h"

namespace {

using Clock = std::chrono::steady_clock;

// Every cell occupied except every seventh row, so the board holds several networks.
bool Occupied(int x, int y) {
    (void)x;
    // On 100 rows this leaves 6, 13 and so on up to 97 empty: 14 gaps, 86 full rows with 8600
    // pieces, and 15 bands that do not touch.
    return y % 7 != 6;
}

// A world with one grid entity, one entity per cell and the pieces put on them, built by hand
// without loading a level. The group is declared last and so destroyed first, while the world,
// session and container it was made with still exist.
struct Board {
    Engine::Ecs::World world{20000};
    SessionData session;
    Engine::DiContainer container;
    std::unique_ptr<Engine::Ecs::Systems> group;
    int gridEntity = -1;
    int n = 0;

    explicit Board(int size) : n(size) {
        container.BindInstance<SessionData>(&session);
        container.Build();
        gridEntity = world.NewEntity();
        GridComponent& grid = world.GetPool<GridComponent>().Add(gridEntity);
        grid.Width = grid.Height = n;
        // Cells are stored row by row at x + y * n, so (2, 1) on a board of 5 is entry 7. The -1
        // stands for no entity until the loop below fills the entry in.
        grid.CellEntities = std::make_shared<std::vector<int>>(static_cast<std::size_t>(n * n), -1);
        for (int x = 0; x < n; ++x)
            for (int y = 0; y < n; ++y) {
                const int e = world.NewEntity();
                CellComponent& cell = world.GetPool<CellComponent>().Add(e);
                cell.GridIndex = x + y * n;
                cell.Position = GridCell{x, y};
                (*grid.CellEntities)[static_cast<std::size_t>(x + y * n)] = e;
            }
    }
    GridComponent& Grid() { return world.GetPool<GridComponent>().Get(gridEntity); }
    CellComponent& Cell(int x, int y) {
        return world.GetPool<CellComponent>().Get((*Grid().CellEntities)[static_cast<std::size_t>(x + y * n)]);
    }
    // Links piece and cell both ways: the piece stores its grid index, the cell its occupant. An
    // earlier occupant is not looked for, so a cell should be filled once. The topology flag is
    // left alone; the caller raises it when the board is complete.
    int Put(int x, int y, PlaceableObjectType type) {
        const int e = world.NewEntity();
        PlaceableObjectComponent& p = world.GetPool<PlaceableObjectComponent>().Add(e);
        p.ObjectType = type;
        p.GridIndex = x + y * n;
        p.Entity = e;
        world.GetPool<EnergyNodeComponent>().Add(e);
        world.GetPool<ConductiveTagComponent>().Add(e);
        if (type == PlaceableObjectType::Wire) world.GetPool<WireComponent>().Add(e).Level = 1;
        if (type == PlaceableObjectType::Generator) world.GetPool<EnergyProducerComponent>().Add(e).RatePerSec = 2.0f;
        Cell(x, y).OccupantEntity = e;
        return e;
    }
};

// Connected components of the occupied cells, by a queue over plain vectors.
int LabelCells(const std::vector<int>& occupied, int n, std::vector<int>& labels, std::vector<int>& queue) {
    // 0 means not labelled and the ids start at 1. The caller's vectors are reused, so once they
    // have grown, later calls time the walk and not the allocation.
    labels.assign(occupied.size(), 0);
    int next = 0;
    for (int start = 0; start < n * n; ++start) {
        if (!occupied[static_cast<std::size_t>(start)] || labels[static_cast<std::size_t>(start)]) continue;
        const int id = ++next;
        queue.clear();
        queue.push_back(start);
        // A cell is labelled when it is queued, not when it is taken out, so no cell can enter the
        // queue twice.
        labels[static_cast<std::size_t>(start)] = id;
        // Nothing is removed from the queue; head moves along while the loop appends, and the
        // component is complete when it catches up.
        for (std::size_t head = 0; head < queue.size(); ++head) {
            const int i = queue[head];
            const int x = i % n, y = i / n;
            // -1 marks a side beyond the edge. The tests on x stop a row running into the next:
            // with n = 100, cell 99 is (99, 0), and 99 + 1 would be (0, 1).
            const int around[4] = {y + 1 < n ? i + n : -1, x + 1 < n ? i + 1 : -1, y > 0 ? i - n : -1,
                                   x > 0 ? i - 1 : -1};
            for (int j : around)
                if (j >= 0 && occupied[static_cast<std::size_t>(j)] && !labels[static_cast<std::size_t>(j)]) {
                    labels[static_cast<std::size_t>(j)] = id;
                    queue.push_back(j);
                }
        }
    }
    return next;
}

// Fills the same cells on the board and in the plain vector, then times a rebuild and a labelling
// back to back in each iteration.
void BM_NetworkRebuild100x100(benchmark::State& state) {
    constexpr int N = 100;
    Board board(N);
    std::vector<int> occupied(static_cast<std::size_t>(N * N), 0);
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x)
            if (Occupied(x, y)) {
                // The single generator sits in the first band, so the other 14 networks have no
                // producer.
                board.Put(x, y, x == 0 && y == 0 ? PlaceableObjectType::Generator : PlaceableObjectType::Wire);
                occupied[static_cast<std::size_t>(x + y * N)] = 1;
            }
    board.group = std::make_unique<Engine::Ecs::Systems>(board.world);
    board.group->Add(board.container.Create<NetworkBuildSystem>());
    board.group->Add(board.container.Create<EnergyNetworkSystem>());
    board.group->Init();
    board.Grid().DirtyTopology = true;
    board.group->Run();  // the first rebuild adds the reservoirs; later ones only rewrite

    std::vector<int> labels, queue;
    double rebuildNs = 0, labelNs = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        // Raised again for each pass, so that every timed run meets a changed board.
        board.Grid().DirtyTopology = true;
        board.group->Run();
        const auto t1 = Clock::now();
        // The result is handed to the library so that the compiler cannot drop the labelling as
        // unused.
        benchmark::DoNotOptimize(LabelCells(occupied, N, labels, queue));
        const auto t2 = Clock::now();
        rebuildNs += std::chrono::duration<double, std::nano>(t1 - t0).count();
        labelNs += std::chrono::duration<double, std::nano>(t2 - t1).count();
    }
    const double iterations = static_cast<double>(state.iterations());
    // A sum of nanoseconds becomes microseconds per pass: 2,000,000 ns over 4 iterations gives
    // 500.
    state.counters["rebuild_us"] = rebuildNs / iterations / 1000.0;
    state.counters["plain_bfs_us"] = labelNs / iterations / 1000.0;
    // Both sums cover the same iterations, so they divide directly.
    state.counters["ratio_vs_plain_bfs"] = labelNs > 0 ? rebuildNs / labelNs : 0.0;
}
// The time the library itself reports covers the rebuild and the labelling together; the counters
// keep them apart.
BENCHMARK(BM_NetworkRebuild100x100)->Unit(benchmark::kMicrosecond);

// A full 5 x 5 board: the generator on (2, 1), the reserved centre empty and a
// wire with its pulse spheres on every other cell, all seven energy systems in
// their order and the pulses playing.
void BM_SteadyEnergyFrame5x5(benchmark::State& state) {
    Engine::Log::SetEchoToStdErr(false);
    Engine::LogCapture quiet;  // the router's lines stay out of the output
    Engine::Runtime runtime;
    Engine::TweenManager tweens;
    tweens.Attach(runtime);
    Engine::Scene& scene = runtime.CreateScene("Bench", 1);
    scene.SetLive(true);
    runtime.SetActiveScene(&scene);
    // The clock is reached through static calls, so it is reset rather than continued from
    // whatever was stepped before.
    Engine::Time::Reset();

    Board board(5);
    board.session.Phase = GamePhase::Build;
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x) {
            // Leaves 24 pieces: the generator and 23 wires. The generator is given the same model
            // and pulse as the wires, which makes 72 spheres in all.
            if (x == 2 && y == 2) continue;
            const bool generator = x == 2 && y == 1;
            const int e = board.Put(x, y, generator ? PlaceableObjectType::Generator : PlaceableObjectType::Wire);
            Engine::SceneObject* object = scene.CreateObject("Piece");
            // Kept inactive until its model and pulse points are in place, so that the components
            // do not become active with empty references.
            object->SetActive(false);
            // A plain placeable behaviour keeps the cross model up whatever the neighbours.
            auto* behaviour = object->AddComponent<PlaceableBehaviour>();
            auto* pulse = object->AddComponent<WireWavePlayable>();
            // The parent owns the new child; the returned pointer is only for wiring it up.
            auto add = [&](Engine::SceneObject& parent, const char* name, Engine::Vec3 at) {
                Engine::SceneObject* child = parent.AddChild(std::make_unique<Engine::SceneObject>(name));
                child->GetTransform().SetLocalPosition(at);
                return child;
            };
            Engine::SceneObject* model = add(*object, "Cross", {0, 0, 0});
            pulse->Cross.Container = model;
            pulse->Cross.Center = &add(*model, "Center", {0, 0.14f, 0})->GetTransform();
            // The ends lie half a unit from the centre and at its height: north is +z, east +x,
            // south -z and west -x.
            pulse->Cross.EndN = &add(*model, "N", {0, 0.14f, 0.5f})->GetTransform();
            pulse->Cross.EndE = &add(*model, "E", {0.5f, 0.14f, 0})->GetTransform();
            pulse->Cross.EndS = &add(*model, "S", {0, 0.14f, -0.5f})->GetTransform();
            pulse->Cross.EndW = &add(*model, "W", {-0.5f, 0.14f, 0})->GetTransform();
            for (int i = 0; i < 3; ++i) pulse->Cross.Spheres.push_back(&add(*model, "Pulse", {0, 0.14f, 0})->GetTransform());
            object->SetActive(true);
            board.world.GetPool<PlaceableObjectComponent>().Get(e).PlaceableBehaviour = behaviour;
        }
    board.group = std::make_unique<Engine::Ecs::Systems>(board.world);
    board.group->Add(board.container.Create<NetworkBuildSystem>());
    board.group->Add(board.container.Create<AutoWireShapeSystem>());
    board.group->Add(board.container.Create<AutoPortsSystem>());
    board.group->Add(board.container.Create<EnergyWaveRouterSystem>());
    board.group->Add(board.container.Create<EnergyWavePlaySystem>());
    board.group->Add(board.container.Create<EnergyNetworkSystem>());
    board.group->Add(board.container.Create<EnergyTickSystem>());
    board.group->Init();
    // Raised once only, so the rebuild falls into the warm-up and the timed frames run on a
    // settled board.
    board.Grid().DirtyTopology = true;
    // Past the first cycle, so every piece is planned and its pulse playing.
    for (int i = 0; i < 180; ++i) {
        // 180 frames of 1/60 s are 3 seconds of game time, stepped in the same order as in the
        // timed loop.
        board.group->Run();
        runtime.Step(1.0f / 60.0f);
    }

    // Has no scene, objects or tweens, so stepping it costs just the engine's own share of a
    // frame.
    Engine::Runtime empty;
    // A single empty frame is very short; 60 in a row make the cost of reading the clock small
    // beside them.
    constexpr int Rounds = 60;
    double energyNs = 0, emptyNs = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        for (int i = 0; i < Rounds; ++i) {
            board.group->Run();
            runtime.Step(1.0f / 60.0f);
        }
        const auto t1 = Clock::now();
        for (int i = 0; i < Rounds; ++i) empty.Step(1.0f / 60.0f);
        const auto t2 = Clock::now();
        energyNs += std::chrono::duration<double, std::nano>(t1 - t0).count();
        emptyNs += std::chrono::duration<double, std::nano>(t2 - t1).count();
    }
    // Each iteration runs 60 frames on either side, so 10 iterations divide the sums by 600.
    const double frames = static_cast<double>(state.iterations()) * Rounds;
    state.counters["energy_frame_ns"] = energyNs / frames;
    state.counters["empty_frame_ns"] = emptyNs / frames;
    state.counters["ratio_vs_empty_frame"] = emptyNs > 0 ? energyNs / emptyNs : 0.0;
    // The systems are shut down while the world, the scene and the tweens still exist; after that
    // the tweens let go of the runtime.
    board.group->Destroy();
    tweens.Detach();
}
BENCHMARK(BM_SteadyEnergyFrame5x5)->Unit(benchmark::kMicrosecond);

}  // namespace
