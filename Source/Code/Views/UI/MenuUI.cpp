/*
 * Wires the main menu: the play button requests the build phase on the event hub, and tab clicks
 * arrive at SwitchTab, which keeps the tab looks and the equipment window in step.
 */
#include "Code/Views/UI/MenuUI.h"

#include "Code/Data/GameEvents.h"
#include "Code/Other/SoundControl.h"
#include "Engine/Di/Injector.h"

void MenuUI::Describe(Engine::Fields& f) {
    f("_playButton", _playButton)("LevelText", LevelText)("LocationName", LocationName)("LevelReward", LevelReward)(
        "LocationProgress", LocationProgress)("_gameTab", _gameTab)("_inventoryTab", _inventoryTab)(
        "_equipmentWindow", _equipmentWindow);
}

void MenuUI::InjectFields(Engine::Injector& in) {
    in.Optional(_soundControl);
    in(_gameEvents);
}

void MenuUI::OnStart() {
    if (_playButton)
        _playHandler = _playButton->OnClick.Add([this] {
            if (_soundControl) _soundControl->UIClickFeedback();
            if (_gameEvents) _gameEvents->PhaseRequested.Invoke(GamePhase::Build);
        });
    if (_gameTab) _gameTab->Init(this);
    if (_inventoryTab) _inventoryTab->Init(this);
    // Activate after both Init calls, since Init ends by showing its tab as not selected.
    if (_gameTab) _gameTab->Activate();
    _currentTab = _gameTab.Get();
    if (_equipmentWindow) _equipmentWindow->SetActive(false);
}

void MenuUI::OnDestroy() {
    if (_playButton) _playButton->OnClick.Remove(_playHandler);
}

void MenuUI::SwitchTab(MenuTab* tab) {
    if (_currentTab) _currentTab->Deactivate();
    _currentTab = tab;
    if (tab) tab->Activate();
    // The test for a null tab matters: without it, a null tab would equal a missing inventory tab
    // and open the window.
    if (_equipmentWindow) _equipmentWindow->SetActive(tab && tab == _inventoryTab.Get());
}
