/*
 * Lists the WireShape names with their values for ToString and other name lookups.
 */
#include "Code/Enums/WireShape.h"

std::string ToString(WireShape shape) { return Engine::EnumName(shape); }

namespace Engine {
template <>
const EnumNames* EnumNamesOf<::WireShape>() {
    // Each pair repeats a value of the enum by hand, so a shape added or renumbered there must be
    // changed here too.
    static const EnumNames names{{{"Solo", 0},
                                  {"StraightNS", 1},
                                  {"StraightEW", 2},
                                  {"CornerNE", 3},
                                  {"CornerNW", 4},
                                  {"CornerSE", 5},
                                  {"CornerSW", 6},
                                  {"TeeN", 7},
                                  {"TeeE", 8},
                                  {"TeeS", 9},
                                  {"TeeW", 10},
                                  {"Cross", 11}}};
    return &names;
}
}  // namespace Engine
