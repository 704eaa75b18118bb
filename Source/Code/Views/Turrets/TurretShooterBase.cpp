/*
 * Holds the steps that concrete shooters build a shot from. Their TryShoot calls SpawnBullet and
 * arms each bullet with its damage, then plays the effects and notifies the display once something
 * was spawned. Effects and display are optional, and a call without them does nothing.
 */
#include "Code/Views/Turrets/TurretShooterBase.h"

#include "Code/Views/Turrets/BulletBehaviour.h"
#include "Code/Views/Turrets/TurretHudUI.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Physics/KinematicBody.h"

void TurretShooterBase::Describe(Engine::Fields& f) {
    // A rate below its floor of 0.01 has a meaning; a hundred shots a second or a range that
    // reaches nothing does not make a level a player can read.
    f("_root", _root)("_shootFeedback", _shootFeedback)("_bulletPrefab", _bulletPrefab)("_shotVFX", _shotVFX)
        .Playable("_fireRate", _fireRate, -Engine::Unbounded, 100)("_turnSpeed", _turnSpeed)
        .Playable("_range", _range, 0.1, 1000)("_hud", _hud);
}

Engine::Transform& TurretShooterBase::Root() const { return _root ? *_root : Owner().GetTransform(); }

BulletBehaviour* TurretShooterBase::SpawnBullet(const Engine::Vec3& pos, const Engine::Quat& rot) {
    BulletBehaviour* prefab = _bulletPrefab.Get();
    if (!prefab) return nullptr;
    Engine::SceneObject* copy = Engine::Instantiate(prefab->Owner(), pos, rot);
    if (!copy) return nullptr;
    // Without gravity or physics forces the bullet does not drop, and its path is left to its own
    // movement code.
    if (auto* body = copy->GetComponent<Engine::KinematicBody>()) {
        body->SetIsKinematic(true);
        body->SetUseGravity(false);
    }
    // Null when the copy has no BulletBehaviour, so callers check the result before calling Init.
    return copy->GetComponent<BulletBehaviour>();
}

void TurretShooterBase::PlayShotVFX() {
    if (_shotVFX) _shotVFX->Play();
    if (_shootFeedback) _shootFeedback->Play();
}

void TurretShooterBase::NotifyShotFired() {
    if (_hud) _hud->NotifyShotFired();
}

void TurretShooterBase::UpdateHud(float ratePerSec, bool showRateText, bool showCooldown) {
    if (_hud) _hud->SetRate(ratePerSec, showRateText, showCooldown);
}
