/*
 * Declares a system that owns no entities or pools itself: its pointers refer to the ECS world's
 * pools and filters, are null until Init fills them, and are used by Run from then on. The session
 * is injected separately and supplies only the number of waves.
 */
#pragma once
#include "Engine/Ecs/IEcsInitSystem.h"
#include "Engine/Ecs/IEcsRunSystem.h"

class SessionData;
struct GamePhaseComponent;
struct StartCombatRequestTagComponent;
struct WaveCompletedEventTagComponent;
struct StartGameFromMenuRequestTagComponent;
struct ReturnToMenuRequestTagComponent;
namespace Engine {
class Injector;
namespace Ecs {
class World;
class Filter;
template <class T>
class Pool;
}  // namespace Ecs
}  // namespace Engine

// Keeps a phase entity in step with request tags. Nothing adds the tags and
// nothing reads the phase entity; play goes through the session's phase.
class PhaseControllerSystem : public Engine::Ecs::IEcsInitSystem, public Engine::Ecs::IEcsRunSystem {
public:
    void InjectFields(Engine::Injector& in);
    void Init(Engine::Ecs::Systems& systems) override;
    void Run(Engine::Ecs::Systems& systems) override;

private:
    // Returns the session's wave count, or the fallback when there is no session; Run passes the
    // current total as fallback where that value should be kept.
    int SessionTotalWaves(int fallback) const;
    // The body is in the .cpp, so the template can only be instantiated from there.
    template <class Tag>
    void Drain(Engine::Ecs::Filter& filter, Engine::Ecs::Pool<Tag>& pool);

    SessionData* _session = nullptr;
    Engine::Ecs::World* _world = nullptr;
    Engine::Ecs::Pool<GamePhaseComponent>* _phasePool = nullptr;
    Engine::Ecs::Pool<StartCombatRequestTagComponent>* _startCombatPool = nullptr;
    Engine::Ecs::Pool<WaveCompletedEventTagComponent>* _waveCompletedPool = nullptr;
    Engine::Ecs::Pool<StartGameFromMenuRequestTagComponent>* _startGamePool = nullptr;
    Engine::Ecs::Pool<ReturnToMenuRequestTagComponent>* _returnToMenuPool = nullptr;
    Engine::Ecs::Filter* _phaseFilter = nullptr;
    Engine::Ecs::Filter* _startCombatFilter = nullptr;
    Engine::Ecs::Filter* _waveCompletedFilter = nullptr;
    Engine::Ecs::Filter* _startGameFilter = nullptr;
    Engine::Ecs::Filter* _returnToMenuFilter = nullptr;
};
