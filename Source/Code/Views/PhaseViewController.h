#pragma once
#include "Code/Enums/GamePhase.h"
#include "Engine/Cameras/VirtualCamera.h"
#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Event.h"
#include "Engine/Core/Object.h"
#include "Engine/Di/IInjectable.h"

class GameEvents;
class GameUI;
class LevelsConfig;
class RewardService;
class SavedData;
class SessionData;
class VibrationManager;

// Turns each phase into what the player sees: which phase camera is on and
// which screens show; on a defeat it also pays the defeat reward and opens the
// game-over window. It must be the first handler of the phase requests, so it
// subscribes while the scene is enabled, before the ECS start-up.
class PhaseViewController : public Engine::Behaviour, public Engine::IInjectable {
    ENGINE_COMPONENT(PhaseViewController)
public:
    void Describe(Engine::Fields& f) override {
        f("_buildingVirtualCamera", _buildingVirtualCamera)("_battleVirtualCamera", _battleVirtualCamera);
    }
    void InjectFields(Engine::Injector& in) override;

    // Applies the phase, except that in GameOver only a Menu request counts.
    void OnPhaseRequested(GamePhase phase);

    Engine::VirtualCamera* BuildingCamera() const { return _buildingVirtualCamera.Get(); }
    Engine::VirtualCamera* BattleCamera() const { return _battleVirtualCamera.Get(); }

protected:
    void OnEnable() override;
    void OnStart() override;
    void OnDisable() override;

private:
    void ApplyPhase(GamePhase phase);
    void ApplyMenuPhase();
    void ApplyBuildPhase();
    void ApplyCombatPhase();
    void ApplyGameOverPhase();
    void ApplyWinPhase();
    // Steps 1 and 2 of every phase: the phase, then the cameras.
    void WritePhaseAndCameras(GamePhase phase, bool buildingCamera);
    // Menu: the header's menu panel and the menu shown; otherwise the battle panel, the menu hidden.
    void SwitchHeaderAndMenu(bool menu);
    enum class Missing : unsigned { Header, MenuPanel, GamePanel, Menu };
    // Whether the reference is set; the first time one is not, logs which.
    bool Present(const void* reference, Missing which);
    void HideBuildScreen();
    void HideGameOverWindow();
    void HideVictoryWindow();

    Engine::Ref<Engine::VirtualCamera> _buildingVirtualCamera;
    Engine::Ref<Engine::VirtualCamera> _battleVirtualCamera;
    GameUI* _gameUI = nullptr;
    GameEvents* _events = nullptr;
    SessionData* _session = nullptr;
    RewardService* _rewardService = nullptr;
    SavedData* _saved = nullptr;
    LevelsConfig* _levels = nullptr;
    VibrationManager* _vibrationManager = nullptr;
    Engine::EventHandle _handler;
    bool _subscribed = false;
    unsigned _reported = 0;  // the Missing references already logged, one bit each
};
