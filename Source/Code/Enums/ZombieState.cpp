/*
 * Pairs the ZombieState names with their values, so ToString gives "Chase" for 2.
 */
#include "Code/Enums/ZombieState.h"

std::string ToString(ZombieState state) { return Engine::EnumName(state); }

namespace Engine {
template <>
const EnumNames* EnumNamesOf<::ZombieState>() {
    static const EnumNames names{{{"Approach", 0}, {"Climb", 1}, {"Chase", 2}}};
    return &names;
}
}  // namespace Engine
