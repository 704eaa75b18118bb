#pragma once
#include <string>

#include "Engine/Core/Fields.h"

// How a level places its generator and its blocked cells; any other value
// places none.
enum class PlacementMode : int {
    Manual = 0,
    Random = 1,
};

// The value's name ("Random"), or its decimal number when it has none.
std::string ToString(PlacementMode mode);

namespace Engine {
template <>
const EnumNames* EnumNamesOf<::PlacementMode>();
}  // namespace Engine
