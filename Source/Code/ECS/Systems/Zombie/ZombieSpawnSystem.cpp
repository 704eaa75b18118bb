/*
 * Runs a wave's spawning as a small state machine driven by phase requests and by Run. A combat
 * request writes the wave's totals to the session and resets the timers; Run then waits out the
 * start delay and walks the entries in order, spawning at most one zombie a frame. Each zombie is
 * placed around the building, made from its template, injected and given a first target. The
 * session's flags and counts publish the progress, while the cursor through the entries stays
 * private. Init must come first, since it finds the building, the pools and the waves.
 */
#include "Code/ECS/Systems/Zombie/ZombieSpawnSystem.h"

#include <algorithm>
#include <cmath>

#include "Code/Configs/LevelsConfig.h"
#include "Code/Data/GameEvents.h"
#include "Code/Data/SavedData.h"
#include "Code/Data/SessionData.h"
#include "Code/ECS/Components/ZombieComponent.h"
#include "Code/Views/UI/GameUI.h"
#include "Code/Views/ZombieBehaviour.h"
#include "Engine/Content/AssetDatabase.h"
#include "Engine/Content/TemplateLibrary.h"
#include "Engine/Convert/EntityConverter.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Random.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Core/Time.h"
#include "Engine/Di/DiContainer.h"
#include "Engine/Di/Injector.h"
#include "Engine/Ecs/Filter.h"
#include "Engine/Ecs/Systems.h"
#include "Engine/Ecs/World.h"
#include "Engine/Navigation/NavMeshAgent.h"
#include "Engine/Physics/KinematicBody.h"

namespace M = Engine::Math;

namespace {
constexpr int FilterCapacity = 512;
constexpr float FootprintMargin = 0.3f;
}

void ZombieSpawnSystem::InjectFields(Engine::Injector& in) {
    in(_levelsConfig)(_savedData).Optional(_gameUI)(_session)(_events)(_container);
}

void ZombieSpawnSystem::Init(Engine::Ecs::Systems& systems) {
    _world = &systems.GetWorld();
    // The library is optional: without it no entry finds a template, and the wave runs through its
    // entries spawning nothing.
    _templates = _container ? _container->TryResolve<Engine::TemplateLibrary>() : nullptr;
    _buildingFilter = &_world->Filter<BuildingComponent>().End(FilterCapacity);
    _buildingPool = &_world->GetPool<BuildingComponent>();
    // The component is copied once, so later changes to the one in the pool are not seen here.
    // With several buildings the last one visited is kept; with none, the default component stays.
    for (int e : *_buildingFilter) _building = _buildingPool->Get(e);
    _zombieFilter = &_world->Filter<ZombieComponent>().End(FilterCapacity);
    _zombiePool = &_world->GetPool<ZombieComponent>();

    _waves = ResolveCurrentLevelWaves();

    _session->WaveActive = false;
    _session->SpawningFinished = false;
    _session->ZombiesTotalInWave = 0;
    _session->ZombiesSpawnedInWave = 0;
    _session->ZombiesRemainingInWave = 0;
    _isSpawningActive = false;
    _entryIndex = 0;
    _spawnedOfEntry = 0;
    _prepTimer = 0.0f;
    _spawnTimer = 0.0f;
    _spawnedInWave = 0;

    // Subscribing comes last, so a combat request cannot arrive before the waves and counters are
    // set up.
    _phaseHandler = _events->PhaseRequested.Add([this](GamePhase phase) { OnPhaseRequested(phase); });
}

void ZombieSpawnSystem::Destroy(Engine::Ecs::Systems&) {
    if (_events) _events->PhaseRequested.Remove(_phaseHandler);
    _phaseHandler = {};
}

const std::vector<std::optional<WaveData>>* ZombieSpawnSystem::ResolveCurrentLevelWaves() const {
    const LevelData* level = _levelsConfig ? _levelsConfig->SavedChoice(_savedData).Level : nullptr;
    return level ? &level->Waves() : nullptr;
}

void ZombieSpawnSystem::OnPhaseRequested(GamePhase phase) {
    if (phase == GamePhase::Combat) {
        StartCombat();
        return;
    }
    // SpawningFinished is left as it was, so a wave interrupted halfway is not reported as fully
    // spawned.
    _isSpawningActive = false;
    _session->WaveActive = false;
}

void ZombieSpawnSystem::StartCombat() {
    if (!_waves || _waves->empty()) {
        Engine::Log::Warning("[ZombieSpawnSystem] StartCombat: No waves configured for this level.");
        _session->WaveActive = false;
        _session->SpawningFinished = true;
        return;
    }
    const int index = _session->CurrentWaveIndex;
    // With three waves the valid indices are 0 to 2; index 3 means that the last wave has been
    // passed.
    if (index < 0 || index >= static_cast<int>(_waves->size())) {
        Engine::Log::Info("[ZombieSpawnSystem] StartCombat: No more waves.");
        _session->WaveActive = false;
        _session->SpawningFinished = true;
        return;
    }
    const WaveData* wave = CurrentWave();
    const int total = wave ? wave->TotalCount() : 0;
    _session->WaveActive = true;
    _session->SpawningFinished = false;
    _session->ZombiesTotalInWave = total;
    _session->ZombiesSpawnedInWave = 0;
    // Starts at the full total, before anything has spawned, so zombies still to come count as
    // remaining. This class does not lower it afterwards.
    _session->ZombiesRemainingInWave = total;
    _isSpawningActive = true;
    // A zero timer lets the first zombie appear as soon as the start delay is over, without
    // waiting for a spawn interval.
    _spawnTimer = 0.0f;
    _entryIndex = 0;
    _spawnedOfEntry = 0;
    _spawnedInWave = 0;
    _prepTimer = wave && wave->StartDelay() > 0.0f ? wave->StartDelay() : 0.0f;
}

// A missing wave record spawns nothing: its spawning is over at once.
const WaveData* ZombieSpawnSystem::CurrentWave() const {
    if (!_waves) return nullptr;
    const int index = _session->CurrentWaveIndex;
    if (index < 0 || index >= static_cast<int>(_waves->size())) return nullptr;
    const auto& wave = (*_waves)[static_cast<std::size_t>(index)];
    return wave ? &*wave : nullptr;
}

void ZombieSpawnSystem::Run(Engine::Ecs::Systems&) {
    // WaveActive sits in the shared session and the other flag is private; clearing either one
    // halts spawning.
    if (!_waves || _waves->empty() || !_session->WaveActive || !_isSpawningActive) return;
    const int index = _session->CurrentWaveIndex;
    if (index < 0 || index >= static_cast<int>(_waves->size())) {
        _isSpawningActive = false;
        _session->WaveActive = false;
        _session->SpawningFinished = true;
        return;
    }
    const float dt = Engine::Time::DeltaTime();
    // The frame that uses up the delay also returns. With a delay of 0.05 s and frames of 0.02 s,
    // three frames wait and the fourth spawns.
    if (_prepTimer > 0.0f) {
        _prepTimer -= dt;
        return;
    }
    const WaveData* wave = CurrentWave();
    if (!wave || _spawnedInWave >= wave->TotalCount()) {
        Finish();
        return;
    }
    // The timer is set afresh after a spawn and the overshoot is dropped, so gaps round up to
    // whole frames: 0.05 s at 0.02 s a frame gives a zombie every third frame. A gap of zero gives
    // one a frame.
    _spawnTimer -= dt;
    if (_spawnTimer > 0.0f) return;

    const auto& entries = wave->Entries();
    // Missing, empty and completed entries are passed within the same frame. The entry index and
    // the count within the entry must move together, or the next entry would start partly used up.
    while (_entryIndex < static_cast<int>(entries.size())) {
        const auto& entry = entries[static_cast<std::size_t>(_entryIndex)];
        if (entry && _spawnedOfEntry < std::max(entry->Count, 0)) {
            const Engine::SceneObject* zombieTemplate = FindZombieTemplate(entry->Zombie.ZombiePrefab);
            if (!zombieTemplate) {
                // An entry that names no usable template costs one frame and spawns nothing.
                _spawnTimer = 0.0f;
                ++_entryIndex;
                _spawnedOfEntry = 0;
                return;
            }
            SpawnOne(zombieTemplate);
            // The cursor advances whatever SpawnOne managed to do, so a template that fails to
            // convert is not retried without end.
            ++_spawnedOfEntry;
            ++_spawnedInWave;
            _session->ZombiesSpawnedInWave = _spawnedInWave;
            _spawnTimer = std::max(wave->BetweenSpawns(), 0.0f);
            return;
        }
        ++_entryIndex;
        _spawnedOfEntry = 0;
    }
    // Reached when the entries run out before the spawned count meets the wave's total, as happens
    // after an entry was skipped for its template.
    Finish();
}

const Engine::SceneObject* ZombieSpawnSystem::FindZombieTemplate(const std::string& name) {
    // A name that failed once is refused from then on, which avoids reading its file and logging
    // the same error again.
    if (!_templates || name.empty() || _unusableTemplates.count(name)) return nullptr;
    // The library would report a missing file without this system's tag: a template
    // neither loaded nor made in code is looked for in its file first.
    std::string error;
    const Engine::SceneObject* found = nullptr;
    // The text read here is not used: the read only proves that the file is there, or leaves the
    // reason in error for the log. Find does the loading.
    if (std::string text;
        _templates->IsLoaded(name) || _templates->Assets().ReadText("Templates/" + name + ".json", text, error))
        found = _templates->Find(name, error);
    if (!found) {
        _unusableTemplates.insert(name);
        Engine::Log::Error("[ZombieSpawnSystem] Zombie template '" + name + "' skipped: " + error);
    }
    return found;
}

void ZombieSpawnSystem::Finish() {
    _session->SpawningFinished = true;
    _isSpawningActive = false;
}

void ZombieSpawnSystem::StopSpawning() {
    _isSpawningActive = false;
    _session->WaveActive = false;
}

// The height comes from groundY and the centre's own height is ignored. A centre x of 10 with a
// half side of 4 gives x from 6 to 14.
Engine::Vec3 ZombieSpawnSystem::SampleInSquareWorld(const Engine::Vec3& center, float halfSide, float groundY) {
    const float x = center.x + Engine::Random::Range(-halfSide, halfSide);
    const float z = center.z + Engine::Random::Range(-halfSide, halfSide);
    return {x, groundY, z};
}

// The square around the building covers the building itself; a zombie that
// appeared inside its walls would climb out through them. Such a point is moved
// straight out through the nearest face of the footprint, keeping the draw.
Engine::Vec3 ZombieSpawnSystem::OutsideFootprint(const Engine::Vec3& point) const {
    const Engine::Transform* building = _building.Transform().Get();
    const Engine::Vec3& half = _building.HalfSize();
    if (!building || half.x <= 0.0f || half.z <= 0.0f) return point;
    // Working along the building's own flattened axes keeps the test right for a building turned
    // about the vertical.
    const Engine::Vec3 right = M::Normalized(M::Flat(building->Right()));
    const Engine::Vec3 forward = M::Normalized(M::Flat(building->Forward()));
    const Engine::Vec3 offset = M::Flat(point - building->Position());
    float x = M::Dot(offset, right);
    float z = M::Dot(offset, forward);
    // These are the depths inside each pair of faces; the point is inside only if both are
    // positive. With half sizes 3 and 2, a local point (2.5, 0.5) has depths 0.5 and 1.5, so x is
    // the shorter way out and becomes 3.3 while z stays 0.5.
    const float insideX = half.x - std::abs(x);
    const float insideZ = half.z - std::abs(z);
    if (insideX <= 0.0f || insideZ <= 0.0f) return point;
    if (insideX <= insideZ) x = (x < 0.0f ? -1.0f : 1.0f) * (half.x + FootprintMargin);
    else z = (z < 0.0f ? -1.0f : 1.0f) * (half.z + FootprintMargin);
    Engine::Vec3 moved = building->Position() + right * x + forward * z;
    // The sum above carries the building's height, so the sampled ground height is put back.
    moved.y = point.y;
    return moved;
}

void ZombieSpawnSystem::SpawnOne(const Engine::SceneObject* zombieTemplate) {
    if (!zombieTemplate) return;
    Engine::Transform* buildingTransform = _building.Transform().Get();
    const Engine::Vec3 buildingPosition = buildingTransform ? buildingTransform->Position() : Engine::Vec3(0.0f);
    const Engine::Vec3 point = OutsideFootprint(
        SampleInSquareWorld(buildingPosition, std::max(_building.SpawnRadius(), 0.1f), _building.GroundY()));

    Engine::SceneObject* zombie = nullptr;
    // A template that throws during conversion costs this one zombie; the error is logged and the
    // frame goes on.
    try {
        zombie = Engine::EntityConverter::InstantiateAndConvert(*zombieTemplate, *_world);
    } catch (const std::exception& e) {
        Engine::Log::Error(std::string("[ZombieSpawnSystem] ") + e.what());
        return;
    }
    if (!zombie) return;
    // Injection runs with the new object already in the scene, so the reference is checked
    // afterwards in case the object did not survive it.
    Engine::Ref<Engine::SceneObject> alive(zombie);
    if (_container) _container->Inject(*zombie);
    if (!alive) return;
    Engine::Transform& transform = zombie->GetTransform();
    transform.SetPosition(point);

    Engine::Vec3 facing = M::Flat(buildingPosition - point);
    // A point on top of the building's centre gives no direction to normalize, so a fixed facing
    // replaces it.
    if (M::SqrLength(facing) < 1e-6f)
        facing = buildingTransform ? -buildingTransform->Forward() : Engine::Vec3(0.0f, 0.0f, -1.0f);
    transform.SetRotation(M::LookRotation(M::Normalized(facing), M::Up()));

    auto* agent = zombie->GetComponent<Engine::NavMeshAgent>();
    if (!agent) agent = zombie->AddComponent<Engine::NavMeshAgent>();
    // The agent stays disabled here, and the attack system's agent helpers ignore it until
    // something enables it.
    agent->SetEnabled(false);
    auto* body = zombie->GetComponent<Engine::KinematicBody>();
    if (!body) body = zombie->AddComponent<Engine::KinematicBody>();
    body->SetIsKinematic(true);
    body->SetUseGravity(false);
    auto* behaviour = zombie->GetComponent<ZombieBehaviour>();
    if (!behaviour) behaviour = zombie->AddComponent<ZombieBehaviour>();
    // An agent snaps its object onto a mesh in reach when it is enabled; the
    // zombie starts on the ground, where it was put.
    transform.SetPosition(point);

    // The converter returns the object and not its entity, so the entity is found through the
    // behaviour its component refers to.
    for (int e : *_zombieFilter) {
        ZombieComponent& z = _zombiePool->Get(e);
        if (z.ZombieBehaviour().Get() != behaviour) continue;
        z.State = ZombieState::Approach;
        z.HasWallLock = false;
        z.TargetY = 0.0f;
        // The survivors are the first choice of target; the building stands in when the session
        // has no transform for them.
        z.CurrentTarget = _session->SurvivorsTransform ? _session->SurvivorsTransform : _building.Transform();
        return;
    }
}
