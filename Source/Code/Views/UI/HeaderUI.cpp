/*
 * Runs the header bar: it swaps content panels, keeps the coin label current and opens the
 * settings. The settings button is wired from creation to destruction, while the coin event is
 * followed only between enable and disable. The first coin value comes from the saved data, later
 * ones from the event.
 */
#include "Code/Views/UI/HeaderUI.h"

#include "Code/Data/GameEvents.h"
#include "Code/Data/SavedData.h"
#include "Code/Other/SoundControl.h"
#include "Code/Views/UI/BattleContentHeaderUI.h"
#include "Code/Views/UI/HeaderContentUI.h"
#include "Code/Views/UI/SettingsWindow.h"
#include "Engine/Core/Format.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Di/Injector.h"

void HeaderUI::Describe(Engine::Fields& f) {
    f("MenuContent", MenuContent)("GameContent", GameContent)("SettingsWindow", SettingsWindow)("_coins", _coins)(
        "Level", Level)("_settingsButton", _settingsButton);
}

void HeaderUI::InjectFields(Engine::Injector& in) { in(_events)(_savedData)(_soundControl); }

void HeaderUI::OnCreate() {
    if (MenuContent) MenuContent->Owner().SetActive(true);
    if (GameContent) GameContent->Owner().SetActive(false);
    // Matches the panel just activated, so the first SwitchContent call hides the right one.
    _currentContent = MenuContent.Get();
    if (SettingsWindow) SettingsWindow->Init();
    if (_settingsButton)
        _settingsHandler = _settingsButton->OnClick.Add([this] {
            if (_soundControl) _soundControl->UIClickFeedback();
            OpenSettings();
        });
    if (_savedData) RefreshCoins(_savedData->Coins);
}

void HeaderUI::OnDestroy() {
    if (_settingsButton) _settingsButton->OnClick.Remove(_settingsHandler);
    _settingsHandler = {};
}

void HeaderUI::OpenSettings() {
    if (SettingsWindow) SettingsWindow->Owner().SetActive(true);
}

void HeaderUI::OnEnable() {
    // The handle is kept because OnDisable needs it to remove this same handler.
    if (_events) _coinsHandler = _events->CoinsChanged.Add([this](int coins) { RefreshCoins(coins); });
}

void HeaderUI::OnDisable() {
    if (_events) _events->CoinsChanged.Remove(_coinsHandler);
    _coinsHandler = {};
}

void HeaderUI::SwitchContent(HeaderContentUI* content) {
    // Hide before show: in the other order, passing the current panel would leave it hidden.
    if (_currentContent) _currentContent->Owner().SetActive(false);
    if (content) content->Owner().SetActive(true);
    _currentContent = content;
}

void HeaderUI::RefreshCoins(int coins) {
    if (_coins) _coins->SetText(Engine::ToPlainInt(coins));
}
