#pragma once
#include "Engine/Core/Fields.h"

// The usual animation states of a character, as keys of an animation state machine.
enum class StandardStates : int {
    Idle = 0,
    Run = 1,
    RunWithoutWeapon = 2,
    Death = 3,
};

namespace Engine {
template <>
const EnumNames* EnumNamesOf<::StandardStates>();
}  // namespace Engine
