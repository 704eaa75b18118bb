/*
 * Holds the StandardStates name table; this enum has no ToString of its own.
 */
#include "Code/Enums/StandardStates.h"

namespace Engine {
template <>
const EnumNames* EnumNamesOf<::StandardStates>() {
    static const EnumNames names{{{"Idle", 0}, {"Run", 1}, {"RunWithoutWeapon", 2}, {"Death", 3}}};
    return &names;
}
}  // namespace Engine
