/*
 * Connects the settings screen's buttons to the shared saved settings. Init hooks a handler to
 * each button that is set, paints the three switches from the saved flags and closes the window. A
 * press on a hooked button gives click feedback and then runs its action; a switch flips its flag,
 * repaints its button, passes music or sounds on to the sound control and then saves. OnDestroy
 * takes the handlers off again, by the same slot numbers that Init used.
 */
#include "Code/Views/UI/SettingsWindow.h"

#include "Code/Configs/LinksConfig.h"
#include "Code/Data/SavedData.h"
#include "Code/Data/SavingExtension.h"
#include "Code/Other/SoundControl.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Di/Injector.h"
#include "Engine/Platform/IUrlOpener.h"
#include "Engine/Platform/PlatformServices.h"
#include "Engine/Tween/Sequence.h"
#include "Engine/Tween/TransformTweens.h"
#include "Engine/UI/UiImage.h"

void SettingsWindow::Describe(Engine::Fields& f) {
    f("_closeButton", _closeButton)("_closeBackground", _closeBackground)("_privacyPolicyButton",
                                                                          _privacyPolicyButton)(
        "_vibrationButton", _vibrationButton)("_musicButton", _musicButton)("_soundsButton", _soundsButton)(
        "_activeSprite", _activeSprite)("_inactiveSprite", _inactiveSprite);
}

void SettingsWindow::InjectFields(Engine::Injector& in) {
    // The links and the sound control may be left unbound, so both are tested for null before use.
    in.Optional(_linksConfig);
    in(_savedData)(_savingExtension);
    in.Optional(_soundControl);
}

void SettingsWindow::Click() {
    if (_soundControl) _soundControl->UIClickFeedback();
}

void SettingsWindow::ShowState(Engine::Button* button, bool on) {
    // An unset button, or one without an image on its own object, is skipped; the flag behind it
    // still changes and is still saved.
    if (!button) return;
    if (auto* image = button->Owner().GetComponent<Engine::UiImage>()) image->SetSprite(on ? _activeSprite : _inactiveSprite);
}

void SettingsWindow::Init() {
    if (_isInit) return;
    auto add = [this](Engine::Ref<Engine::Button>& button, int slot, std::function<void()> then) {
        // An unset button leaves its slot without a subscription. The slot numbers must keep
        // matching the array in OnDestroy.
        if (button) _handlers[slot] = button->OnClick.Add(std::move(then));
    };
    add(_closeButton, 0, [this] {
        Click();
        CloseWindow();
    });
    add(_closeBackground, 1, [this] {
        Click();
        CloseWindow();
    });
    // This paints all three switches; afterwards each switch repaints only its own button. Without
    // saved data the buttons keep the sprites they already have.
    if (_savedData) {
        ShowState(_vibrationButton.Get(), _savedData->IsVibration);
        ShowState(_musicButton.Get(), _savedData->IsMusic);
        ShowState(_soundsButton.Get(), _savedData->IsSounds);
    }
    add(_vibrationButton, 2, [this] {
        Click();
        VibrationSwitch();
    });
    add(_musicButton, 3, [this] {
        Click();
        MusicSwitch();
    });
    add(_soundsButton, 4, [this] {
        Click();
        SoundsSwitch();
    });
    add(_privacyPolicyButton, 5, [this] {
        Click();
        OpenPrivacyPolicy();
    });
    CloseWindow();
    _isInit = true;
}

void SettingsWindow::OnDestroy() {
    // The order here is the slot order of Init: vibration is third here and uses slot 2 there. A
    // button moved in one place only would have another button's handle removed from it.
    Engine::Ref<Engine::Button>* buttons[] = {&_closeButton,  &_closeBackground, &_vibrationButton,
                                              &_musicButton, &_soundsButton,    &_privacyPolicyButton};
    for (int i = 0; i < 6; ++i)
        if (*buttons[i]) (*buttons[i])->OnClick.Remove(_handlers[i]);
}

void SettingsWindow::CloseWindow() { Owner().SetActive(false); }

void SettingsWindow::OpenLink(const std::string& url) {
    // The link goes to the platform's opener as it is; the opener starts no shell.
    if (auto* opener = Engine::PlatformServices::UrlOpener()) opener->Open(url);
}

void SettingsWindow::OpenPrivacyPolicy() {
    if (!_linksConfig) {
        Engine::Log::Warning("[SettingsWindow] No LinksConfig is bound: the privacy policy link is not opened.");
        return;
    }
    // An empty address is handled like a missing configuration, so the opener is not called with
    // it.
    if (_linksConfig->PrivacyPolicy().empty()) {
        Engine::Log::Warning(
            "[SettingsWindow] LinksConfig.PrivacyPolicy is empty: the privacy policy link is not opened.");
        return;
    }
    OpenLink(_linksConfig->PrivacyPolicy());
}

void SettingsWindow::VibrationSwitch() {
    // Without saved data there is no flag to flip, so the sprite, the save and the second click
    // are skipped too.
    if (!_savedData) return;
    _savedData->IsVibration = !_savedData->IsVibration;
    ShowState(_vibrationButton.Get(), _savedData->IsVibration);
    if (_savingExtension) _savingExtension->Save();
    Click();
}

void SettingsWindow::MusicSwitch() {
    if (!_savedData) return;
    _savedData->IsMusic = !_savedData->IsMusic;
    ShowState(_musicButton.Get(), _savedData->IsMusic);
    // The call carries no value, so the flag is flipped before it; the save follows last.
    if (_soundControl) _soundControl->MusicSwitch();
    if (_savingExtension) _savingExtension->Save();
    Click();
}

void SettingsWindow::SoundsSwitch() {
    if (!_savedData) return;
    _savedData->IsSounds = !_savedData->IsSounds;
    ShowState(_soundsButton.Get(), _savedData->IsSounds);
    if (_soundControl) _soundControl->SoundsSwitch();
    if (_savingExtension) _savingExtension->Save();
    Click();
}

// Every opening pops the window: up to 1.2 and back to its size.
void SettingsWindow::OnEnable() {
    Engine::Transform& t = GetTransform();
    // The second scale starts when the first ends: 1.2 is reached after 0.2 and the normal size
    // after 0.3.
    Engine::Sequence::Create()->Append(Engine::TweenScale(t, 1.2f, 0.2f)).Append(Engine::TweenScale(t, 1.0f, 0.1f));
}
