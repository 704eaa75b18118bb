/*
 * Loops a sphere along each active lane between its edge waypoint and the shared centre. PlayWave
 * first clears what ran before, then builds one endless sequence for each usable lane named in
 * either mask and keeps its handle in _running. StopWaveImmediate kills those handles and puts the
 * spheres back, hidden, at the centre; disabling or destroying the component takes the same route.
 */
#include "Code/Views/PortsWavePlayable.h"

#include <algorithm>

#include "Code/Statics/Direction4Util.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Tween/Sequence.h"
#include "Engine/Tween/TransformTweens.h"

namespace {
constexpr float MinDelay = 0.0001f;  // a start delay this short or shorter is none
constexpr float PassGap = 0.0001f;   // the wait at the end of every pass
}  // namespace

bool PortsWavePlayable::Has(Direction4 mask, Direction4 d) { return Direction4Util::Has(mask, d); }

void PortsWavePlayable::PlayWave(Direction4 inMask, Direction4 outMask, float startDelay, float segmentDuration,
                                 float) {
    StopWaveImmediate();
    if (!WaypointCenter) return;
    // A zero or negative duration becomes 0.01, so a pass of the endless loop still takes some
    // time.
    const float seg = std::max(segmentDuration, 0.01f);
    BuildLane(Up, Has(inMask, Direction4::Up), Has(outMask, Direction4::Up), startDelay, seg);
    BuildLane(Right, Has(inMask, Direction4::Right), Has(outMask, Direction4::Right), startDelay, seg);
    BuildLane(Down, Has(inMask, Direction4::Down), Has(outMask, Direction4::Down), startDelay, seg);
    BuildLane(Left, Has(inMask, Direction4::Left), Has(outMask, Direction4::Left), startDelay, seg);
}

void PortsWavePlayable::StopWaveImmediate() {
    for (const Engine::TweenHandle& sequence : _running)
        if (sequence && sequence->IsActive()) sequence->Kill(true);
    _running.clear();
    // Reset after the kills: wherever a killed tween leaves its sphere, the sphere ends hidden at
    // the centre.
    ResetLane(Up);
    ResetLane(Right);
    ResetLane(Down);
    ResetLane(Left);
}

void PortsWavePlayable::ResetLane(PortLane& lane) {
    if (!lane.Sphere || !WaypointCenter) return;
    lane.Sphere->Owner().SetActive(false);
    lane.Sphere->SetLocalPosition(WaypointCenter->LocalPosition());
}

void PortsWavePlayable::BuildLane(PortLane& lane, bool hasInDir, bool hasOutDir, float firstStartDelay, float seg) {
    if (!lane.Sphere || !lane.WaypointEdge || !WaypointCenter) return;
    if (!hasInDir && !hasOutDir) {
        ResetLane(lane);
        return;
    }
    // Inward wins when the lane is named both ways.
    const Engine::Vec3 edge = lane.WaypointEdge->LocalPosition();
    const Engine::Vec3 centre = WaypointCenter->LocalPosition();
    const Engine::Vec3 from = hasInDir ? edge : centre;
    const Engine::Vec3 to = hasInDir ? centre : edge;

    Engine::Ref<Engine::Transform> sphere = lane.Sphere;
    Engine::TweenHandle move = Engine::TweenLocalMove(*sphere, to, seg);
    move->SetEase(Engine::Ease::Linear);
    auto pass = Engine::Sequence::Create();
    // The sphere is shown only when a pass begins, so it stays hidden through the start delay. The
    // reference is resolved again on each call, since the sphere may be gone by then.
    pass->AppendCallback([sphere, from] {
            if (Engine::Transform* s = sphere.Get()) {
                s->Owner().SetActive(true);
                s->SetLocalPosition(from);
            }
        })
        .Append(move)
        .AppendCallback([sphere, from] {
            if (Engine::Transform* s = sphere.Get()) s->SetLocalPosition(from);
        })
        .AppendInterval(PassGap)
        .SetLoops(-1);

    // The delay sits outside the looping pass, so it is waited once and not before every repeat.
    auto outer = Engine::Sequence::Create();
    if (firstStartDelay > MinDelay) outer->AppendInterval(firstStartDelay);
    outer->Append(pass);
    outer->SetRealTime(true);
    _running.push_back(outer);
}
