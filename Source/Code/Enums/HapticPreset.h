#pragma once
#include <string>

#include "Engine/Core/Fields.h"

// The authored haptic patterns a device with advanced haptics can play.
enum class HapticPreset : int {
    None = -1,
    Selection = 0,
    Success = 1,
    Warning = 2,
    Failure = 3,
    LightImpact = 4,
    MediumImpact = 5,
    HeavyImpact = 6,
    RigidImpact = 7,
    SoftImpact = 8,
};

// The value's name ("Success"), or its decimal number when it has none.
std::string ToString(HapticPreset preset);

namespace Engine {
template <>
const EnumNames* EnumNamesOf<::HapticPreset>();
}  // namespace Engine
