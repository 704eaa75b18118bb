#pragma once
#include "Code/Views/Turrets/TurretShooterBase.h"

// Fires one bullet per shot from its muzzle (the root when it has none).
class SingleShotShooter : public TurretShooterBase {
    ENGINE_COMPONENT(SingleShotShooter)
public:
    SingleShotShooter();
    void Describe(Engine::Fields& f) override;
    bool TryShoot(Engine::Transform* primaryTarget, float damage) override;

    void SetMuzzle(Engine::Transform* muzzle) { _muzzle = muzzle; }

private:
    Engine::Ref<Engine::Transform> _muzzle;
};
