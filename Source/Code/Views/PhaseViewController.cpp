/*
 * Applies a game phase to the session, the two phase cameras and the screens. Phases arrive
 * through the PhaseRequested event or are read from the session on enable and start, and
 * ApplyPhase sends each to its own method. Each of those methods first calls WritePhaseAndCameras
 * and returns if there is no GameUI; only then does it touch the screens. The small Hide helpers
 * rely on that check and use _gameUI untested.
 */
#include "Code/Views/PhaseViewController.h"

#include <algorithm>
#include <vector>

#include "Code/Configs/LevelsConfig.h"
#include "Code/Data/GameEvents.h"
#include "Code/Data/SavedData.h"
#include "Code/Data/SessionData.h"
#include "Code/Other/RewardService.h"
#include "Code/Other/VibrationManager.h"
#include "Code/Views/UI/BuildingPhaseUI.h"
#include "Code/Views/UI/GameContainerUI.h"
#include "Code/Views/UI/GameUI.h"
#include "Code/Views/UI/HeaderUI.h"
#include "Code/Views/UI/MenuUI.h"
#include "Code/Views/UI/ResultsWindow.h"
#include "Engine/Core/Fields.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Di/Injector.h"

void PhaseViewController::InjectFields(Engine::Injector& in) {
    in.Optional(_gameUI);
    in(_events)(_session);
    in.Optional(_rewardService);
    in(_saved);
    in.Optional(_levels);
    in.Optional(_vibrationManager);
}

void PhaseViewController::OnEnable() {
    if (_events) {
        _handler = _events->PhaseRequested.Add([this](GamePhase phase) { OnPhaseRequested(phase); });
        _subscribed = true;
    }
    if (!_session) return;
    Engine::Log::Info(Engine::EnumName(_session->Phase));
    // The event reports only later requests, so the phase already in force is applied here.
    ApplyPhase(_session->Phase);
}

void PhaseViewController::OnStart() {
    // Reads the phase afresh, so a request handled since OnEnable is kept and not undone.
    if (_session) ApplyPhase(_session->Phase);
}

void PhaseViewController::OnDisable() {
    if (_subscribed && _events) _events->PhaseRequested.Remove(_handler);
    _subscribed = false;
}

void PhaseViewController::OnPhaseRequested(GamePhase phase) {
    // The session still holds the old phase here. After a defeat a repeated GameOver request is
    // dropped too, so it cannot pay the defeat reward again.
    if (phase == GamePhase::Menu || _session->Phase != GamePhase::GameOver) ApplyPhase(phase);
}

void PhaseViewController::ApplyPhase(GamePhase phase) {
    switch (phase) {
        case GamePhase::Menu: ApplyMenuPhase(); break;
        case GamePhase::Combat: ApplyCombatPhase(); break;
        case GamePhase::GameOver: ApplyGameOverPhase(); break;
        case GamePhase::Win: ApplyWinPhase(); break;
        default: ApplyBuildPhase(); break;  // Build, and any value outside the named ones
    }
}

void PhaseViewController::WritePhaseAndCameras(GamePhase phase, bool buildingCamera) {
    // Written before any screen is switched, so code called from the screens already reads the new
    // phase.
    _session->Phase = phase;
    // The cameras get opposite values, so when both are set exactly one is enabled.
    if (_buildingVirtualCamera) _buildingVirtualCamera->SetEnabled(buildingCamera);
    if (_battleVirtualCamera) _battleVirtualCamera->SetEnabled(!buildingCamera);
}

void PhaseViewController::HideBuildScreen() {
    if (_gameUI->BuildingPhaseUI) _gameUI->BuildingPhaseUI->Hide();
}

void PhaseViewController::HideGameOverWindow() {
    if (_gameUI->GameOverWindow) _gameUI->GameOverWindow->Hide();
}

void PhaseViewController::HideVictoryWindow() {
    if (_gameUI->VictoryWindow) _gameUI->VictoryWindow->Hide();
}

bool PhaseViewController::Present(const void* reference, Missing which) {
    if (reference) return true;
    // Each Missing value owns one bit: MenuPanel is 1, so its bit is 2. The first miss turns
    // _reported from 0 to 2, and later misses of the same reference stay silent.
    const unsigned bit = 1u << static_cast<unsigned>(which);
    if ((_reported & bit) == 0) {
        _reported |= bit;
        // Indexed by Missing, so the order of these lines must match the order of the enum.
        static const char* const lines[] = {
            "[PhaseViewController] GameUI.HeaderUI is missing: the header's panel is not switched.",
            "[PhaseViewController] HeaderUI.MenuContent is missing: the header's panel is not switched.",
            "[PhaseViewController] HeaderUI.GameContent is missing: the header's panel is not switched.",
            "[PhaseViewController] GameUI.Menu is missing: the menu is not shown or hidden.",
        };
        Engine::Log::Error(lines[static_cast<unsigned>(which)]);
    }
    return false;
}

// The header and the menu are authored in the registry; one that is missing is
// reported once and its step skipped, and the other screens still follow.
void PhaseViewController::SwitchHeaderAndMenu(bool menu) {
    HeaderUI* header = _gameUI->HeaderUI.Get();
    if (Present(header, Missing::Header)) {
        HeaderContentUI* panel = menu ? header->MenuContent.Get() : header->GameContent.Get();
        if (Present(panel, menu ? Missing::MenuPanel : Missing::GamePanel)) header->SwitchContent(panel);
    }
    // Stands outside the header's branch, so the menu still switches when the header is missing.
    if (MenuUI* menuUi = _gameUI->Menu.Get(); Present(menuUi, Missing::Menu)) menuUi->Owner().SetActive(menu);
}

void PhaseViewController::ApplyMenuPhase() {
    WritePhaseAndCameras(GamePhase::Menu, false);
    if (!_gameUI) return;
    SwitchHeaderAndMenu(true);
    // The game container is switched only together with the build screen; without a build screen
    // it keeps its state.
    if (BuildingPhaseUI* build = _gameUI->BuildingPhaseUI.Get()) {
        if (_gameUI->GameContainerUI) _gameUI->GameContainerUI->Owner().SetActive(false);
        build->Owner().SetActive(false);
        build->Hide();
    }
    HideGameOverWindow();
    HideVictoryWindow();
}

void PhaseViewController::ApplyBuildPhase() {
    WritePhaseAndCameras(GamePhase::Build, true);
    if (!_gameUI) return;
    SwitchHeaderAndMenu(false);
    if (BuildingPhaseUI* build = _gameUI->BuildingPhaseUI.Get()) {
        if (_gameUI->GameContainerUI) _gameUI->GameContainerUI->Owner().SetActive(true);
        // The object is activated before Show, the reverse of the menu phase, which deactivates it
        // and then calls Hide.
        build->Owner().SetActive(true);
        build->Show();
    }
    HideGameOverWindow();
    HideVictoryWindow();
}

// Header, menu and game container are not touched, so they stay as the previous phase left them.
void PhaseViewController::ApplyCombatPhase() {
    WritePhaseAndCameras(GamePhase::Combat, false);
    if (!_gameUI) return;
    HideBuildScreen();
    HideGameOverWindow();
    HideVictoryWindow();
}

void PhaseViewController::ApplyGameOverPhase() {
    WritePhaseAndCameras(GamePhase::GameOver, false);
    if (!_gameUI) return;
    HideBuildScreen();
    HideVictoryWindow();

    // Without a config, or with a negative index from the saved choice, the reward is built for
    // location 0.
    const int location = _levels ? std::max(_levels->SavedChoice(_saved).LocationIndex, 0) : 0;
    std::vector<RewardService::RewardItem> rewards;
    // This call also applies the rewards; the window below only receives the list. Without the
    // service the list stays empty and the window still opens.
    if (_rewardService) rewards = _rewardService->BuildAndApplyRewards(false, location, false);
    if (_vibrationManager) _vibrationManager->Vibrate(HapticPreset::LightImpact);
    if (_gameUI->GameOverWindow) _gameUI->GameOverWindow->Show(rewards);
}

// Unlike a defeat, a win pays no reward and opens no window here; the victory window keeps its
// current state.
void PhaseViewController::ApplyWinPhase() {
    WritePhaseAndCameras(GamePhase::Win, false);
    if (!_gameUI) return;
    HideBuildScreen();
    HideGameOverWindow();
}
