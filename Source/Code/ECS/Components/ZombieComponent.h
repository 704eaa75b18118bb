#pragma once
#include <utility>

#include "Code/Enums/ZombieState.h"
#include "Code/Views/ZombieBehaviour.h"
#include "Engine/Core/Fields.h"
#include "Engine/Core/MathUtil.h"
#include "Engine/Core/Object.h"
#include "Engine/Core/Transform.h"

// One zombie: its authored parameters and its run state.
struct ZombieComponent {
    // The read-only part, fixed on the template.
    struct Values {
        Engine::Ref<::ZombieBehaviour> ZombieBehaviour;  // the instance's own behaviour
        float MoveSpeed = 0.0f;    // chase speed on the roof
        float ClimbSpeed = 0.0f;   // vertical units per second
        float TurnSpeed = 0.0f;    // degrees per second
        float AttackRange = 0.0f;  // flat distance of a strike
        int DamageOnHit = 0;
    };

    ZombieComponent() = default;
    explicit ZombieComponent(Values values) : _values(std::move(values)) {}

    const Engine::Ref<::ZombieBehaviour>& ZombieBehaviour() const { return _values.ZombieBehaviour; }
    float MoveSpeed() const { return _values.MoveSpeed; }
    float ClimbSpeed() const { return _values.ClimbSpeed; }
    float TurnSpeed() const { return _values.TurnSpeed; }
    float AttackRange() const { return _values.AttackRange; }
    int DamageOnHit() const { return _values.DamageOnHit; }

private:
    Values _values;

public:
    ZombieState State = ZombieState::Approach;
    Engine::Ref<Engine::Transform> CurrentTarget;  // what the zombie walks to
    bool HasWallLock = false;                      // a wall point has been chosen
    Engine::Vec3 WallPoint{0.0f, 0.0f, 0.0f};
    Engine::Vec3 WallNormal{0.0f, 0.0f, 0.0f};  // outward, at WallPoint
    float TargetY = 0.0f;                       // height the climb ends at
    int AttackDamage = 0;                       // authored: damage of one strike
    float AttackRate = 0.0f;                    // authored: strikes per second
    float AttackCooldown = 0.0f;                // seconds to the next strike
    bool DieAfterAttack = false;                // authored: destroy itself after striking

    void Describe(Engine::Fields& f) {
        // A zombie that cannot move, climb or turn never arrives; one faster than the
        // world's frames can follow passes through walls and the roof.
        f("ZombieBehaviour", _values.ZombieBehaviour)
            .Playable("MoveSpeed", _values.MoveSpeed, 0.1, 100)
            .Playable("ClimbSpeed", _values.ClimbSpeed, 0.1, 100)
            .Playable("TurnSpeed", _values.TurnSpeed, 1, 36000)("AttackRange", _values.AttackRange)(
                "DamageOnHit", _values.DamageOnHit)("AttackDamage", AttackDamage)("AttackRate", AttackRate)(
                "DieAfterAttack", DieAfterAttack);
    }
};
