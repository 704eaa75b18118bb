#pragma once
#include <string>

#include "Engine/Core/Behaviour.h"
#include "Engine/Core/MathUtil.h"

namespace Engine {
class Animator;
class Transform;
}  // namespace Engine

// Shows a zombie's animation state on its jointed model, which has no skeleton:
// each state is a procedural pose of the rig, its arms and its legs, and a
// cross-fade of the animator blends the pose of the old state into the new one.
class ZombieAnimationView : public Engine::Behaviour {
    ENGINE_COMPONENT(ZombieAnimationView)
public:
    // Joint angles in degrees about each joint's own x axis (positive swings a
    // limb backward and leans the rig forward) and the rig's lift.
    struct Pose {
        float ArmL = 0.0f, ArmR = 0.0f, LegL = 0.0f, LegR = 0.0f;
        float Lean = 0.0f;
        float Lift = 0.0f;
    };

    void Describe(Engine::Fields& f) override;

    // The pose of a state `time` seconds after it was entered; an unknown state stands still.
    static Pose PoseOf(const std::string& state, float time);
    static Pose Blend(const Pose& from, const Pose& to, float t);
    // What the rig shows now.
    const Pose& Current() const { return _current; }

protected:
    void OnCreate() override;
    void OnLateUpdate() override;

private:
    void Apply(Engine::Transform* joint, const Engine::Quat& rest, float degrees);

    Engine::Ref<Engine::Animator> _animator;
    Engine::Ref<Engine::Transform> _rig;
    Engine::Ref<Engine::Transform> _armL;
    Engine::Ref<Engine::Transform> _armR;
    Engine::Ref<Engine::Transform> _legL;
    Engine::Ref<Engine::Transform> _legR;

    Engine::Quat _restRig{1, 0, 0, 0}, _restArmL{1, 0, 0, 0}, _restArmR{1, 0, 0, 0}, _restLegL{1, 0, 0, 0},
        _restLegR{1, 0, 0, 0};
    Engine::Vec3 _restRigPosition{0.0f};
    Pose _current;
    std::string _previousState;
    float _previousTime = 0.0f;  // where the state faded out of had got to
};
