#pragma once
#include "Engine/Core/MathUtil.h"
#include "Engine/Core/Transform.h"

// Anything on the battlefield that can be hit: zombies and the survivors.
// Bullets and strikes find it on the hit object or one of its parents.
class IAttackable {
public:
    virtual ~IAttackable() = default;

    virtual Engine::Transform& transform() = 0;
    // Health above 0.
    virtual bool IsAlive() const = 0;
    // bulletDirection is the travel direction of what hit, for effects.
    virtual void ApplyDamage(int amount, Engine::Vec3 bulletDirection) = 0;
};
