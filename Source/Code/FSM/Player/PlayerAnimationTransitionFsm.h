#pragma once
#include "Code/FSM/AnimationTransitionFsm.h"

// The player's variant of the layered animation machine: the same operations,
// with the current key read only through GetKey().
template <class TKey, class TState>
class PlayerAnimationTransitionFsm : private AnimationTransitionFsm<TKey, TState> {
    using Base = AnimationTransitionFsm<TKey, TState>;

public:
    using Base::AddState;
    using Base::ChangeState;
    using Base::GetKey;
    using Base::GetState;
    using Base::Init;
    using Base::SetState;
    using Base::State;
};
