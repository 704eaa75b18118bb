#pragma once
// What the game benchmarks share: booting straight into a location's scene, and
// timing a game frame and its update group beside a reference game in the same
// loop, so machine noise falls on both sides of each ratio alike.
#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <memory>

#include "Code/Composition/GameSetup.h"
#include "Code/Configs/LevelsConfig.h"
#include "Code/Data/GameEvents.h"
#include "Code/Data/SessionData.h"
#include "Code/ECS/EcsStartUps/EcsGameStartUp.h"
#include "Engine/Content/AssetDatabase.h"
#include "Engine/Platform/PreferenceStore.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Di/DiContainer.h"
#include "Engine/Di/ProjectContext.h"
#include "Engine/Di/SceneContext.h"
#include "Engine/Ecs/Systems.h"
#include "Engine/Ecs/World.h"
#include "Engine/TestKit/TestHost.h"

namespace BenchKit {

// Boots the host into the scene of the location (its build index from the
// levels configuration), past the loading scene the game itself starts with.
inline bool BootLocation(Engine::TestHost& test, int location = 0) {
    auto levels = test.Host().Assets().Get<LevelsConfig>("LevelsConfig");
    const LocationData* record = levels ? levels->LocationAt(location) : nullptr;
    return record && test.Boot(record->SceneIndex());
}

// A fresh profile's first level, sound off, booted and started (its systems made).
inline bool StartFirstLevel(Engine::TestHost& test) {
    GameSetup::Register(test.Host());
    test.Host().Preferences().SetString(
        "SavedData",
        "{\"Location\":0,\"Level\":0,\"Coins\":0,\"IsSounds\":false,\"IsMusic\":false,\"IsVibration\":false,"
        "\"TurretUpgrades\":[]}");
    if (!BootLocation(test)) return false;
    test.Step(2);  // the scene goes live at the end of the first frame; its start-up runs in the next
    return test.GetRuntime().FindObjectOfType<EcsGameStartUp>() != nullptr;
}

// The thread's own CPU time: on a shared machine wall time mostly measures the neighbours.
struct ThreadClock {
    static std::chrono::nanoseconds now() {
        timespec ts{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
        return std::chrono::seconds(ts.tv_sec) + std::chrono::nanoseconds(ts.tv_nsec);
    }
};

// A game in a test host, with what the benchmarks reach into once it has started.
struct BenchGame {
    std::unique_ptr<Engine::TestHost> test;
    bool ok = false;

    EcsGameStartUp* StartUp() { return test->GetRuntime().FindObjectOfType<EcsGameStartUp>(); }
    Engine::DiContainer& SceneScope() {
        return *Engine::SceneContext::Find(*test->GetRuntime().ActiveScene())->Container();
    }
    GameEvents& Events() { return *test->Host().Project().Container().Resolve<GameEvents>(); }
    SessionData& Session() { return *SceneScope().Resolve<SessionData>(); }
    Engine::Ecs::World& World() { return *StartUp()->GetWorld(); }
};

// Nanoseconds per frame and per update-group run of the game measured and of its reference.
struct PairedFrameTimes {
    double FrameNs = 0, ReferenceFrameNs = 0, GroupNs = 0, ReferenceGroupNs = 0;
};

// Each benchmark iteration steps both hosts and runs both update groups `rounds` times.
inline PairedFrameTimes TimePairedFrames(benchmark::State& state, Engine::TestHost& measured,
                                         Engine::Ecs::Systems& measuredGroup, Engine::TestHost& reference,
                                         Engine::Ecs::Systems& referenceGroup, int rounds = 20) {
    PairedFrameTimes sum;
    auto ns = [](std::chrono::nanoseconds from, std::chrono::nanoseconds to) {
        return std::chrono::duration<double, std::nano>(to - from).count();
    };
    for (auto _ : state) {
        const auto t0 = ThreadClock::now();
        for (int i = 0; i < rounds; ++i) measured.Step();
        const auto t1 = ThreadClock::now();
        for (int i = 0; i < rounds; ++i) reference.Step();
        const auto t2 = ThreadClock::now();
        for (int i = 0; i < rounds; ++i) measuredGroup.Run();
        const auto t3 = ThreadClock::now();
        for (int i = 0; i < rounds; ++i) referenceGroup.Run();
        const auto t4 = ThreadClock::now();
        sum.FrameNs += ns(t0, t1);
        sum.ReferenceFrameNs += ns(t1, t2);
        sum.GroupNs += ns(t2, t3);
        sum.ReferenceGroupNs += ns(t3, t4);
    }
    const double n = static_cast<double>(state.iterations()) * rounds;
    if (n > 0) {
        sum.FrameNs /= n;
        sum.ReferenceFrameNs /= n;
        sum.GroupNs /= n;
        sum.ReferenceGroupNs /= n;
    }
    return sum;
}

}  // namespace BenchKit
