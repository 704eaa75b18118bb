#include "Code/Enums/PlacementMode.h"

std::string ToString(PlacementMode mode) {
    const int value = static_cast<int>(mode);
    if (const std::string* name = Engine::EnumNamesOf<PlacementMode>()->NameOf(value)) return *name;
    return std::to_string(value);
}

namespace Engine {
template <>
const EnumNames* EnumNamesOf<::PlacementMode>() {
    static const EnumNames names{{{"Manual", 0}, {"Random", 1}}};
    return &names;
}
}  // namespace Engine
