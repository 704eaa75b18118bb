#pragma once
#include <cstdint>
#include <string>

#include "Engine/Core/Fields.h"

// The look of a wire piece, named by the sides it joins.
enum class WireShape : std::int32_t {
    Solo = 0,
    StraightNS = 1,
    StraightEW = 2,
    CornerNE = 3,
    CornerNW = 4,
    CornerSE = 5,
    CornerSW = 6,
    TeeN = 7,
    TeeE = 8,
    TeeS = 9,
    TeeW = 10,
    Cross = 11,
};

// The value's name ("TeeN"), or its decimal number when it has none.
std::string ToString(WireShape shape);

namespace Engine {
template <>
const EnumNames* EnumNamesOf<::WireShape>();
}  // namespace Engine
