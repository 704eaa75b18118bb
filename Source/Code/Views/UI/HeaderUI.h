#pragma once
#include "Code/Views/UI/BattleContentHeaderUI.h"
#include "Code/Views/UI/HeaderContentUI.h"
#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Event.h"
#include "Engine/Core/Object.h"
#include "Engine/Di/IInjectable.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Text.h"

class GameEvents;
class SavedData;
class SettingsWindow;
class SoundControl;

// The header bar: shows one content panel at a time (the menu's, or the battle
// panel from the build phase on), the permanent coin total and the level label.
class HeaderUI : public Engine::Behaviour, public Engine::IInjectable {
    ENGINE_COMPONENT(HeaderUI)
public:
    void Describe(Engine::Fields& f) override;
    void InjectFields(Engine::Injector& in) override;

    // Hides the panel shown now and shows `content` (the same panel is shown again).
    void SwitchContent(HeaderContentUI* content);
    // The coin label shows `coins` as a plain integer; nothing without the label.
    void RefreshCoins(int coins);
    // Opens the settings screen.
    void OpenSettings();

    HeaderContentUI* CurrentContent() const { return _currentContent.Get(); }

    Engine::Ref<HeaderContentUI> MenuContent;
    Engine::Ref<BattleContentHeaderUI> GameContent;
    Engine::Ref<::SettingsWindow> SettingsWindow;
    // "Level {0}", written once by level set-up.
    Engine::Ref<Engine::Text> Level;

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    Engine::Ref<Engine::Text> _coins;
    Engine::Ref<Engine::Button> _settingsButton;
    Engine::Ref<HeaderContentUI> _currentContent;
    GameEvents* _events = nullptr;
    SavedData* _savedData = nullptr;
    SoundControl* _soundControl = nullptr;
    Engine::EventHandle _coinsHandler;
    Engine::EventHandle _settingsHandler;
};
