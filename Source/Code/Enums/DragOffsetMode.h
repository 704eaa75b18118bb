#pragma once
#include <string>

#include "Engine/Core/Fields.h"

// How a dragged item is offset from the point under the pointer: along the
// camera's flattened forward direction, or by a fixed world vector.
enum class DragOffsetMode : int {
    CameraForwardProjected = 0,
    World = 1,
};

// The value's name ("World"), or its decimal number when it has none.
std::string ToString(DragOffsetMode mode);

namespace Engine {
template <>
const EnumNames* EnumNamesOf<::DragOffsetMode>();
}  // namespace Engine
