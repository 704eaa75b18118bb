#pragma once
#include "Engine/Core/Behaviour.h"
#include "Engine/Core/MathUtil.h"
#include "Engine/Core/Object.h"
#include "Engine/Core/Transform.h"
#include "Engine/Media/FeedbackPlayer.h"
#include "Engine/Media/ParticleEffect.h"

class BulletBehaviour;
class TurretHudUI;

// The part of a turret that fires it: its combat values (range, fire rate,
// turn speed), the transform that turns, the bullet template, the shot effects
// and the rate display. Each turret template carries one concrete shooter; the
// turret entity's TurretComponent refers to it. The combat system decides when
// to fire; the shooter decides what leaves the barrel.
class TurretShooterBase : public Engine::Behaviour {
public:
    static constexpr const char* StaticTypeName = "TurretShooterBase";

    void Describe(Engine::Fields& f) override;

    // Fires one shot; true when at least one bullet left. Bullets leave along
    // the muzzles' facing, which the combat system has turned to the target.
    virtual bool TryShoot(Engine::Transform* primaryTarget, float damage) = 0;

    // The part that turns and from which range and aim are measured: the
    // authored one, else the shooter's own transform.
    Engine::Transform& Root() const;
    float FireRate() const { return _fireRate; }    // base shots per second
    float TurnSpeed() const { return _turnSpeed; }  // degrees per second
    float Range() const { return _range; }          // world units

    // A copy of the bullet template at that pose, with no parent; its body (if
    // any) is made kinematic without gravity. Null without a live template.
    BulletBehaviour* SpawnBullet(const Engine::Vec3& pos, const Engine::Quat& rot);
    // The shot's particle effect, then its feedback; each only when set.
    void PlayShotVFX();
    // Display notices; nothing without a display.
    void NotifyShotFired();
    void UpdateHud(float ratePerSec, bool showRateText, bool showCooldown);

protected:
    Engine::Ref<Engine::Transform> _root;
    Engine::Ref<Engine::FeedbackPlayer> _shootFeedback;
    Engine::Ref<BulletBehaviour> _bulletPrefab;
    Engine::Ref<Engine::ParticleEffect> _shotVFX;
    float _fireRate = 1.5f;
    float _turnSpeed = 180.0f;
    float _range = 12.0f;
    Engine::Ref<TurretHudUI> _hud;
};
