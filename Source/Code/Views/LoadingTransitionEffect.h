#pragma once
#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Object.h"
#include "Engine/Tasks/CancellationTokenSource.h"
#include "Engine/Tasks/Task.h"
#include "Engine/UI/UiImage.h"

// The full-screen cover between scenes. One instance lives for the whole run
// (later copies remove themselves); it starts opaque, fades in before a scene
// change and out after it, on real time. A newer fade cancels the wait of the
// one in progress, whose awaiting sequence then stops.
class LoadingTransitionEffect : public Engine::Behaviour {
    ENGINE_COMPONENT(LoadingTransitionEffect)
public:
    void Describe(Engine::Fields& f) override { f("_transitionImage", _transitionImage); }

    static LoadingTransitionEffect* Instance() { return s_instance.Get(); }

    // Covers the screen over `duration` seconds; completes when covered.
    Engine::Task CloseState(float duration);
    // Uncovers the screen over `duration` seconds, then deactivates the cover.
    Engine::Task OpenState(float duration);

    Engine::UiImage* TransitionImage() const { return _transitionImage.Get(); }

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    Engine::Task Fade(float to, float duration, bool deactivateAfter);
    void Restart();

    Engine::Ref<Engine::UiImage> _transitionImage;
    Engine::CancellationTokenSource _cts;
    static Engine::Ref<LoadingTransitionEffect> s_instance;
};
