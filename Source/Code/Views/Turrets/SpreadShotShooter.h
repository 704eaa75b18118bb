#pragma once
#include <vector>

#include "Code/Views/Turrets/TurretShooterBase.h"

// Fires a horizontal fan of pellets from each of its muzzles; every pellet
// carries the whole damage of the shot.
class SpreadShotShooter : public TurretShooterBase {
    ENGINE_COMPONENT(SpreadShotShooter)
public:
    void Describe(Engine::Fields& f) override;
    bool TryShoot(Engine::Transform* primaryTarget, float damage) override;

    // One fan from `origin`; true when at least one pellet was spawned.
    bool FireFanFrom(Engine::Transform* origin, float damage);

    std::vector<Engine::Ref<Engine::Transform>>& Muzzles() { return _muzzles; }
    void SetPattern(int pellets, float totalSpreadDeg) {
        _pellets = pellets;
        _totalSpreadDeg = totalSpreadDeg;
    }

private:
    std::vector<Engine::Ref<Engine::Transform>> _muzzles;
    int _pellets = 5;
    float _totalSpreadDeg = 30.0f;
};
