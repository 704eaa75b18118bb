/*
 * Lists the HapticPreset names with their values for ToString and other name lookups.
 */
#include "Code/Enums/HapticPreset.h"

std::string ToString(HapticPreset preset) { return Engine::EnumName(preset); }

namespace Engine {
template <>
const EnumNames* EnumNamesOf<::HapticPreset>() {
    // None is -1 here but 9 in HapticType; only 0 to 8 mean the same in both enums.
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
