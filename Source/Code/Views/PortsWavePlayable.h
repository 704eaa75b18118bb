#pragma once
#include <vector>

#include "Code/Interfaces/IEnergyWavePlayable.h"
#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Object.h"
#include "Engine/Core/Transform.h"
#include "Engine/Tween/Tween.h"

// The energy pulse on a piece that is not a wire: four fixed lanes, one per
// grid direction, between a point at the piece's edge and its centre. A lane
// named in the in-directions carries its sphere inward, one named in the
// out-directions outward; the others stay hidden. Runs on real time.
class PortsWavePlayable : public Engine::Behaviour, public IEnergyWavePlayable {
    ENGINE_COMPONENT(PortsWavePlayable)
public:
    struct PortLane {
        Engine::Ref<Engine::Transform> WaypointEdge;
        Engine::Ref<Engine::Transform> Sphere;

        void Describe(Engine::Fields& f) { f("WaypointEdge", WaypointEdge)("Sphere", Sphere); }
    };

    // The common centre of the lanes; without it nothing plays.
    Engine::Ref<Engine::Transform> WaypointCenter;
    PortLane Up;
    PortLane Right;
    PortLane Down;
    PortLane Left;

    void Describe(Engine::Fields& f) override {
        f("WaypointCenter", WaypointCenter)("Up", Up)("Right", Right)("Down", Down)("Left", Left);
    }

    // `cycleDuration` is not used: a lane repeats as soon as its pass ends.
    void PlayWave(Direction4 inMask, Direction4 outMask, float startDelay, float segmentDuration,
                  float cycleDuration) override;
    void StopWaveImmediate() override;
    void ResetLane(PortLane& lane);
    void BuildLane(PortLane& lane, bool hasInDir, bool hasOutDir, float firstStartDelay, float seg);
    static bool Has(Direction4 mask, Direction4 d);

    int RunningCount() const { return static_cast<int>(_running.size()); }

protected:
    void OnDisable() override { StopWaveImmediate(); }
    void OnDestroy() override { StopWaveImmediate(); }

private:
    std::vector<Engine::TweenHandle> _running;
};
