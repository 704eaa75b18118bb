/*
 * Compares the plan stored on each placed energy node with the one last applied to that entity,
 * and calls the piece's playable only where the two differ. The plans and the segment time are
 * read from components; nothing is written back to them. Two maps keyed by entity id carry the
 * state between frames, one for applied plans and one for playables found. Both are stamped with
 * the run counter while the nodes are walked, and whatever lacks the current stamp is dropped at
 * the end.
 */
#include "Code/ECS/Systems/Energy/EnergyWavePlaySystem.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

#include "Code/ECS/Components/Puzzle/EnergyNodeComponent.h"
#include "Code/ECS/Components/Puzzle/EnergyWaveRuntime.h"
#include "Code/ECS/Components/Puzzle/PlaceableObjectComponent.h"
#include "Code/Interfaces/IEnergyWavePlayable.h"
#include "Code/Views/PlaceableBehaviour.h"
#include "Engine/Core/MathUtil.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Core/Time.h"
#include "Engine/Ecs/Systems.h"
#include "Engine/Ecs/World.h"

namespace {
constexpr int FilterCapacity = 512;  // a size hint; the filters grow as needed
}

bool EnergyWavePlaySystem::PlanKey::Equals(const PlanKey& other) const {
    return In == other.In && Out == other.Out && Depth == other.Depth &&
           Engine::Math::Approximately(SegRounded, other.SegRounded);
}

int EnergyWavePlaySystem::PlanKey::GetHashCode() const {
    // Unsigned, so that the multiplications wrap instead of overflowing.
    std::uint32_t h = static_cast<std::uint32_t>(In);
    // Multiplying before each XOR makes the order of the fields count: 1 then 2 gives 397 ^ 2 =
    // 399, while 2 then 1 gives 794 ^ 1 = 795.
    h = (h * 397u) ^ static_cast<std::uint32_t>(Out);
    h = (h * 397u) ^ static_cast<std::uint32_t>(Depth);
    h = (h * 397u) ^ std::bit_cast<std::uint32_t>(SegRounded);
    return static_cast<int>(h);
}

float EnergyWavePlaySystem::PositiveModulo(float x, float m) {
    // With m at zero std::fmod would return NaN, which would then spread into the start delay.
    if (m <= 0.000001f) return 0.0f;
    float r = std::fmod(x, m);
    // std::fmod keeps the sign of x, so a negative remainder is lifted by one period: x = -3, m =
    // 2 gives -1, then 1.
    if (r < 0.0f) r += m;
    return r;
}

float EnergyWavePlaySystem::RoundSeg(float seg) {
    // std::nearbyint rounds halves to even in the default rounding mode.
    return std::nearbyint(seg / SegRoundStep) * SegRoundStep;
}

void EnergyWavePlaySystem::Run(Engine::Ecs::Systems& systems) {
    Engine::Ecs::World& world = systems.GetWorld();
    const int rtEnt = world.Filter<EnergyWaveRuntime>().End(FilterCapacity).GetFirst();
    // Leaving before the counter moves also skips the clean-up below, so both maps stay as they
    // are until a runtime exists.
    if (rtEnt < 0) return;
    const EnergyWaveRuntime& runtime = world.GetPool<EnergyWaveRuntime>().Get(rtEnt);
    auto& nodePool = world.GetPool<EnergyNodeComponent>();
    auto& placPool = world.GetPool<PlaceableObjectComponent>();
    ++_run;

    // The floor keeps the divisor of the phase calculation well above zero.
    const float seg = std::max(runtime.Seg, 0.01f);
    // The rounded time serves only to detect change: 1.98 and 2.01 both become 2.0 and do not
    // restart a pulse, while 1.97 becomes 1.95 and does. PlayWave is given the unrounded time.
    const float segRounded = RoundSeg(seg);
    // The difference in double, so the pulses keep their pace however long the game has run.
    const float elapsed = static_cast<float>(std::max(Engine::Time::TimeSinceStart() - runtime.EpochStart, 0.0));

    for (int e : world.Filter<EnergyNodeComponent>().Inc<PlaceableObjectComponent>().End(FilterCapacity)) {
        // Must come before the lookups, since it may erase the very entry that the iterator below
        // would point to.
        ForgetStale(world, e);
        if (auto it = _playableCache.find(e); it != _playableCache.end()) it->second.Seen = _run;
        auto applied = _applied.find(e);
        if (applied != _applied.end()) applied->second.Seen = _run;

        const EnergyNodeComponent& node = nodePool.Get(e);
        // A node with no direction at all has nothing to animate. Erasing its entry makes a later
        // plan count as a first start again.
        if (node.InDir == Direction4::None && node.OutMask == Direction4::None) {
            if (applied != _applied.end()) {
                if (IEnergyWavePlayable* playable = ResolvePlayable(placPool, e)) playable->StopWaveImmediate();
                _applied.erase(e);
            }
            continue;
        }

        const PlanKey key{node.InDir, node.OutMask, node.Depth, segRounded};
        if (applied != _applied.end() && applied->second.Key.Equals(key)) continue;

        IEnergyWavePlayable* playable = ResolvePlayable(placPool, e);
        // Nothing is recorded here, so the node is tried again in the next frame, for instance
        // when its view appears later.
        if (!playable) continue;

        // Time left to the next slot boundary; a whole number of segments per depth level.
        const float phase = PositiveModulo(seg * static_cast<float>(node.Depth) - elapsed, seg);
        const bool firstStart = applied == _applied.end();
        // A first start that falls just before a boundary waits one more segment: with seg = 2 and
        // phase = 0.15, below the limit of 0.2, the delay becomes 2.15. A restart keeps the 0.15.
        const float startDelay = phase < 0.1f * seg && firstStart ? phase + seg : phase;
        // Read the plan before calling out: the piece's own code must not see a half-applied entry.
        const Direction4 in = node.InDir;
        const Direction4 out = node.OutMask;
        _applied[e] = AppliedPlan{key, world.GetEntityGen(e), _run};
        playable->PlayWave(in, out, startDelay, seg, seg);
    }

    // Entries of entities that left the filter go now, so a reused id starts afresh.
    std::erase_if(_applied, [this](const auto& entry) { return entry.second.Seen != _run; });
    // ResolvePlayable stamps the entries it adds during the walk, so those survive this sweep.
    std::erase_if(_playableCache, [this](const auto& entry) { return entry.second.Seen != _run; });
}

// The sweep in Run notices only ids that are absent during a run. If an entity is deleted and its
// id handed out again between two runs, the id never looks absent, and only the generation tells
// the two apart.
void EnergyWavePlaySystem::ForgetStale(Engine::Ecs::World& world, int e) {
    const int gen = world.GetEntityGen(e);
    if (auto it = _applied.find(e); it != _applied.end() && it->second.Gen != gen) _applied.erase(it);
    if (auto it = _playableCache.find(e); it != _playableCache.end() && it->second.Gen != gen) _playableCache.erase(it);
}

// Searches the piece's own object first, then its children, then its parents, and caches the first
// hit. Failures are not cached, so each later call searches again. Returns null when there is no
// component, no behaviour or no playable.
IEnergyWavePlayable* EnergyWavePlaySystem::ResolvePlayable(Engine::Ecs::Pool<PlaceableObjectComponent>& placPool,
                                                           int e) {
    if (auto it = _playableCache.find(e); it != _playableCache.end()) {
        if (it->second.Life.RawObject()) return it->second.Playable;
        _playableCache.erase(it);  // its object is gone: not cached any more
    }
    if (!placPool.Has(e)) return nullptr;
    PlaceableBehaviour* behaviour = placPool.Get(e).PlaceableBehaviour.Get();
    if (!behaviour) return nullptr;
    Engine::SceneObject& object = behaviour->Owner();
    IEnergyWavePlayable* playable = object.GetComponent<IEnergyWavePlayable>();
    if (!playable) playable = object.GetComponentInChildren<IEnergyWavePlayable>(true);
    if (!playable) playable = object.GetComponentInParent<IEnergyWavePlayable>();
    if (!playable) return nullptr;
    CachedPlayable entry;
    entry.Playable = playable;
    // The interface pointer alone cannot tell whether its object still exists, so the cast crosses
    // to the Engine::Object side of the same instance, which Life can watch.
    entry.Life.ResetRaw(dynamic_cast<Engine::Object*>(playable));
    entry.Gen = placPool.GetWorld().GetEntityGen(e);
    entry.Seen = _run;
    _playableCache[e] = entry;
    return playable;
}
