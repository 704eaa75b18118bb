#pragma once
#include "Engine/Core/Fields.h"
#include "Engine/Core/Object.h"

class TurretShooterBase;

// A turret's link to the behaviour that fires it. Authored on the turret
// template, or filled by placement from the shooter on the item's root.
struct TurretComponent {
    Engine::Ref<::TurretShooterBase> Shooter;

    void Describe(Engine::Fields& f);
};
