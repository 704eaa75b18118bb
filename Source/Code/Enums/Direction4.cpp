/*
 * Gives the engine's enum lookup the names and bit values of Direction4.
 */
#include "Code/Enums/Direction4.h"

namespace Engine {
template <>
const EnumNames* EnumNamesOf<::Direction4>() {
    static const EnumNames names{{{"None", 0}, {"Up", 1}, {"Right", 2}, {"Down", 4}, {"Left", 8}}};
    return &names;
}
}  // namespace Engine
