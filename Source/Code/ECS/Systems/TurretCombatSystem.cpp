/*
 * Each combat frame gathers the zombies that can be shot once, then walks the turrets through a
 * chain of checks: power, target, aim, rate, cooldown, shot. A turret that fails one check is done
 * for that frame, so the order decides what it still does; it turns before its cooldown is looked
 * at, for example. The gathered list is shared by all turrets of the run and guarded by a flag,
 * while next-shot times outlive the run in a table indexed by entity id.
 */
#include "Code/ECS/Systems/TurretCombatSystem.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "Code/Configs/TurretUpgradesConfig.h"
#include "Code/Data/SavedData.h"
#include "Code/Data/SessionData.h"
#include "Code/ECS/Components/Puzzle/EnergyAvailableComponent.h"
#include "Code/ECS/Components/Puzzle/EnergyConsumerComponent.h"
#include "Code/ECS/Components/Puzzle/EnergyWaveRuntime.h"
#include "Code/ECS/Components/Puzzle/PlaceableObjectComponent.h"
#include "Code/ECS/Components/TurretComponent.h"
#include "Code/ECS/Components/ZombieComponent.h"
#include "Code/ECS/Systems/TurretRateRule.h"
#include "Code/Interfaces/Combat/IAttackable.h"
#include "Code/Views/Turrets/TurretShooterBase.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Core/Time.h"
#include "Engine/Di/Injector.h"
#include "Engine/Ecs/Systems.h"
#include "Engine/Ecs/World.h"

namespace {
constexpr int FilterCapacity = 512;  // a size hint; filters grow as needed
}

void TurretCombatSystem::InjectFields(Engine::Injector& in) {
    in(_session);
    // Both may be missing: without upgrades the fallback damage applies, and without a save the
    // turret counts as level 0.
    in.Optional(_saved).Optional(_upgrades);
}

void TurretCombatSystem::Init(Engine::Ecs::Systems& systems) {
    _world = &systems.GetWorld();
    _turretF = &_world->Filter<TurretComponent>().Inc<PlaceableObjectComponent>().End(FilterCapacity);
    _zombieF = &_world->Filter<ZombieComponent>().End(FilterCapacity);
    _turretP = &_world->GetPool<TurretComponent>();
    _placeableP = &_world->GetPool<PlaceableObjectComponent>();
    _consumerP = &_world->GetPool<EnergyConsumerComponent>();
    _availableP = &_world->GetPool<EnergyAvailableComponent>();
    _zombieP = &_world->GetPool<ZombieComponent>();
    _rtP = &_world->GetPool<EnergyWaveRuntime>();
    // The pulse router made its runtime in its own init, earlier in this group.
    _rtEnt = _world->Filter<EnergyWaveRuntime>().End(FilterCapacity).GetFirst();
}

void TurretCombatSystem::Run(Engine::Ecs::Systems&) {
    if (_session->Phase != GamePhase::Combat) return;

    const EnergyWaveRuntime* runtime = _rtEnt != -1 && _rtP->Has(_rtEnt) ? &_rtP->Get(_rtEnt) : nullptr;
    const TurretRateRule::EnergyFactors energy = TurretRateRule::FromRuntime(runtime);
    const double now = Engine::Time::TimeSinceStart();
    CollectRoofZombies();
    // Every turret of this run searches the zombies collected above.
    struct RunScope {
        // The destructor clears the flag however the run ends, exceptions included. Were it left
        // set, later searches from outside a run would read an outdated list.
        bool& Flag;
        explicit RunScope(bool& flag) : Flag(flag) { Flag = true; }
        ~RunScope() { Flag = false; }
    } scope(_collectedForRun);

    for (int entity : *_turretF) {
        TurretShooterBase* shooter = _turretP->Get(entity).Shooter.Get();
        if (!shooter) continue;

        const EnergyConsumerComponent* consumer = _consumerP->Has(entity) ? &_consumerP->Get(entity) : nullptr;
        const EnergyAvailableComponent* available = _availableP->Has(entity) ? &_availableP->Get(entity) : nullptr;
        if (!TurretRateRule::IsPowered(consumer, available)) continue;  // an unpowered turret does not even turn

        Engine::Transform* root = &shooter->Root();
        const Engine::Vec3 origin = root->Position();
        IAttackable* atk = nullptr;
        Engine::Transform* target = FindNearestRoofZombie(origin, shooter->Range(), atk);
        // With no target in range the turret keeps its last rotation.
        if (!target) continue;
        const Engine::Vec3 targetPos = target->Position();

        AimHorizontally(root, targetPos, shooter->TurnSpeed());
        // Tested after this frame's turn, so a turret that comes within tolerance now can fire in
        // the same frame.
        if (!IsAimedHorizontally(root, targetPos, AimToleranceDeg)) continue;

        const float rate = TurretRateRule::Rate(energy, shooter->FireRate(), consumer);
        // Keeps the division for the cooldown below away from zero; at this limit the wait would
        // already be 10,000 seconds.
        if (rate <= 0.0001f) continue;

        const int gen = _world->GetEntityGen(entity);
        const auto slot = static_cast<std::size_t>(entity);
        // A stored time counts only if the same generation of the entity wrote it. Since the turn
        // came earlier, a turret keeps following its target while it waits.
        if (slot < _nextShotAt.size() && _nextShotAt[slot].Gen == gen && now < _nextShotAt[slot].At) continue;

        const float damage = ResolveUpgradedDamage(_placeableP->Get(entity).ObjectType, 1.0f);
        // A shot that left no bullet starts no cooldown: the turret tries again next frame.
        if (!shooter->TryShoot(target, damage)) continue;
        // The table grows to the highest turret id that has fired; the slots filled in between
        // have generation 0, which reads as no shot yet.
        if (slot >= _nextShotAt.size()) _nextShotAt.resize(slot + 1);
        // The wait runs from this frame, not from the moment the shot fell due, so late frames are
        // not made up for. A rate of 2.5 at time 10.0 stores 10.4, and the first frame at or after
        // that may fire.
        _nextShotAt[slot] = {gen, now + 1.0 / static_cast<double>(rate)};
    }
}

bool TurretCombatSystem::TryGetNextShotAt(int entity, double& at) const {
    if (!_world || entity < 0 || static_cast<std::size_t>(entity) >= _nextShotAt.size()) return false;
    const ShotTime& entry = _nextShotAt[static_cast<std::size_t>(entity)];
    // Rejects slots that were only created by growth, dead entities, and times left by an earlier
    // owner of a recycled id. On false, `at` is left as it was.
    if (entry.Gen == 0 || !_world->IsAlive(entity) || entry.Gen != _world->GetEntityGen(entity)) return false;
    at = entry.At;
    return true;
}

void TurretCombatSystem::CollectRoofZombies() {
    // What makes a zombie a target cannot change while the turrets take their
    // turns (shots only spawn bullets), so it is found once per run rather than
    // once per turret and zombie.
    _roofZombies.clear();
    for (int entity : *_zombieF) {
        const ZombieComponent& zombie = _zombieP->Get(entity);
        if (zombie.State != ZombieState::Chase) continue;  // approaching and climbing zombies are no targets
        auto* behaviour = dynamic_cast<Engine::Component*>(zombie.ZombieBehaviour().RawObject());
        if (!behaviour) continue;
        // The attackable may sit on a parent of the behaviour's object, so the search goes
        // upwards.
        auto* attackable = behaviour->Owner().GetComponentInParent<IAttackable>();
        if (!attackable || !attackable->IsAlive()) continue;
        Engine::Transform& t = behaviour->GetTransform();
        // The position is copied for the distance tests, but the transform and attackable are
        // plain pointers without ownership. They are meant for the run that collected them, and
        // the next collection replaces them.
        _roofZombies.push_back({t.Position(), &t, attackable});
    }
}

Engine::Transform* TurretCombatSystem::FindNearestRoofZombie(const Engine::Vec3& origin, float range,
                                                             IAttackable*& atk) {
    if (!_collectedForRun) CollectRoofZombies();  // a call from outside a run looks at the zombies as they are now
    atk = nullptr;
    // Squared distances spare a root per zombie, and the limit shrinks with each hit. With range 5
    // the limit starts at 25: squared distances of 30, 16 and 16 skip the first, take the second
    // and end on the third.
    float best = range * range;
    Engine::Transform* result = nullptr;
    for (const RoofZombie& z : _roofZombies) {
        const float d2 = Engine::Math::SqrLength(z.Position - origin);
        if (d2 > best) continue;  // equal distances pass: the later zombie wins
        result = z.Transform;
        atk = z.Attackable;
        best = d2;
    }
    return result;
}

void TurretCombatSystem::AimHorizontally(Engine::Transform* root, const Engine::Vec3& targetWorldPos,
                                         float turnSpeedDegPerSec) {
    if (!root) return;
    const Engine::Vec3 direction = Engine::Math::Flat(targetWorldPos - root->Position());
    // A target straight above or below gives no horizontal direction, and normalizing a near-zero
    // vector would yield a useless rotation.
    if (Engine::Math::SqrLength(direction) < Engine::Math::SqrEpsilon) return;
    const Engine::Quat goal = Engine::Math::LookRotation(Engine::Math::Normalized(direction), Engine::Math::Up());
    const Engine::Quat current = root->Rotation();
    const float step = std::max(turnSpeedDegPerSec, 0.0f) * Engine::Time::DeltaTime();
    // A quaternion and its negative are the same rotation, hence the absolute value; the cap keeps
    // rounding from pushing acos out of its domain.
    const float dot = std::min(std::fabs(glm::dot(current, goal)), 1.0f);
    // Angles below roughly 0.16 degrees count as zero and snap to the goal, which also avoids
    // dividing by zero in the slerp fraction. Otherwise a speed of 180 and a frame of 0.02 s allow
    // 3.6 degrees, so with 36 degrees to go the fraction is 0.1.
    const float angle = dot > 0.999999f ? 0.0f : 2.0f * std::acos(dot) * Engine::Math::Rad2Deg;
    // The goal is level, so the turn also takes out any tilt of the root.
    if (angle == 0.0f) root->SetRotation(goal);
    else root->SetRotation(glm::slerp(current, goal, std::min(1.0f, step / angle)));
}

bool TurretCombatSystem::IsAimedHorizontally(const Engine::Transform* root, const Engine::Vec3& targetWorldPos,
                                             float toleranceDeg) {
    if (!root) return false;
    Engine::Vec3 facing = Engine::Math::Flat(root->Forward());
    // A root facing straight up or down has no horizontal heading and never counts as aimed.
    if (Engine::Math::SqrLength(facing) < Engine::Math::SqrEpsilon) return false;
    facing = Engine::Math::Normalized(facing);
    Engine::Vec3 toTarget = Engine::Math::Flat(targetWorldPos - root->Position());
    // A target straight above or below counts as aimed.
    if (Engine::Math::SqrLength(toTarget) < Engine::Math::SqrEpsilon) return true;
    toTarget = Engine::Math::Normalized(toTarget);
    const double norms = std::sqrt(static_cast<double>(Engine::Math::SqrLength(facing)) *
                                   static_cast<double>(Engine::Math::SqrLength(toTarget)));
    float angle = 0.0f;
    if (norms >= 1e-15) {
        // Rounding can push the cosine of two nearly parallel vectors just past 1, where acos
        // returns NaN and the turret would not count as aimed.
        const double c = std::clamp(static_cast<double>(Engine::Math::Dot(facing, toTarget)) / norms, -1.0, 1.0);
        angle = static_cast<float>(std::acos(c) * 57.29577951308232);
    }
    return angle <= std::max(toleranceDeg, 0.0f);
}

float TurretCombatSystem::ResolveUpgradedDamage(PlaceableObjectType type, float fallback) const {
    if (!_upgrades) return fallback;
    const TurretUpgradeData* entry = _upgrades->GetEntry(type);
    if (!entry || entry->Levels.empty()) return fallback;
    const int level = _saved ? _saved->TurretLevel(type) : 0;
    // A saved level beyond the table uses its last entry: with 3 entries, level 7 reads index 2.
    // The check for an empty table above keeps the subtraction from wrapping.
    const std::size_t index = std::min(static_cast<std::size_t>(level), entry->Levels.size() - 1);
    // DamageAdd replaces the fallback and is not added to it: with a fallback of 1, an entry of 3
    // gives 3 and an entry of 0.5 gives 1.
    return std::max(fallback, entry->Levels[index].DamageAdd);
}
