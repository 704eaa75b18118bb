#pragma once
#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Event.h"
#include "Engine/Core/Fields.h"
#include "Engine/Core/Object.h"
#include "Engine/Di/IInjectable.h"
#include "Engine/Render/Sprite.h"
#include "Engine/UI/Button.h"

class LinksConfig;
class SavedData;
class SavingExtension;
class SoundControl;

// The settings screen: three saved switches (vibration, music, sound effects),
// each saved at once, and the privacy-policy link. The header sets it up when
// the header is created and opens it; it closes itself.
class SettingsWindow : public Engine::Behaviour, public Engine::IInjectable {
    ENGINE_COMPONENT(SettingsWindow)
public:
    void Describe(Engine::Fields& f) override;
    void InjectFields(Engine::Injector& in) override;

    // One-time set-up; later calls do nothing. Ends with the window closed.
    void Init();
    void CloseWindow();
    void OpenLink(const std::string& url);
    void VibrationSwitch();
    void MusicSwitch();
    void SoundsSwitch();

    bool IsInit() const { return _isInit; }

protected:
    void OnEnable() override;
    void OnDestroy() override;

private:
    void Click();
    void ShowState(Engine::Button* button, bool on);
    // Opens the configured privacy-policy address; without one, logs why and opens nothing.
    void OpenPrivacyPolicy();

    Engine::Ref<Engine::Button> _closeButton;
    Engine::Ref<Engine::Button> _closeBackground;
    Engine::Ref<Engine::Button> _privacyPolicyButton;
    Engine::Ref<Engine::Button> _vibrationButton;
    Engine::Ref<Engine::Button> _musicButton;
    Engine::Ref<Engine::Button> _soundsButton;
    Engine::AssetRef<Engine::Sprite> _activeSprite;
    Engine::AssetRef<Engine::Sprite> _inactiveSprite;
    LinksConfig* _linksConfig = nullptr;
    SavedData* _savedData = nullptr;
    SavingExtension* _savingExtension = nullptr;
    SoundControl* _soundControl = nullptr;
    bool _isInit = false;
    Engine::EventHandle _handlers[6];
};
