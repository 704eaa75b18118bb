/*
 * Pairs the ZombieAnimationState names with their values, so a renamed state must be renamed here
 * too.
 */
#include "Code/Enums/ZombieAnimationState.h"

std::string ToString(ZombieAnimationState state) { return Engine::EnumName(state); }

namespace Engine {
template <>
const EnumNames* EnumNamesOf<::ZombieAnimationState>() {
    static const EnumNames names{{{"Idle", 0}, {"Run", 1}, {"Climb", 2}, {"Attack", 3}}};
    return &names;
}
}  // namespace Engine
