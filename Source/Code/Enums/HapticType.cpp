/*
 * Lists the HapticType names with their values for ToString and other name lookups.
 */
#include "Code/Enums/HapticType.h"

std::string ToString(HapticType type) { return Engine::EnumName(type); }

namespace Engine {
template <>
const EnumNames* EnumNamesOf<::HapticType>() {
    // Built on the first call and kept for the whole run, so the returned pointer stays valid.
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
