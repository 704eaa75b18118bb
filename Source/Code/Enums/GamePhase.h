#pragma once
#include <string>

#include "Engine/Core/Fields.h"

// The live phase of a game scene.
enum class GamePhase : int {
    Menu = 0,
    Build = 1,
    Combat = 2,
    GameOver = 3,
    Win = 4,
};

// The value's name ("Combat"), or its decimal number when it has none.
std::string ToString(GamePhase phase);

namespace Engine {
template <>
const EnumNames* EnumNamesOf<::GamePhase>();
}  // namespace Engine
