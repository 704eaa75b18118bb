#include "Code/Enums/GamePhase.h"

std::string ToString(GamePhase phase) {
    const int value = static_cast<int>(phase);
    if (const std::string* name = Engine::EnumNamesOf<GamePhase>()->NameOf(value)) return *name;
    return std::to_string(value);
}

namespace Engine {
template <>
const EnumNames* EnumNamesOf<::GamePhase>() {
    static const EnumNames names{{{"Menu", 0}, {"Build", 1}, {"Combat", 2}, {"GameOver", 3}, {"Win", 4}}};
    return &names;
}
}  // namespace Engine
