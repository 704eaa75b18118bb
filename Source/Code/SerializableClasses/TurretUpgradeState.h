#pragma once
#include "Code/Enums/PlaceableObjectType.h"

// The saved unlock and upgrade state of one turret type.
class TurretUpgradeState {
public:
    PlaceableObjectType Type = PlaceableObjectType::Turret1;
    bool Unlocked = false;
    // Bought level; the unlock service writes -1 before anything is bought, and
    // readers take any negative value as 0.
    int Level = 0;
};
