// A combat frame of the real first level with 200 zombies spread over the three
// movement states (a third walking on the ground, a third on the walls, a third
// chasing on the roof), timed beside the same frame with no zombie in the same
// run. Reported: the frame and the update group with zombies as a ratio to the
// frames without, and the cost of one zombie in microseconds.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "Code/Composition/GameSetup.h"
#include "BenchKit.h"
#include "Code/Data/GameEvents.h"
#include "Code/Data/SessionData.h"
#include "Code/ECS/Components/ZombieComponent.h"
#include "Code/ECS/EcsStartUps/EcsGameStartUp.h"
#include "Code/Views/ZombieBehaviour.h"
#include "Engine/Convert/EntityConverter.h"
#include "Engine/Content/TemplateLibrary.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Di/DiContainer.h"
#include "Engine/Di/ProjectContext.h"
#include "Engine/Di/SceneContext.h"
#include "Engine/Ecs/Systems.h"
#include "Engine/Ecs/World.h"
#include "Engine/Platform/PreferenceStore.h"
#include "Engine/TestKit/TestHost.h"

namespace {

constexpr int Zombies = 200;

class Combat : public BenchKit::BenchGame {
public:
    explicit Combat(int zombies) {
        test = std::make_unique<Engine::TestHost>();
        ok = BenchKit::StartFirstLevel(*test);
        if (!ok) return;
        Events().PhaseRequested(GamePhase::Build);
        test->Step(2);
        Events().PhaseRequested(GamePhase::Combat);
        Add(zombies);
        test->Step(10);
    }

    // Walkers kept in their state for the whole run: the ground ones walk away
    // without turning, the climbers climb very slowly, the chasers never reach.
    void Add(int count) {
        auto& world = World();
        const Engine::SceneObject* walker = test->Host().Templates().Get("ZombieWalker");
        if (!walker) return;
        auto& pool = world.GetPool<ZombieComponent>();
        for (int i = 0; i < count; ++i) {
            Engine::SceneObject* o = Engine::EntityConverter::InstantiateAndConvert(*walker, world);
            if (!o) continue;
            SceneScope().Inject(*o);
            auto* behaviour = o->GetComponent<ZombieBehaviour>();
            behaviour->SetCurrentHealth(1 << 30);
            const ZombieState state = static_cast<ZombieState>(i % 3);
            const float a = static_cast<float>(i) * 0.0942f;
            Engine::Vec3 at;
            if (state == ZombieState::Approach) at = {30.0f * std::cos(a), 0.0f, 30.0f * std::sin(a)};
            else if (state == ZombieState::Climb) at = {4.55f, 0.5f + 0.02f * static_cast<float>(i), -4.0f + 0.1f * static_cast<float>(i % 80)};
            else at = {3.0f * std::cos(a), 5.0f, 3.0f * std::sin(a)};
            o->GetTransform().SetPosition(at);
            if (state == ZombieState::Approach) o->GetTransform().SetForward({std::cos(a), 0.0f, std::sin(a)});
            for (int e : world.Filter<ZombieComponent>().End()) {
                ZombieComponent& z = pool.Get(e);
                if (z.ZombieBehaviour().Get() != behaviour) continue;
                ZombieComponent::Values values{behaviour, z.MoveSpeed(), state == ZombieState::Climb ? 0.001f : z.ClimbSpeed(),
                                               state == ZombieState::Approach ? 0.0f : z.TurnSpeed(), -1.0f,
                                               z.DamageOnHit()};
                ZombieComponent kept(values);
                kept.State = state;
                kept.CurrentTarget = Session().SurvivorsTransform;
                kept.HasWallLock = state == ZombieState::Climb;
                kept.WallPoint = {4.5f, 0.0f, at.z};
                kept.WallNormal = {1.0f, 0.0f, 0.0f};
                kept.TargetY = 5.0f;
                z = kept;
            }
        }
    }

    int InState(ZombieState state) {
        int n = 0;
        auto& pool = World().GetPool<ZombieComponent>();
        for (int e : World().Filter<ZombieComponent>().End()) n += pool.Get(e).State == state;
        return n;
    }
};

void BM_CombatFrameWith200Zombies(benchmark::State& state) {
    Combat none(0);
    Combat busy(Zombies);
    if (!none.ok || !busy.ok) {
        state.SkipWithError("the game did not start");
        return;
    }
    const BenchKit::PairedFrameTimes t = BenchKit::TimePairedFrames(
        state, *busy.test, *busy.StartUp()->UpdateSystems(), *none.test, *none.StartUp()->UpdateSystems());
    state.counters["approaching"] = busy.InState(ZombieState::Approach);
    state.counters["climbing"] = busy.InState(ZombieState::Climb);
    state.counters["chasing"] = busy.InState(ZombieState::Chase);
    state.counters["frame_us"] = t.FrameNs / 1000.0;
    state.counters["empty_frame_us"] = t.ReferenceFrameNs / 1000.0;
    state.counters["per_zombie_frame_us"] = (t.FrameNs - t.ReferenceFrameNs) / 1000.0 / Zombies;
    state.counters["per_zombie_update_group_us"] = (t.GroupNs - t.ReferenceGroupNs) / 1000.0 / Zombies;
    state.counters["frame_ratio_vs_no_zombies"] = t.ReferenceFrameNs > 0 ? t.FrameNs / t.ReferenceFrameNs : 0.0;
    state.counters["update_group_ratio_vs_no_zombies"] =
        t.ReferenceGroupNs > 0 ? t.GroupNs / t.ReferenceGroupNs : 0.0;
}
BENCHMARK(BM_CombatFrameWith200Zombies)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
