#include "Code/ECS/Components/TurretComponent.h"

#include "Code/Turrets/TurretShooterBase.h"

void TurretComponent::Describe(Engine::Fields& f) { f("Shooter", Shooter); }
