/*
 * Names the placeable kinds and tells turrets from the rest by value range.
 */
#include "Code/Enums/PlaceableObjectType.h"

// The unsigned cast also rejects negatives: -1 becomes 4294967295 and fails, 2 passes.
bool IsTurretType(PlaceableObjectType type) { return static_cast<unsigned>(static_cast<int>(type)) < 1000u; }

std::string ToString(PlaceableObjectType type) { return Engine::EnumName(type); }

namespace Engine {
template <>
const EnumNames* EnumNamesOf<::PlaceableObjectType>() {
    static const EnumNames names{{
        {"Turret1", 0},
        {"Turret2", 1},
        {"Turret3", 2},
        {"SolarPanel", 1000},
        {"Wire", 2000},
        {"Multiplier", 3000},
        {"Generator", 4000},
    }};
    return &names;
}
}  // namespace Engine
