#pragma once
#include "Engine/Core/Behaviour.h"
#include "Engine/Di/IInjectable.h"
#include "Engine/Media/FeedbackPlayer.h"
#include "Engine/Media/SoundManager.h"

class SavedData;

// Makes the sound effects and the main theme follow the player's saved
// switches, and plays the interface cues. Made once from its template for the
// whole run; the switches are read each time one is applied.
class SoundControl : public Engine::Behaviour, public Engine::IInjectable {
    ENGINE_COMPONENT(SoundControl)
public:
    void Describe(Engine::Fields& f) override {
        f("_soundManager", _soundManager)("_mainThemeMusic", _mainThemeMusic)("_uiClickFeedback", _uiClickFeedback)(
            "_removePlaceableFeedback", _removePlaceableFeedback);
    }
    void InjectFields(Engine::Injector& in) override;

    // Sounds off: mutes the effects track. On: unmutes it at full volume.
    void SoundsSwitch();
    // Music on: plays the main theme. Off: stops it.
    void MusicSwitch();
    void UIClickFeedback();
    void RemovePlaceableFeedback();

protected:
    void OnCreate() override;

private:
    Engine::Ref<Engine::SoundManager> _soundManager;
    Engine::Ref<Engine::FeedbackPlayer> _mainThemeMusic;
    Engine::Ref<Engine::FeedbackPlayer> _uiClickFeedback;
    Engine::Ref<Engine::FeedbackPlayer> _removePlaceableFeedback;
    SavedData* _savedData = nullptr;
};
