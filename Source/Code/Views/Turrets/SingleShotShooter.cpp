/*
 * Spawns one bullet at the pose of the muzzle or root and ignores the target, so the aim is
 * whatever that transform faces now.
 */
#include "Code/Views/Turrets/SingleShotShooter.h"

#include "Code/Views/Turrets/BulletBehaviour.h"

SingleShotShooter::SingleShotShooter() {
    _range = 12.0f;
    _fireRate = 1.5f;
    _turnSpeed = 180.0f;
}

void SingleShotShooter::Describe(Engine::Fields& f) {
    TurretShooterBase::Describe(f);
    f("_muzzle", _muzzle);
}

bool SingleShotShooter::TryShoot(Engine::Transform*, float damage) {
    Engine::Transform* origin = _muzzle ? _muzzle.Get() : &Root();
    if (!origin || !_bulletPrefab) return false;
    BulletBehaviour* bullet = SpawnBullet(origin->Position(), origin->Rotation());
    if (!bullet) return false;
    // A failed spawn has returned above, so it plays no effects and does not restart the display's
    // cooldown.
    bullet->Init(damage);
    PlayShotVFX();
    NotifyShotFired();
    return true;
}
