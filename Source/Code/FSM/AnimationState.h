#pragma once
#include <memory>

#include "Code/FSM/AnimationTransitionFsm.h"
#include "Code/FSM/EnumKey.h"

namespace Engine {
class Animator;
}

class AnimationState;

// The machine animation states live in: keyed by any enumeration, owning its states.
using AnimationStateMachine = AnimationTransitionFsm<EnumKey, std::shared_ptr<AnimationState>>;

// One animation state; it knows the machine it was registered in.
class AnimationState {
public:
    virtual ~AnimationState() = default;

    // Not owned: the machine owns its states.
    AnimationStateMachine* FSMMachine = nullptr;

    void Init(AnimationStateMachine& machine) { FSMMachine = &machine; }

    virtual void Animate(Engine::Animator& animator, int layer) = 0;
};
