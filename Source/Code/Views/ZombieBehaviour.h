#pragma once
#include <string>

#include "Code/Enums/ZombieAnimationState.h"
#include "Code/Interfaces/Combat/IAttackable.h"
#include "Engine/Core/Behaviour.h"
#include "Engine/Core/MathUtil.h"
#include "Engine/Di/IInjectable.h"

class GameEvents;
namespace Engine {
class Animator;
class NavMeshAgent;
class ParticleEffect;
class SceneObject;
}  // namespace Engine

// The scene side of a zombie: its health and the hits it takes, its death with
// the effect and the kill announcement, its animation states, and the moves the
// zombie systems make with it. It keeps no timers: apart from taking hits it
// only acts when a system calls it.
class ZombieBehaviour : public Engine::Behaviour, public Engine::IInjectable, public IAttackable {
    ENGINE_COMPONENT(ZombieBehaviour)
public:
    void Describe(Engine::Fields& f) override;
    void InjectFields(Engine::Injector& in) override;

    // IAttackable
    Engine::Transform& transform() override { return GetTransform(); }
    bool IsAlive() const override { return _currentHealth > 0; }
    // Nothing for a hit of 0 or less or on a dead zombie; the hit that brings the
    // health to 0 runs the death once.
    void ApplyDamage(int amount, Engine::Vec3 bulletDirection) override;

    // Cross-fades to the state's animation, unless it is the state last asked for.
    void PlayAnimation(ZombieAnimationState state);
    static std::string GetAnimationName(ZombieAnimationState state);

    // Turns about the vertical axis toward `direction`, at most the given degrees per second.
    void RotateTowardsXZ(const Engine::Vec3& direction, float turnSpeedDegreesPerSecond);
    // Turns toward `desiredDirection`, walks along its own facing and stays at `fixedY`.
    void GroundStep(const Engine::Vec3& desiredDirection, float moveSpeed, float turnSpeedDegreesPerSecond,
                    float fixedY, const std::string& runAnimationName);
    void SetPosition(const Engine::Vec3& worldPosition);
    // Covers most of the way to the climb target in one step and turns to face the wall.
    void ApplyClimbStep(const Engine::Vec3& targetPosition, const Engine::Vec3& inwardLookDirection,
                        float turnSpeedDegreesPerSecond, const std::string& climbAnimationName);
    // Switches the navigation agent on (adding one when the object has none) and sends it after `target`.
    void EnableAgentAndChase(Engine::Transform* target, float moveSpeed, float turnSpeedDegreesPerSecond,
                             const std::string& runAnimationName);
    void DisableAgent();

    Engine::NavMeshAgent* NavMeshAgent() const;
    // The authored agent, else the one on the object.
    Engine::NavMeshAgent* FindAgent() const;
    void SetNavMeshAgent(Engine::NavMeshAgent* agent);
    Engine::Animator* Animator() const;
    void SetAnimator(Engine::Animator* animator);
    int CurrentHealth() const { return _currentHealth; }
    void SetCurrentHealth(int health) { _currentHealth = health; }
    void SetHitVfx(Engine::ParticleEffect* effect);
    // The authored full health; read when the object is created.
    void SetMaxHealth(int health) { _maxHealth = health; }
    ZombieAnimationState CurrentAnimationState() const { return _currentAnimationState; }

    static constexpr float _animationCrossFadeDuration = 0.1f;
    static constexpr float _attackAnimationCrossFadeDuration = 0.05f;
    static constexpr float _minimumDirectionMagnitude = 1e-6f;
    static constexpr float _positionLerpFactor = 0.9f;

protected:
    void OnCreate() override;

private:
    void Die();

    Engine::Ref<Engine::NavMeshAgent> _navMeshAgent;
    Engine::Ref<Engine::Animator> _animator;
    Engine::Ref<Engine::ParticleEffect> _hitVFX;
    Engine::Ref<Engine::SceneObject> _deathVfx;  // a template, instantiated at death
    int _maxHealth = 10;
    GameEvents* _events = nullptr;
    int _currentHealth = 0;
    ZombieAnimationState _currentAnimationState = ZombieAnimationState::Idle;
};
