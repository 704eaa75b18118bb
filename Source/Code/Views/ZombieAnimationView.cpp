/*
 * Poses a jointed model in code from the animator's state name and time. OnLateUpdate computes a
 * pose through PoseOf, blends it with the outgoing state's pose during a cross-fade, and applies
 * the result on top of the rest transforms recorded in OnCreate. Starting from the rest values
 * each time keeps rotations and lift from adding up over the frames.
 */
#include "Code/Views/ZombieAnimationView.h"

#include <algorithm>
#include <cmath>

#include "Engine/Core/Time.h"
#include "Engine/Core/Transform.h"
#include "Engine/Media/Animator.h"

namespace M = Engine::Math;

namespace {
constexpr float TwoPi = 6.2831853f;
constexpr float AttackSwingSeconds = 0.35f;
}  // namespace

void ZombieAnimationView::Describe(Engine::Fields& f) {
    f("_animator", _animator)("_rig", _rig)("_armL", _armL)("_armR", _armR)("_legL", _legL)("_legR", _legR);
}

// The joints must still be in their rest pose here, since every later pose is measured from these
// values.
void ZombieAnimationView::OnCreate() {
    if (_rig) {
        _restRig = _rig->LocalRotation();
        _restRigPosition = _rig->LocalPosition();
    }
    if (_armL) _restArmL = _armL->LocalRotation();
    if (_armR) _restArmR = _armR->LocalRotation();
    if (_legL) _restLegL = _legL->LocalRotation();
    if (_legR) _restLegR = _legR->LocalRotation();
}

ZombieAnimationView::Pose ZombieAnimationView::PoseOf(const std::string& state, float time) {
    Pose pose;
    if (state == "Idle") {
        // Arms half raised, swaying.
        const float sway = 6.0f * std::sin(TwoPi * 0.5f * time);
        pose.ArmL = -55.0f + sway;
        pose.ArmR = -55.0f - sway;
        pose.Lean = 4.0f;
    } else if (state == "Run") {
        // The shambling gait: legs swing in turn, arms reach forward.
        const float phase = TwoPi * 1.6f * time;
        const float swing = std::sin(phase);
        pose.LegL = 35.0f * swing;
        pose.LegR = -35.0f * swing;
        pose.ArmL = -80.0f - 12.0f * swing;
        pose.ArmR = -80.0f + 12.0f * swing;
        pose.Lean = 14.0f;
        pose.Lift = 0.05f * std::abs(swing);
    } else if (state == "Climb") {
        // Hand over hand up the wall, knees pushing.
        const float phase = TwoPi * 1.2f * time;
        const float swing = std::sin(phase);
        pose.ArmL = -155.0f + 25.0f * swing;
        pose.ArmR = -155.0f - 25.0f * swing;
        pose.LegL = -30.0f - 25.0f * swing;
        pose.LegR = -30.0f + 25.0f * swing;
        pose.Lean = 8.0f;
        pose.Lift = 0.03f * std::abs(swing);
    } else if (state == "Attack") {
        // Both arms come down from overhead in one blow, the body lunging with them.
        const float p = M::Clamp01(time / AttackSwingSeconds);
        const float eased = 1.0f - (1.0f - p) * (1.0f - p);
        pose.ArmL = pose.ArmR = -170.0f + 120.0f * eased;
        pose.Lean = 25.0f * std::sin(3.14159265f * p);
        pose.LegL = -15.0f;
        pose.LegR = 10.0f;
    }
    return pose;
}

ZombieAnimationView::Pose ZombieAnimationView::Blend(const Pose& from, const Pose& to, float t) {
    t = M::Clamp01(t);
    auto mix = [t](float a, float b) { return a + (b - a) * t; };
    return Pose{mix(from.ArmL, to.ArmL), mix(from.ArmR, to.ArmR), mix(from.LegL, to.LegL),
                mix(from.LegR, to.LegR), mix(from.Lean, to.Lean),  mix(from.Lift, to.Lift)};
}

void ZombieAnimationView::OnLateUpdate() {
    if (!_animator) return;
    const Engine::Animator& animator = *_animator;
    const float time = animator.StateTime();
    Pose pose = PoseOf(animator.CurrentState(), time);
    if (animator.IsInTransition()) {
        if (animator.PreviousState() != _previousState) _previousState = animator.PreviousState();
        // The outgoing state's time runs on from its last settled frame, so its gait keeps moving
        // while it fades instead of freezing.
        _previousTime += Engine::Time::DeltaTime();
        pose = Blend(PoseOf(_previousState, _previousTime), pose, animator.TransitionProgress());
    } else {
        // Remember where the state now playing has got to, for when it fades out.
        _previousState = animator.CurrentState();
        _previousTime = time;
    }
    _current = pose;

    if (_rig) {
        _rig->SetLocalRotation(_restRig * M::Euler(pose.Lean, 0.0f, 0.0f));
        _rig->SetLocalPosition(_restRigPosition + Engine::Vec3(0.0f, pose.Lift, 0.0f));
    }
    Apply(_armL.Get(), _restArmL, pose.ArmL);
    Apply(_armR.Get(), _restArmR, pose.ArmR);
    Apply(_legL.Get(), _restLegL, pose.LegL);
    Apply(_legR.Get(), _restLegR, pose.LegR);
}

// The rest rotation comes first in the product, so the pose angle turns about the joint's own x
// axis and not its parent's. A joint left unset is skipped.
void ZombieAnimationView::Apply(Engine::Transform* joint, const Engine::Quat& rest, float degrees) {
    if (joint) joint->SetLocalRotation(rest * M::Euler(degrees, 0.0f, 0.0f));
}
