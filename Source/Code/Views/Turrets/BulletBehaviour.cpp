/*
 * Moves the bullet forward on each update and destroys it when its time runs out or it hits a live
 * target. Init sets the damage and restarts the clock. Trigger contacts go through TryHit, which
 * passes on the rounded damage and the flight direction.
 */
#include "Code/Views/Turrets/BulletBehaviour.h"

#include <algorithm>
#include <cmath>

#include "Code/Interfaces/Combat/IAttackable.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Core/Time.h"
#include "Engine/Physics/KinematicBody.h"

void BulletBehaviour::Init(float damage) {
    _damage = std::max(damage, 0.0f);
    _timer = 0.0f;
    if (auto* body = Owner().GetComponent<Engine::KinematicBody>()) {
        body->SetIsKinematic(true);
        body->SetUseGravity(false);
    }
}

// For example 2.5 gives 2 and 3.5 gives 4. A damage of 0.5 gives 0, and such a hit still uses up
// the bullet.
int BulletBehaviour::HitAmount(float damage) {
    // nearbyint rounds halves to even under the default rounding mode.
    return static_cast<int>(std::nearbyint(damage));
}

void BulletBehaviour::OnUpdate() {
    const float dt = Engine::Time::DeltaTime();
    Engine::Transform& t = GetTransform();
    t.SetPosition(t.Position() + t.Forward() * (dt * _speed));
    _timer += dt;
    if (_timer >= _lifetime) Engine::Destroy(&Owner());
}

void BulletBehaviour::OnTriggerEnter(Engine::Component* other) {
    if (other) TryHit(*other);
}

bool BulletBehaviour::TryHit(Engine::Component& other) {
    if (_spent) return false;
    // Dead targets, walls and other bullets are flown through.
    auto* target = other.Owner().GetComponentInParent<IAttackable>();
    if (!target || !target->IsAlive()) return false;
    // Set before the damage is dealt, so a contact raised from inside ApplyDamage cannot hit
    // again.
    _spent = true;
    target->ApplyDamage(HitAmount(_damage), GetTransform().Forward());
    Engine::Destroy(&Owner());
    return true;
}
