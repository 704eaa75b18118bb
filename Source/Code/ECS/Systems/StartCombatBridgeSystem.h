#pragma once
#include "Engine/Core/Event.h"
#include "Engine/Ecs/IEcsDestroySystem.h"
#include "Engine/Ecs/IEcsInitSystem.h"

#include "Code/Enums/GamePhase.h"

class GameEvents;
class SessionData;
namespace Engine {
class Injector;
}

// Records every requested phase in the session, after the phase view has seen it.
// A GameOver always sticks; nothing but a new scene leaves it.
class StartCombatBridgeSystem : public Engine::Ecs::IEcsInitSystem, public Engine::Ecs::IEcsDestroySystem {
public:
    void InjectFields(Engine::Injector& in);
    void Init(Engine::Ecs::Systems& systems) override;
    void Destroy(Engine::Ecs::Systems& systems) override;
    void OnPhaseRequested(GamePhase next);

private:
    GameEvents* _events = nullptr;
    SessionData* _session = nullptr;
    Engine::EventHandle _handler;
};
