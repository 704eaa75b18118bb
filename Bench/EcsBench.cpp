// Cost of walking a two-component filter against a plain array of structs
// holding the same data. The systems of the game are mostly such walks.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "Engine/Ecs/World.h"

namespace {

using Engine::Ecs::Filter;
using Engine::Ecs::Pool;
using Engine::Ecs::World;

struct Position {
    float X = 0, Y = 0, Z = 0;
};
struct Velocity {
    float X = 1, Y = 2, Z = 3;
};
struct Moving {
    Position P;
    Velocity V;
};

constexpr float Dt = 0.016f;

struct EcsScene {
    World Ecs;
    Pool<Position>& Positions = Ecs.GetPool<Position>();
    Pool<Velocity>& Velocities = Ecs.GetPool<Velocity>();
    Filter& Movers = Ecs.Filter<Position>().Inc<Velocity>().End();
    std::vector<int> Entities;

    explicit EcsScene(int count) {
        for (int i = 0; i < count; ++i) {
            const int e = Ecs.NewEntity();
            Positions.Add(e).X = static_cast<float>(i);
            Velocities.Add(e);
            Entities.push_back(e);
        }
    }

    void Step() {
        for (int e : Movers) {
            Position& p = Positions.Get(e);
            const Velocity& v = Velocities.Get(e);
            p.X += v.X * Dt;
            p.Y += v.Y * Dt;
            p.Z += v.Z * Dt;
        }
        benchmark::ClobberMemory();
    }
};

struct VectorScene {
    std::vector<Moving> Items;

    explicit VectorScene(int count) : Items(static_cast<std::size_t>(count)) {
        for (int i = 0; i < count; ++i) Items[static_cast<std::size_t>(i)].P.X = static_cast<float>(i);
    }

    void Step() {
        for (Moving& m : Items) {
            m.P.X += m.V.X * Dt;
            m.P.Y += m.V.Y * Dt;
            m.P.Z += m.V.Z * Dt;
        }
        benchmark::DoNotOptimize(Items.data());
        benchmark::ClobberMemory();
    }
};

void BM_FilterWalkGetBoth(benchmark::State& state) {
    EcsScene scene(static_cast<int>(state.range(0)));
    for (auto _ : state) scene.Step();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FilterWalkGetBoth)->Arg(10000);

void BM_VectorWalk(benchmark::State& state) {
    VectorScene scene(static_cast<int>(state.range(0)));
    for (auto _ : state) scene.Step();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_VectorWalk)->Arg(10000);

// Both walks in one run, alternating, so the ratio is not skewed by the machine
// changing speed between two separate benchmarks. Each batch starts with an
// untimed walk so both are timed with their own data in cache, as when run alone.
void BM_FilterWalkVsVector(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    constexpr int Batch = 4;
    const int count = static_cast<int>(state.range(0));
    EcsScene ecs(count);
    VectorScene plain(count);
    Clock::duration ecsTime{}, vectorTime{};
    for (auto _ : state) {
        ecs.Step();
        const auto ecsStart = Clock::now();
        for (int i = 0; i < Batch; ++i) ecs.Step();
        ecsTime += Clock::now() - ecsStart;

        plain.Step();
        const auto vectorStart = Clock::now();
        for (int i = 0; i < Batch; ++i) plain.Step();
        vectorTime += Clock::now() - vectorStart;
    }
    const double walks = static_cast<double>(state.iterations()) * Batch;
    state.counters["ratio_vs_vector"] =
        static_cast<double>(ecsTime.count()) / static_cast<double>(vectorTime.count() > 0 ? vectorTime.count() : 1);
    state.counters["ecs_ns_per_entity"] = std::chrono::duration<double, std::nano>(ecsTime).count() / (walks * count);
    state.counters["vector_ns_per_entity"] =
        std::chrono::duration<double, std::nano>(vectorTime).count() / (walks * count);
}
BENCHMARK(BM_FilterWalkVsVector)->Arg(10000);

// Random-order Get by id, as systems do when following a stored reference.
void BM_PoolGet(benchmark::State& state) {
    EcsScene scene(static_cast<int>(state.range(0)));
    std::vector<int> order = scene.Entities;
    for (std::size_t i = 0; i < order.size(); ++i) std::swap(order[i], order[(i * 7919) % order.size()]);
    float sum = 0;
    for (auto _ : state) {
        for (int e : order) sum += scene.Positions.Get(e).X;
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PoolGet)->Arg(10000);

}  // namespace
