#include "Code/Views/Turrets/SpreadShotShooter.h"

#include <algorithm>

#include "Code/Views/Turrets/BulletBehaviour.h"

void SpreadShotShooter::Describe(Engine::Fields& f) {
    TurretShooterBase::Describe(f);
    // Every pellet is a bullet of its own.
    f("_muzzles", _muzzles).Within("_pellets", _pellets, -Engine::Unbounded, 100)("_totalSpreadDeg", _totalSpreadDeg);
}

bool SpreadShotShooter::TryShoot(Engine::Transform*, float damage) {
    if (!_bulletPrefab) return false;
    bool any = false;
    if (_muzzles.empty()) {
        any = FireFanFrom(&Root(), damage);
    } else {
        // Every muzzle fires, even after a fan that left nothing; an empty slot fires from the root.
        for (const auto& muzzle : _muzzles) {
            Engine::Transform* origin = muzzle ? muzzle.Get() : &Root();
            any = FireFanFrom(origin, damage) || any;
        }
    }
    if (!any) return false;
    PlayShotVFX();
    NotifyShotFired();
    return true;
}

bool SpreadShotShooter::FireFanFrom(Engine::Transform* origin, float damage) {
    if (!origin) return false;
    const bool fan = _pellets >= 2;
    const int n = fan ? _pellets : 1;
    const float h = _totalSpreadDeg * 0.5f;
    const Engine::Vec3 position = origin->Position();
    const Engine::Quat rotation = origin->Rotation();
    bool any = false;
    for (int i = 0; i < n; ++i) {
        // A lone pellet takes the fan's first angle, -h, like the first of many.
        const float t = std::clamp(fan ? static_cast<float>(i) / static_cast<float>(n - 1) : 0.0f, 0.0f, 1.0f);
        const float angle = (h + h) * t - h;
        // About world up after the muzzle's own rotation: the fan stays level whatever the pitch.
        const Engine::Quat pellet = Engine::Math::AngleAxis(angle, Engine::Math::Up()) * rotation;
        if (BulletBehaviour* bullet = SpawnBullet(position, pellet)) {
            bullet->Init(damage);
            any = true;
        }
    }
    return any;
}
