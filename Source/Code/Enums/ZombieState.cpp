#include "Code/Enums/ZombieState.h"

std::string ToString(ZombieState state) {
    const int value = static_cast<int>(state);
    if (const std::string* name = Engine::EnumNamesOf<ZombieState>()->NameOf(value)) return *name;
    return std::to_string(value);
}

namespace Engine {
template <>
const EnumNames* EnumNamesOf<::ZombieState>() {
    static const EnumNames names{{{"Approach", 0}, {"Climb", 1}, {"Chase", 2}}};
    return &names;
}
}  // namespace Engine
