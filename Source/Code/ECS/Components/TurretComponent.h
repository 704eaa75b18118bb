#pragma once
#include "Engine/Core/Object.h"

class TurretShooterBase;

// A turret's link to the behaviour that fires it.
struct TurretComponent {
    // Run-time only for now; authored once the shooter behaviour exists.
    Engine::Ref<::TurretShooterBase> Shooter;
};
