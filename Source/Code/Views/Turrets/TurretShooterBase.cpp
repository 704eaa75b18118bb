#include "Code/Views/Turrets/TurretShooterBase.h"

#include "Engine/Core/SceneObject.h"

void TurretShooterBase::Describe(Engine::Fields& f) {
    f("_root", _root)("_shootFeedback", _shootFeedback)("_shotVFX", _shotVFX)("_fireRate", _fireRate)(
        "_turnSpeed", _turnSpeed)("_range", _range);
}

Engine::Transform& TurretShooterBase::Root() const { return _root ? *_root : Owner().GetTransform(); }

void TurretShooterBase::PlayShotVFX() {
    if (_shotVFX) _shotVFX->Play();
    if (_shootFeedback) _shootFeedback->Play();
}
