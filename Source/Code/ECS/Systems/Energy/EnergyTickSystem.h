#pragma once
#include "Engine/Ecs/IEcsInitSystem.h"
#include "Engine/Ecs/IEcsRunSystem.h"

// Counts game time in ticks of 0.1 s. Nothing reads the count: the system has
// no effect on play, it only keeps its place in the frame's order.
class EnergyTickSystem : public Engine::Ecs::IEcsInitSystem, public Engine::Ecs::IEcsRunSystem {
public:
    static constexpr float Tick = 0.1f;

    void Init(Engine::Ecs::Systems& systems) override;
    void Run(Engine::Ecs::Systems& systems) override;

    float Accumulator() const { return _accumulator; }

private:
    float _accumulator = 0.0f;
};
