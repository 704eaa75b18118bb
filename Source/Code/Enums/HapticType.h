#pragma once
#include <string>

#include "Engine/Core/Fields.h"

// The basic haptic feedback types every device with haptics can play.
enum class HapticType : int {
    Selection = 0,
    Success = 1,
    Warning = 2,
    Failure = 3,
    LightImpact = 4,
    MediumImpact = 5,
    HeavyImpact = 6,
    RigidImpact = 7,
    SoftImpact = 8,
    None = 9,
};

// The value's name ("Selection"), or its decimal number when it has none.
std::string ToString(HapticType type);

namespace Engine {
template <>
const EnumNames* EnumNamesOf<::HapticType>();
}  // namespace Engine
