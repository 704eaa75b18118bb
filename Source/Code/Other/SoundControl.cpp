/*
 * Applies the saved sound and music switches to the players and forwards the interface cues. The
 * profile has to be injected before OnCreate, since both switches do nothing without it.
 */
#include "Code/Other/SoundControl.h"

#include "Code/Data/SavedData.h"
#include "Engine/Di/Injector.h"

void SoundControl::InjectFields(Engine::Injector& in) { in(_savedData); }

void SoundControl::OnCreate() {
    // The saved switches hold from launch: effects first, then the theme.
    SoundsSwitch();
    MusicSwitch();
}

void SoundControl::SoundsSwitch() {
    if (!_savedData || !_soundManager) return;
    if (!_savedData->IsSounds) {
        _soundManager->SetMuted(true);
        return;
    }
    // Unmuting alone would keep whatever volume was set before, so full volume is set as well.
    _soundManager->SetMuted(false);
    _soundManager->SetVolume(1.0f);
}

void SoundControl::MusicSwitch() {
    if (!_savedData || !_mainThemeMusic) return;
    if (_savedData->IsMusic)
        _mainThemeMusic->Play();
    else
        _mainThemeMusic->Stop();
}

void SoundControl::UIClickFeedback() {
    if (_uiClickFeedback) _uiClickFeedback->Play();
}

void SoundControl::RemovePlaceableFeedback() {
    if (_removePlaceableFeedback) _removePlaceableFeedback->Play();
}
