#pragma once
#include <map>
#include <memory>

#include "Code/FSM/AnimationState.h"
#include "Code/FSM/EnumKey.h"
#include "Engine/Core/Behaviour.h"
#include "Engine/Media/Animator.h"

// A behaviour that drives an animator through a layered state machine. Derived
// behaviours decide the states and how they map onto the animator.
class AnimationFsm : public Engine::Behaviour {
public:
    AnimationStateMachine Fsm;
    std::map<EnumKey, float> Times;  // clip length by state key
    Engine::Ref<Engine::Animator> Animator;

    void Describe(Engine::Fields& f) override { f("Animator", Animator); }

    virtual void Init(Engine::Animator& animator) = 0;
    virtual void ChangeSkin(Engine::Animator& animator) = 0;
    virtual void SetState(EnumKey stateType, int stateLayer, float layerWeight) = 0;
    virtual std::shared_ptr<AnimationState> GetState(int stateLayer) = 0;
    virtual float GetClipTime() = 0;
    virtual void Animate() = 0;
};
