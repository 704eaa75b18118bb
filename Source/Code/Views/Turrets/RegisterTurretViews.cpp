/*
 * Registers the two concrete shooters, the bullet and the display; their shared shooter base is
 * abstract, so it cannot be created and is not registered.
 */
#include "Code/Views/Turrets/RegisterTurretViews.h"

#include "Code/Views/Turrets/BulletBehaviour.h"
#include "Code/Views/Turrets/SingleShotShooter.h"
#include "Code/Views/Turrets/SpreadShotShooter.h"
#include "Code/Views/Turrets/TurretHudUI.h"
#include "Engine/Content/ComponentRegistry.h"

void RegisterTurretViews(Engine::ComponentRegistry& registry) {
    registry.Register<SingleShotShooter>();
    registry.Register<SpreadShotShooter>();
    registry.Register<BulletBehaviour>();
    registry.Register<TurretHudUI>();
}
