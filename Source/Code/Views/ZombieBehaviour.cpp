/*
 * Carries out what a zombie is told to do: take damage, turn, step, climb, chase and play
 * animations. It moves in two ways, by setting the transform directly in GroundStep, SetPosition
 * and ApplyClimbStep, or through a nav agent that EnableAgentAndChase starts and DisableAgent
 * stops. Damage lowers _currentHealth until ApplyDamage calls Die, which destroys the owner.
 */
#include "Code/Views/ZombieBehaviour.h"

#include <algorithm>

#include "Code/Data/GameEvents.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Core/Time.h"
#include "Engine/Core/Transform.h"
#include "Engine/Di/Injector.h"
#include "Engine/Media/Animator.h"
#include "Engine/Media/ParticleEffect.h"
#include "Engine/Navigation/NavMeshAgent.h"

namespace M = Engine::Math;

void ZombieBehaviour::Describe(Engine::Fields& f) {
    f("NavMeshAgent", _navMeshAgent)("Animator", _animator)("_hitVFX", _hitVFX)("_deathVfx", _deathVfx)("_maxHealth",
                                                                                                      _maxHealth);
}

// Zombies are injected right after they are spawned; one made without a
// container simply announces nothing when it dies.
void ZombieBehaviour::InjectFields(Engine::Injector& in) { in.Optional(_events); }

// A maximum of zero or less becomes 1, because ApplyDamage ignores a zombie with no health and it
// could then never be killed.
void ZombieBehaviour::OnCreate() { _currentHealth = std::max(_maxHealth, 1); }

// Ignoring hits at zero health keeps this from calling Die twice if more hits land before the
// object is gone. With 3 health and 5 damage, left is -2, the stored health is 0 and Die runs.
void ZombieBehaviour::ApplyDamage(int amount, Engine::Vec3 bulletDirection) {
    if (amount <= 0 || _currentHealth <= 0) return;
    if (auto* hit = _hitVFX.Get()) {
        if (!M::IsNone(bulletDirection)) hit->GetTransform().SetRotation(M::LookRotation(bulletDirection));
        hit->Play();
    }
    const int left = _currentHealth - amount;
    _currentHealth = std::max(left, 0);
    if (left <= 0) Die();
}

// The burst is an object of its own, so it does not go away with the zombie. Listeners are told
// before the Destroy call, while the owner they receive can still be used.
void ZombieBehaviour::Die() {
    Engine::Transform& own = GetTransform();
    if (auto* effect = _deathVfx.Get()) {
        Engine::SceneObject* burst =
            Engine::Instantiate(*effect, own.Position(), own.Rotation() * M::Euler(-90.0f, 0.0f, 0.0f));
        if (burst)
            if (auto* particles = burst->GetComponentInChildren<Engine::ParticleEffect>()) particles->Play();
    }
    if (auto* agent = FindAgent(); agent && agent->Enabled()) {
        if (agent->IsOnNavMesh()) agent->ResetPath();
        agent->SetEnabled(false);
    }
    if (_events) _events->OnEnemyDied.Invoke(&Owner());
    Engine::Destroy(&Owner());
}

std::string ZombieBehaviour::GetAnimationName(ZombieAnimationState state) {
    switch (state) {
        case ZombieAnimationState::Idle: return "Idle";
        case ZombieAnimationState::Run: return "Run";
        case ZombieAnimationState::Climb: return "Climb";
        case ZombieAnimationState::Attack: return "Attack";
    }
    return {};
}

// Asking again for the recorded state does nothing, so callers can ask every frame without
// restarting the fade. The record covers requests made here; the step and chase methods play a
// clip by name without changing it.
void ZombieBehaviour::PlayAnimation(ZombieAnimationState state) {
    if (state == _currentAnimationState) return;
    _currentAnimationState = state;
    const std::string name = GetAnimationName(state);
    if (name.empty() || !_animator) return;
    _animator->CrossFade(name, state == ZombieAnimationState::Attack ? _attackAnimationCrossFadeDuration
                                                                     : _animationCrossFadeDuration);
}

// Turns by at most the given speed times the frame time: 180 degrees per second over 0.05 seconds
// gives 9 degrees. A direction near zero has no heading, so the rotation is left as it is.
void ZombieBehaviour::RotateTowardsXZ(const Engine::Vec3& direction, float turnSpeedDegreesPerSecond) {
    const Engine::Vec3 flat = M::Flat(direction);
    if (M::SqrLength(flat) < _minimumDirectionMagnitude) return;
    Engine::Transform& own = GetTransform();
    const Engine::Quat goal = M::LookRotation(M::Normalized(flat));
    own.SetRotation(M::RotateTowards(own.Rotation(), goal, turnSpeedDegreesPerSecond * Engine::Time::DeltaTime()));
}

void ZombieBehaviour::GroundStep(const Engine::Vec3& desiredDirection, float moveSpeed,
                                 float turnSpeedDegreesPerSecond, float fixedY, const std::string& runAnimationName) {
    const Engine::Vec3 flatDesired = M::Flat(desiredDirection);
    if (M::SqrLength(flatDesired) > _minimumDirectionMagnitude) RotateTowardsXZ(flatDesired, turnSpeedDegreesPerSecond);
    Engine::Transform& own = GetTransform();
    // The step follows the way the zombie faces now, not the desired direction, so it walks a
    // curve while it turns.
    const Engine::Vec3 forward = M::Flat(own.Forward());
    Engine::Vec3 position = own.Position();
    if (M::SqrLength(forward) > _minimumDirectionMagnitude)
        position += M::Normalized(forward) * moveSpeed * Engine::Time::DeltaTime();
    position.y = fixedY;
    own.SetPosition(position);
    if (!runAnimationName.empty() && _animator) _animator->Play(runAnimationName);
}

void ZombieBehaviour::SetPosition(const Engine::Vec3& worldPosition) { GetTransform().SetPosition(worldPosition); }

void ZombieBehaviour::ApplyClimbStep(const Engine::Vec3& targetPosition, const Engine::Vec3& inwardLookDirection,
                                     float turnSpeedDegreesPerSecond, const std::string& climbAnimationName) {
    Engine::Transform& own = GetTransform();
    const Engine::Vec3 position = own.Position();
    // Each call covers a fixed share of the distance left, so the steps shrink near the target:
    // with a factor of 0.2, one unit left becomes 0.8 and then 0.64.
    own.SetPosition(position + (targetPosition - position) * _positionLerpFactor);
    const Engine::Vec3 inward = M::Flat(inwardLookDirection);
    if (M::SqrLength(inward) > _minimumDirectionMagnitude) RotateTowardsXZ(inward, turnSpeedDegreesPerSecond);
    if (!climbAnimationName.empty() && _animator) _animator->Play(climbAnimationName);
}

void ZombieBehaviour::EnableAgentAndChase(Engine::Transform* target, float moveSpeed,
                                          float turnSpeedDegreesPerSecond, const std::string& runAnimationName) {
    Engine::NavMeshAgent* agent = FindAgent();
    if (!agent) {
        agent = Owner().AddComponent<Engine::NavMeshAgent>();
        _navMeshAgent = agent;
    }
    agent->SetEnabled(true);
    agent->SetSpeed(moveSpeed);
    agent->SetAngularSpeed(turnSpeedDegreesPerSecond);
    // Gaining twice the move speed per second, the agent needs half a second to reach it from a
    // standstill.
    agent->SetAcceleration(2.0f * moveSpeed);
    agent->SetUpdateRotation(true);
    // The target's position is read once, so following a moving target takes further calls.
    if (target) agent->SetDestination(target->Position());
    if (!runAnimationName.empty() && _animator) _animator->Play(runAnimationName);
}

void ZombieBehaviour::DisableAgent() {
    Engine::NavMeshAgent* agent = FindAgent();
    if (!agent || !agent->Enabled()) return;
    if (agent->IsOnNavMesh()) agent->ResetPath();
    agent->SetEnabled(false);
}

// Falls back to an agent on the same object without storing it, so NavMeshAgent() can return null
// while this finds one.
Engine::NavMeshAgent* ZombieBehaviour::FindAgent() const {
    if (auto* agent = _navMeshAgent.Get()) return agent;
    return GetComponent<Engine::NavMeshAgent>();
}

Engine::NavMeshAgent* ZombieBehaviour::NavMeshAgent() const { return _navMeshAgent.Get(); }
void ZombieBehaviour::SetNavMeshAgent(Engine::NavMeshAgent* agent) { _navMeshAgent = agent; }
Engine::Animator* ZombieBehaviour::Animator() const { return _animator.Get(); }
void ZombieBehaviour::SetAnimator(Engine::Animator* animator) { _animator = animator; }
void ZombieBehaviour::SetHitVfx(Engine::ParticleEffect* effect) { _hitVFX = effect; }
