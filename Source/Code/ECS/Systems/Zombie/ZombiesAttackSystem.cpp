/*
 * Moves and fights for the zombies in the Chase state while the phase is combat. Run sends a
 * zombie towards its target while it is out of range; in range it turns and stops the zombie, and
 * strikes when the cooldown allows. Whether the target belongs to the survivors decides both the
 * health label's refresh and whether the attacker dies with its blow. Entities whose zombie is
 * gone or dead are removed in the same pass.
 */
#include "Code/ECS/Systems/Zombie/ZombiesAttackSystem.h"

#include <algorithm>

#include "Code/Data/SessionData.h"
#include "Code/ECS/Components/ZombieComponent.h"
#include "Code/Interfaces/Combat/IAttackable.h"
#include "Code/Views/UI/GameContainerUI.h"
#include "Code/Views/UI/GameUI.h"
#include "Code/Views/ZombieBehaviour.h"
#include "Engine/Core/Format.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Core/Time.h"
#include "Engine/Di/Injector.h"
#include "Engine/Ecs/Filter.h"
#include "Engine/Ecs/Systems.h"
#include "Engine/Ecs/World.h"
#include "Engine/Navigation/NavMesh.h"
#include "Engine/Navigation/NavMeshAgent.h"

namespace M = Engine::Math;

namespace {
constexpr int FilterCapacity = 512;
constexpr float WarpRadius = 1.5f;

// The attackable on the target's object or the nearest one above it.
IAttackable* FindAttackable(Engine::Transform& target) {
    // The target may be a child part of what can be hurt, so the search climbs to the root. Null
    // makes Run treat the blow as landing on nothing.
    for (Engine::Transform* t = &target; t; t = t->Parent())
        if (auto* attackable = t->Owner().GetComponent<IAttackable>()) return attackable;
    return nullptr;
}
}  // namespace

void ZombiesAttackSystem::InjectFields(Engine::Injector& in) { in.Optional(_gameUI)(_sessionData); }

void ZombiesAttackSystem::Init(Engine::Ecs::Systems& systems) {
    _world = &systems.GetWorld();
    _zombieFilter = &_world->Filter<ZombieComponent>().End(FilterCapacity);
    _zombiePool = &_world->GetPool<ZombieComponent>();
    _buildingFilter = &_world->Filter<BuildingComponent>().End(FilterCapacity);
    _buildingPool = &_world->GetPool<BuildingComponent>();
    for (int e : *_buildingFilter) _building = _buildingPool->Get(e);
    UpdateSurvivorsHealthUi();
}

void ZombiesAttackSystem::UpdateSurvivorsHealthUi() {
    if (!_gameUI || !_gameUI->GameContainerUI || !_gameUI->GameContainerUI->SurvivorsHealth) return;
    _gameUI->GameContainerUI->SurvivorsHealth->SetText(Engine::ToPlainInt(_sessionData->SurvivorsHealth));
}

void ZombiesAttackSystem::SafeStopAgent(Engine::NavMeshAgent* agent) {
    if (agent && agent->Enabled() && agent->IsOnNavMesh() && !agent->IsStopped()) agent->SetIsStopped(true);
}

void ZombiesAttackSystem::SafeResumeAgent(Engine::NavMeshAgent* agent, const Engine::Vec3& destination) {
    if (!agent || !agent->Enabled()) return;
    // An agent off the mesh is first warped to a mesh point within WarpRadius. If there is none it
    // gets no destination, and Run tries again next frame while the target is out of range.
    if (!agent->IsOnNavMesh()) {
        Engine::NavMeshHit onMesh;
        if (!Engine::NavMesh::SamplePosition(agent->GetTransform().Position(), onMesh, WarpRadius,
                                             Engine::NavMesh::AllAreas))
            return;
        agent->Warp(onMesh.Position);
    }
    if (agent->IsStopped()) agent->SetIsStopped(false);
    agent->SetDestination(destination);
}

bool ZombiesAttackSystem::IsSurvivorsTarget(const Engine::Transform* target) const {
    const Engine::Transform* survivors = _sessionData->SurvivorsTransform.Get();
    if (!survivors || !target) return false;
    return target == survivors || target->IsChildOf(survivors);
}

void ZombiesAttackSystem::Run(Engine::Ecs::Systems&) {
    if (_sessionData->Phase != GamePhase::Combat) return;
    const float dt = Engine::Time::DeltaTime();
    for (int e : *_zombieFilter) {
        ZombieComponent& z = _zombiePool->Get(e);
        ZombieBehaviour* zombie = z.ZombieBehaviour().Get();
        // This comes before the state check, so dead zombies are cleared in any state, not only
        // while chasing.
        if (!zombie || !zombie->IsAlive()) {
            _world->DelEntity(e);
            continue;
        }
        if (z.State != ZombieState::Chase) continue;

        Engine::NavMeshAgent* agent = zombie->FindAgent();
        // The cooldown also runs down while walking, so a zombie that reaches its target late can
        // strike at once.
        if (z.AttackCooldown > 0.0f) z.AttackCooldown -= dt;

        Engine::Transform* target = z.CurrentTarget.Get();
        if (!target) {
            SafeStopAgent(agent);
            continue;
        }
        const Engine::Vec3 own = zombie->GetTransform().Position();
        // Range is measured on the ground plane: a target 1 unit away and 3 units up counts as 1
        // unit away.
        const Engine::Vec3 toTarget = M::Flat(target->Position() - own);
        if (M::Length(toTarget) > z.AttackRange()) {
            SafeResumeAgent(agent, target->Position());
            continue;
        }
        // Standing almost exactly on the target leaves no direction to turn to, so the facing is
        // kept.
        if (M::SqrLength(toTarget) > 1e-6f) zombie->RotateTowardsXZ(toTarget, _faceBeforeHitTurnSpeed);
        SafeStopAgent(agent);
        const bool survivors = IsSurvivorsTarget(target);
        // Turning and stopping happen before this check, so a zombie keeps facing its target
        // between blows.
        if (z.AttackCooldown > 0.0f) continue;

        zombie->PlayAnimation(ZombieAnimationState::Attack);
        bool selfDestruct = false;
        IAttackable* attackable = FindAttackable(*target);
        if (attackable && attackable->IsAlive()) {
            attackable->ApplyDamage(z.AttackDamage, M::Forward());
            if (survivors) {
                UpdateSurvivorsHealthUi();
                selfDestruct = true;
            } else {
                selfDestruct = z.DieAfterAttack;
            }
        } else {
            // With nothing alive to hit, a zombie at the survivors still dies, so it does not stay
            // there striking at nothing.
            selfDestruct = survivors || z.DieAfterAttack;
        }
        if (!selfDestruct) {
            // A rate of 2 gives 0.5 s between blows. The floor of 0.01 prevents division by zero
            // and limits the wait to 100 s.
            z.AttackCooldown = 1.0f / std::max(z.AttackRate, 0.01f);
            continue;
        }
        Engine::SceneObject& object = zombie->Owner();
        // Damage equal to its remaining health sends the zombie through its ordinary damage path
        // before removal. The entity goes next, then the object, whose reference was taken while
        // the behaviour was still in place.
        zombie->ApplyDamage(zombie->CurrentHealth(), M::Forward());
        _world->DelEntity(e);
        Engine::Destroy(&object);
    }
}
