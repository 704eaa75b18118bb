#include "Code/Enums/HapticType.h"

std::string ToString(HapticType type) {
    const int value = static_cast<int>(type);
    if (const std::string* name = Engine::EnumNamesOf<HapticType>()->NameOf(value)) return *name;
    return std::to_string(value);
}

namespace Engine {
template <>
const EnumNames* EnumNamesOf<::HapticType>() {
    static const EnumNames names{{{"Selection", 0},
                                  {"Success", 1},
                                  {"Warning", 2},
                                  {"Failure", 3},
                                  {"LightImpact", 4},
                                  {"MediumImpact", 5},
                                  {"HeavyImpact", 6},
                                  {"RigidImpact", 7},
                                  {"SoftImpact", 8},
                                  {"None", 9}}};
    return &names;
}
}  // namespace Engine
