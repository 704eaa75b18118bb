#pragma once
#include <string>

#include "Engine/Core/Fields.h"

// The logical kind of a placeable item. Turrets occupy the values below 1000 so
// that a type read as unsigned below 1000 is a turret; the other kinds sit in
// their own thousands.
enum class PlaceableObjectType : int {
    Turret1 = 0,
    Turret2 = 1,
    Turret3 = 2,
    SolarPanel = 1000,
    Wire = 2000,
    Multiplier = 3000,
    Generator = 4000,
};

// True for the turret range: the value read as unsigned is below 1000.
bool IsTurretType(PlaceableObjectType type);

// The value's name ("Wire"), or its decimal number when it has none.
std::string ToString(PlaceableObjectType type);

namespace Engine {
template <>
const EnumNames* EnumNamesOf<::PlaceableObjectType>();
}  // namespace Engine
