#include "Code/Enums/HapticPreset.h"

std::string ToString(HapticPreset preset) {
    const int value = static_cast<int>(preset);
    if (const std::string* name = Engine::EnumNamesOf<HapticPreset>()->NameOf(value)) return *name;
    return std::to_string(value);
}

namespace Engine {
template <>
const EnumNames* EnumNamesOf<::HapticPreset>() {
    static const EnumNames names{{{"None", -1},
                                  {"Selection", 0},
                                  {"Success", 1},
                                  {"Warning", 2},
                                  {"Failure", 3},
                                  {"LightImpact", 4},
                                  {"MediumImpact", 5},
                                  {"HeavyImpact", 6},
                                  {"RigidImpact", 7},
                                  {"SoftImpact", 8}}};
    return &names;
}
}  // namespace Engine
