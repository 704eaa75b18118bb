#pragma once
#include <string>

#include "Engine/Core/Fields.h"

// The animation states of a zombie; the animator knows them by these names.
enum class ZombieAnimationState : int {
    Idle = 0,
    Run = 1,
    Climb = 2,
    Attack = 3,
};

// The value's name ("Climb"), or its decimal number when it has none.
std::string ToString(ZombieAnimationState state);

namespace Engine {
template <>
const EnumNames* EnumNamesOf<::ZombieAnimationState>();
}  // namespace Engine
