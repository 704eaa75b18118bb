#pragma once

#include "Engine/Core/Fields.h"

// One level of a turret: its price and the damage of one bullet at it.
struct TurretLevelData {
    int Cost = 0;            // permanent coins; level 0 is never bought
    float DamageAdd = 0.0f;  // the whole damage at this level, not an increment

    void Describe(Engine::Fields& f) { f("Cost", Cost)("DamageAdd", DamageAdd); }
};
