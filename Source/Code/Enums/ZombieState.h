#pragma once
#include <cstdint>
#include <string>

#include "Engine/Core/Fields.h"

// Where a zombie is in its run: walking to the building, climbing its wall, or
// chasing on the roof (the only state turrets aim at).
enum class ZombieState : std::uint8_t {
    Approach = 0,
    Climb = 1,
    Chase = 2,
};

// The value's name ("Climb"), or its decimal number when it has none.
std::string ToString(ZombieState state);

namespace Engine {
template <>
const EnumNames* EnumNamesOf<::ZombieState>();
}  // namespace Engine
