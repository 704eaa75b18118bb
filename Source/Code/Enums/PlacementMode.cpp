/*
 * Pairs the PlacementMode names with their values, so ToString gives "Random" for 1.
 */
#include "Code/Enums/PlacementMode.h"

std::string ToString(PlacementMode mode) { return Engine::EnumName(mode); }

namespace Engine {
template <>
const EnumNames* EnumNamesOf<::PlacementMode>() {
    static const EnumNames names{{{"Manual", 0}, {"Random", 1}}};
    return &names;
}
}  // namespace Engine
