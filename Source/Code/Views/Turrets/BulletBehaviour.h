#pragma once
#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Object.h"
#include "Engine/Physics/Collider.h"

// A turret's bullet: flies straight along its forward axis at constant speed
// on game time, hurts the first live attackable it touches and is then gone;
// otherwise it removes itself once its lifetime is flown. It belongs to no
// turret and is no entity. The physics world sweeps its fast
// move, so a slow frame cannot carry it through a zombie unseen.
class BulletBehaviour : public Engine::Behaviour {
    ENGINE_COMPONENT(BulletBehaviour)
public:
    // A bullet that barely moves never reaches a zombie.
    void Describe(Engine::Fields& f) override {
        f.Playable("_speed", _speed, 0.1, 10000)("_lifetime", _lifetime)("_collider", _collider);
    }

    // Arms the bullet: damage never below 0, flown time back to 0; its body (if
    // any) is made kinematic without gravity.
    void Init(float damage);

    float Damage() const { return _damage; }
    float Speed() const { return _speed; }
    float Lifetime() const { return _lifetime; }
    float Flown() const { return _timer; }
    void SetFlight(float speed, float lifetime) {
        _speed = speed;
        _lifetime = lifetime;
    }

    // What a hit takes off: the damage to the nearest whole number, halves to even.
    static int HitAmount(float damage);

protected:
    void OnUpdate() override;
    void OnTriggerEnter(Engine::Component* other) override;

private:
    // Hurts the attackable of `other` when it is alive; true when that used the bullet up.
    bool TryHit(Engine::Component& other);

    float _speed = 20.0f;
    float _lifetime = 3.0f;
    Engine::Ref<Engine::Collider> _collider;
    float _damage = 0.0f;
    float _timer = 0.0f;
    // Set by the hit that uses the bullet up: contacts raised in the same
    // physics step before the deferred destroy must not hit a second target.
    bool _spent = false;
};
