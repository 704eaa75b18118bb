#pragma once
#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Object.h"
#include "Engine/Core/Transform.h"
#include "Engine/Media/FeedbackPlayer.h"
#include "Engine/Media/ParticleEffect.h"

// The part of a turret that fires it: its combat values (range, fire rate,
// turn speed), the transform that turns and the shot effects. Each turret
// template carries one concrete shooter; the turret entity's TurretComponent
// refers to it. The bullet template and the rate display are added beside
// these fields with the bullet and display types.
class TurretShooterBase : public Engine::Behaviour {
public:
    static constexpr const char* StaticTypeName = "TurretShooterBase";

    void Describe(Engine::Fields& f) override;

    // Fires one shot; true when at least one bullet left.
    virtual bool TryShoot(Engine::Transform* primaryTarget, float damage) = 0;

    // The part that turns and from which range and aim are measured: the
    // authored one, else the shooter's own transform.
    Engine::Transform& Root() const;
    float FireRate() const { return _fireRate; }  // base shots per second
    float TurnSpeed() const { return _turnSpeed; }  // degrees per second
    float Range() const { return _range; }  // world units

    // The shot's particle effect, then its feedback; each only when set.
    void PlayShotVFX();

protected:
    Engine::Ref<Engine::Transform> _root;
    Engine::Ref<Engine::FeedbackPlayer> _shootFeedback;
    Engine::Ref<Engine::ParticleEffect> _shotVFX;
    float _fireRate = 1.5f;
    float _turnSpeed = 180.0f;
    float _range = 12.0f;
};
