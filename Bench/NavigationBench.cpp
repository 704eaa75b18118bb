// Navigation costs, each against a reference timed beside it in the same loop:
//  - baking a building's roof (walls, a roof slab with a chimney and a vent,
//    the ground around it left out by the bake volume), against an empty
//    engine frame;
//  - a frame in which 200 agents chase a target that circles the roof (each
//    sets its destination every frame, as chasing zombies do), against the
//    same frame without agents, reported per agent.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include "Engine/Core/Runtime.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Core/Transform.h"
#include "Engine/Navigation/NavMeshAgent.h"
#include "Engine/Navigation/NavMeshSurface.h"
#include "Engine/Navigation/NavigationWorld.h"
#include "Engine/Render/MeshRenderer.h"

namespace {

using Engine::Vec3;
using Clock = std::chrono::steady_clock;
constexpr float Frame = 1.0f / 60.0f;

double Ns(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::nano>(b - a).count(); }

// A runtime with a navigation world and a building whose 10 x 10 roof tops out at 5.
struct RoofScene {
    Engine::Runtime runtime;
    Engine::NavigationWorld world;
    Engine::Scene* scene = nullptr;
    Engine::NavMeshSurface* surface = nullptr;

    RoofScene() {
        world.Attach(runtime);
        scene = &runtime.CreateScene("Bench", 0);
        scene->SetLive(true);
        runtime.SetActiveScene(scene);
        Engine::SceneObject* root = scene->CreateObject("Building");
        root->SetActive(false);
        Block(root, Vec3(0, 2.4f, 0), Vec3(9.6f, 4.8f, 9.6f), Engine::PrimitiveMesh::Cube);
        Block(root, Vec3(0, 4.9f, 0), Vec3(10, 0.2f, 10), Engine::PrimitiveMesh::Cube);
        Block(root, Vec3(4, 5.45f, 4), Vec3(0.6f, 0.9f, 0.6f), Engine::PrimitiveMesh::Cube);
        Block(root, Vec3(-4, 5.3f, -4), Vec3(0.6f, 0.6f, 0.6f), Engine::PrimitiveMesh::Cube);
        Block(root, Vec3(0, 0, 0), Vec3(44, 1, 44), Engine::PrimitiveMesh::Plane);
        surface = root->AddComponent<Engine::NavMeshSurface>();
        surface->SetVolume(Vec3(0, 6, 0), Vec3(11, 4, 11));
        root->SetActive(true);
    }
    ~RoofScene() { world.Detach(); }

    void Block(Engine::SceneObject* parent, const Vec3& at, const Vec3& size, Engine::PrimitiveMesh mesh) {
        Engine::SceneObject* o = scene->CreateObject("Block");
        o->SetParent(parent, false);
        o->GetTransform().SetPosition(at);
        auto* r = o->AddComponent<Engine::MeshRenderer>();
        r->SetMesh(mesh);
        r->SetScale(size);
    }
};

void BM_RoofBakeRatio(benchmark::State& state) {
    RoofScene roof;
    Engine::Runtime empty;
    double bakeNs = 0, frameNs = 0;
    constexpr int Frames = 1000;
    for (auto _ : state) {
        auto t0 = Clock::now();
        const bool baked = roof.surface->Bake();
        benchmark::DoNotOptimize(baked);
        auto t1 = Clock::now();
        for (int i = 0; i < Frames; ++i) empty.Step(Frame);
        auto t2 = Clock::now();
        bakeNs += Ns(t0, t1);
        frameNs += Ns(t1, t2) / Frames;
    }
    if (!roof.surface->HasNavMesh()) state.SkipWithError("the roof did not bake");
    const double n = static_cast<double>(state.iterations());
    state.counters["bake_us"] = bakeNs / n / 1000.0;
    state.counters["polygons"] = roof.surface->PolygonCount();
    state.counters["ratio_bake_vs_empty_frame"] = frameNs > 0 ? bakeNs / frameNs : 0.0;
}
BENCHMARK(BM_RoofBakeRatio)->Unit(benchmark::kMillisecond);

// Agents spread over the roof in a grid, chasing one target.
struct Chase {
    RoofScene roof;
    std::vector<Engine::NavMeshAgent*> agents;
    float angle = 0.0f;

    explicit Chase(int count) {
        for (int i = 0; i < count; ++i) {
            Engine::SceneObject* o = roof.scene->CreateObject("Agent" + std::to_string(i));
            const float x = -4.0f + 8.0f * static_cast<float>(i % 15) / 14.0f;
            const float z = -4.0f + 8.0f * static_cast<float>((i / 15) % 15) / 14.0f;
            o->GetTransform().SetPosition(Vec3(x, 5.0f, z));
            auto* agent = o->AddComponent<Engine::NavMeshAgent>();
            agent->SetSpeed(2.5f);
            agent->SetAcceleration(5.0f);
            agent->SetAngularSpeed(360.0f);
            agents.push_back(agent);
        }
    }
    void Frame() {
        angle += 0.02f;
        const Vec3 target(3.0f * std::cos(angle), 5.0f, 3.0f * std::sin(angle));
        for (Engine::NavMeshAgent* a : agents) a->SetDestination(target);
        roof.runtime.Step(::Frame);
    }
};

void BM_ChaseFramePerAgentRatio(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Chase busy(count);
    Chase idle(0);
    int onMesh = 0;
    for (auto* a : busy.agents) onMesh += a->IsOnNavMesh() ? 1 : 0;
    if (onMesh != count) state.SkipWithError("not every agent is on the roof");
    // Settle into the chase before timing.
    for (int i = 0; i < 120; ++i) busy.Frame();
    constexpr int Frames = 50;
    double busyNs = 0, idleNs = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        for (int i = 0; i < Frames; ++i) busy.Frame();
        auto t1 = Clock::now();
        for (int i = 0; i < Frames; ++i) idle.Frame();
        auto t2 = Clock::now();
        busyNs += Ns(t0, t1) / Frames;
        idleNs += Ns(t1, t2) / Frames;
    }
    const double n = static_cast<double>(state.iterations());
    const double perAgent = (busyNs - idleNs) / count;
    state.counters["frame_us"] = busyNs / n / 1000.0;
    state.counters["per_agent_ns"] = perAgent / n;
    state.counters["per_agent_ratio_vs_frame_without_agents"] = idleNs > 0 ? perAgent / idleNs : 0.0;
}
BENCHMARK(BM_ChaseFramePerAgentRatio)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace
