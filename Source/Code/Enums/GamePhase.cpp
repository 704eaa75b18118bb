/*
 * Pairs the GamePhase names with their values, so that ToString gives "Combat" for 2.
 */
#include "Code/Enums/GamePhase.h"

std::string ToString(GamePhase phase) { return Engine::EnumName(phase); }

namespace Engine {
template <>
const EnumNames* EnumNamesOf<::GamePhase>() {
    static const EnumNames names{{{"Menu", 0}, {"Build", 1}, {"Combat", 2}, {"GameOver", 3}, {"Win", 4}}};
    return &names;
}
}  // namespace Engine
