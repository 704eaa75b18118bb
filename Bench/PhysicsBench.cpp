// The physics stage on a board-like field of 500 static colliders with 0, 50 and
// 400 moving kinematic bodies (walking capsules at 1 m/s, every fifth one a
// bullet: a trigger sphere at 60 m/s, swept), each frame timed beside an empty
// engine frame in the same loop. With
// static colliders free and moving bodies paying for themselves, the stage's
// cost per body stays roughly the same from 50 to 400 bodies.
//
// Also the game's first board (the first location's scene, as a fresh profile
// plays it), one whole headless frame against an empty engine frame.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "Code/Composition/GameSetup.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Physics/BoxCollider.h"
#include "Engine/Physics/CapsuleCollider.h"
#include "Engine/Physics/KinematicBody.h"
#include "Engine/Physics/PhysicsWorld.h"
#include "Engine/Physics/SphereCollider.h"
#include "Engine/TestKit/TestHost.h"

#include "BenchKit.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr float Dt = 1.0f / 60.0f;

double Ns(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::nano>(b - a).count(); }

struct Field {
    Engine::Runtime runtime;
    Engine::PhysicsWorld world;
    Engine::Scene* scene = nullptr;
    struct Mover {
        Engine::Transform* T;
        Engine::Vec3 Velocity;
        Engine::Vec3 Start;
    };
    std::vector<Mover> movers;

    explicit Field(int moving) {
        world.Attach(runtime);
        scene = &runtime.CreateScene("Field", 0);
        scene->SetLive(true);
        runtime.SetActiveScene(scene);
        // 500 static cells and posts, 25 x 20, like a board's tiles.
        for (int i = 0; i < 500; ++i) {
            auto* o = scene->CreateObject("Cell");
            o->GetTransform().SetPosition({static_cast<float>(i % 25), 0.0f, static_cast<float>(i / 25)});
            o->AddComponent<Engine::BoxCollider>()->SetSize({0.95f, 0.1f, 0.95f});
        }
        for (int i = 0; i < moving; ++i) {
            auto* o = scene->CreateObject("Mover");
            // Walkers stand on the cells; bullets fly at chest height in lanes between the walkers' columns.
            const bool bullet = i % 5 == 4;
            Engine::Vec3 start(static_cast<float>(i % 25) + (bullet ? 0.0f : 0.5f), bullet ? 1.0f : 0.05f,
                               static_cast<float>((i / 25) % 20) + 0.5f);
            o->GetTransform().SetPosition(start);
            o->AddComponent<Engine::KinematicBody>()->SetUseGravity(false);
            Engine::Vec3 velocity;
            if (bullet) {
                // A bullet: small, fast, a trigger.
                auto* s = o->AddComponent<Engine::SphereCollider>();
                s->SetRadius(0.1f);
                s->SetIsTrigger(true);
                velocity = {0.0f, 0.0f, 60.0f};
            } else {
                auto* c = o->AddComponent<Engine::CapsuleCollider>();
                c->SetRadius(0.35f);
                c->SetHeight(1.8f);
                c->SetCenter({0.0f, 0.9f, 0.0f});
                velocity = {0.0f, 0.0f, 1.0f};
            }
            movers.push_back({&o->GetTransform(), velocity, start});
        }
        world.Step();
    }
    void Move() {
        for (auto& m : movers) {
            Engine::Vec3 p = m.T->Position() + m.Velocity * Dt;
            if (p.z > 20.0f) p.z = m.Start.z - 0.5f;
            m.T->SetPosition(p);
        }
    }
};

void BM_PhysicsStage(benchmark::State& state) {
    const int moving = static_cast<int>(state.range(0));
    Field field(moving);
    Engine::Runtime empty;
    constexpr int Rounds = 200;
    double stageNs = 0, emptyNs = 0;
    for (auto _ : state) {
        for (int i = 0; i < Rounds; ++i) {
            field.Move();
            auto t0 = Clock::now();
            field.world.Step();
            auto t1 = Clock::now();
            empty.Step(Dt);
            auto t2 = Clock::now();
            stageNs += Ns(t0, t1);
            emptyNs += Ns(t1, t2);
        }
    }
    const double frames = static_cast<double>(state.iterations()) * Rounds;
    const double stage = stageNs / frames, frame = emptyNs / frames;
    state.counters["stage_ns"] = stage;
    state.counters["empty_frame_ns"] = frame;
    state.counters["stage_ratio_to_empty_frame"] = frame > 0 ? stage / frame : 0.0;
    if (moving > 0) {
        state.counters["per_body_ns"] = stage / moving;
        state.counters["per_body_ratio_to_empty_frame"] = frame > 0 ? stage / moving / frame : 0.0;
    }
    state.counters["contacts"] = static_cast<double>(field.world.ContactCount());
}
BENCHMARK(BM_PhysicsStage)->Arg(0)->Arg(50)->Arg(400)->Unit(benchmark::kMicrosecond);

// The first board as the game boots into it, one whole headless frame, against
// an empty engine frame timed in the same loop.
void BM_FirstBoardFrame(benchmark::State& state) {
    Engine::Runtime empty;  // first, so that the game's runtime is the current one
    Engine::TestHost test;
    GameSetup::Register(test.Host());
    if (!BenchKit::BootLocation(test)) {
        state.SkipWithError("the first location's scene did not load");
        return;
    }
    test.Step(30);  // live, started, its first tweens settled
    constexpr int Rounds = 100;
    double boardNs = 0, emptyNs = 0;
    for (auto _ : state) {
        for (int i = 0; i < Rounds; ++i) {
            auto t0 = Clock::now();
            test.Host().Step(Dt);
            auto t1 = Clock::now();
            empty.Step(Dt);
            auto t2 = Clock::now();
            boardNs += Ns(t0, t1);
            emptyNs += Ns(t1, t2);
        }
    }
    const double frames = static_cast<double>(state.iterations()) * Rounds;
    state.counters["board_frame_ns"] = boardNs / frames;
    state.counters["empty_frame_ns"] = emptyNs / frames;
    state.counters["board_ratio_to_empty_frame"] = emptyNs > 0 ? boardNs / emptyNs : 0.0;
}
BENCHMARK(BM_FirstBoardFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
