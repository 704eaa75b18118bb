#pragma once
#include <unordered_map>

#include "Code/Enums/Direction4.h"
#include "Engine/Core/Object.h"
#include "Engine/Ecs/IEcsRunSystem.h"

class IEnergyWavePlayable;
struct PlaceableObjectComponent;
namespace Engine::Ecs {
template <class T>
class Pool;
class World;
}  // namespace Engine::Ecs

// Turns the router's pulse plans into animations on the placed pieces: every
// frame, a node whose plan (in- and out-directions, depth, rounded segment
// time) differs from the one last applied restarts its piece's pulse, timed to
// the shared slots counted from the runtime's epoch; a node whose plan became
// empty stops it.
class EnergyWavePlaySystem : public Engine::Ecs::IEcsRunSystem {
public:
    static constexpr float SegRoundStep = 0.05f;

    // The plan last applied to one node.
    struct PlanKey {
        Direction4 In = Direction4::None;
        Direction4 Out = Direction4::None;
        int Depth = 0;
        float SegRounded = 0.0f;

        // Directions and depth equal, rounded segments approximately equal.
        bool Equals(const PlanKey& other) const;
        int GetHashCode() const;
    };

    void Run(Engine::Ecs::Systems& systems) override;

    IEnergyWavePlayable* ResolvePlayable(Engine::Ecs::Pool<PlaceableObjectComponent>& placPool, int e);
    // The remainder of x / m in [0, m); 0 for m of 0.000001 or less.
    static float PositiveModulo(float x, float m);
    // seg taken to the nearest multiple of SegRoundStep, halves to even.
    static float RoundSeg(float seg);

    bool IsApplied(int e) const { return _applied.count(e) != 0; }

private:
    // Entries remember the entity's generation: the world hands deleted ids out again.
    struct CachedPlayable {
        IEnergyWavePlayable* Playable = nullptr;
        Engine::RefBase Life;  // the playable's component; reads as missing once destroyed
        int Gen = 0;
        unsigned Seen = 0;
    };
    struct AppliedPlan {
        PlanKey Key;
        int Gen = 0;
        unsigned Seen = 0;
    };

    // Forgets the entity's entries when they belong to an earlier entity with its id.
    void ForgetStale(Engine::Ecs::World& world, int e);

    std::unordered_map<int, CachedPlayable> _playableCache;
    std::unordered_map<int, AppliedPlan> _applied;
    unsigned _run = 0;
};
