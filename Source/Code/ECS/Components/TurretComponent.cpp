/*
 * Describes the shooter reference here, where its forward-declared class has its header included.
 */
#include "Code/ECS/Components/TurretComponent.h"

#include "Code/Views/Turrets/TurretShooterBase.h"

void TurretComponent::Describe(Engine::Fields& f) { f("Shooter", Shooter); }
