#include "Code/Views/Turrets/BulletBehaviour.h"

#include <algorithm>
#include <cmath>

#include "Code/Interfaces/Combat/IAttackable.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Core/Time.h"
#include "Engine/Physics/KinematicBody.h"
#include "Engine/Physics/Physics.h"
#include "Engine/Physics/RaycastHit.h"
#include "Engine/Physics/SphereCollider.h"

void BulletBehaviour::Init(float damage) {
    _damage = std::max(damage, 0.0f);
    _timer = 0.0f;
    if (auto* body = Owner().GetComponent<Engine::KinematicBody>()) {
        body->SetIsKinematic(true);
        body->SetUseGravity(false);
    }
}

int BulletBehaviour::HitAmount(float damage) {
    // nearbyint rounds halves to even under the default rounding mode.
    return static_cast<int>(std::nearbyint(damage));
}

float BulletBehaviour::SweepAbove() const {
    // Contacts are found at each frame's pose, so a step no longer than the
    // bullet's own sphere leaves no gap; a longer one could jump a thin target.
    const auto* sphere = dynamic_cast<const Engine::SphereCollider*>(_collider.Get());
    if (!sphere) sphere = Owner().GetComponent<Engine::SphereCollider>();
    if (!sphere) return 0.0f;
    const Engine::Vec3 s = sphere->GetTransform().LossyScale();
    return 2.0f * sphere->Radius() * std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
}

void BulletBehaviour::OnUpdate() {
    const float dt = Engine::Time::DeltaTime();
    Engine::Transform& t = GetTransform();
    const Engine::Vec3 from = t.Position();
    const Engine::Vec3 forward = t.Forward();
    const float step = dt * _speed;
    if (!_spent && step > SweepAbove()) {
        // The path of this frame, nearest first: what a trigger test at the two poses would miss.
        for (const Engine::RaycastHit& hit : Engine::Physics::RaycastAll(from, forward, step)) {
            if (!hit.Collider || hit.Collider->OwnerPtr() == OwnerPtr()) continue;
            if (TryHit(*hit.Collider)) {
                t.SetPosition(hit.Point);
                return;
            }
        }
    }
    t.SetPosition(from + forward * step);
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
    _spent = true;
    target->ApplyDamage(HitAmount(_damage), GetTransform().Forward());
    Engine::Destroy(&Owner());
    return true;
}
