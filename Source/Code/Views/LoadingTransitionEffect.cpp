/*
 * Fades a full-screen image that outlives scene loads. CloseState and OpenState both run Fade,
 * which cancels the previous wait, starts a tween on the image's alpha and waits for the same
 * duration on real time. The shared _cts belongs to the newest fade.
 */
#include "Code/Views/LoadingTransitionEffect.h"

#include "Engine/Core/Runtime.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Tasks/TaskWait.h"
#include "Engine/Tween/TweenManager.h"
#include "Engine/Tween/ValueTweens.h"

Engine::Ref<LoadingTransitionEffect> LoadingTransitionEffect::s_instance;

void LoadingTransitionEffect::OnCreate() {
    if (s_instance && s_instance.Get() != this) {
        Engine::Destroy(&Owner());
        return;
    }
    s_instance = this;
    if (auto* runtime = Engine::Runtime::Current()) runtime->SurviveLoads(Owner());
    _cts.Reset();
    if (Engine::UiImage* image = _transitionImage.Get()) {
        Engine::KillTweensOf(image);
        Engine::Color c = image->GetColor();
        c.a = 1.0f;
        image->SetColor(c);
        image->SetRaycastTarget(true);
    }
    Owner().SetActive(true);
}

void LoadingTransitionEffect::OnDestroy() {
    // Only the registered instance clears the pointer, so destroying a later copy leaves the first
    // one reachable.
    if (s_instance.Get() == this) s_instance = nullptr;
    _cts.Cancel();
    _cts.Dispose();
}

// Cancelling ends the wait of the running fade; the reset then readies the source for the next
// token.
void LoadingTransitionEffect::Restart() {
    _cts.Cancel();
    _cts.Reset();
}

Engine::Task LoadingTransitionEffect::CloseState(float duration) { return Fade(1.0f, duration, false); }

Engine::Task LoadingTransitionEffect::OpenState(float duration) { return Fade(0.0f, duration, true); }

Engine::Task LoadingTransitionEffect::Fade(float to, float duration, bool deactivateAfter) {
    Restart();
    const Engine::CancellationToken token = _cts.Token();
    Owner().SetActive(true);
    Engine::Ref<Engine::UiImage> image = _transitionImage.Get();
    if (Engine::UiImage* img = image.Get()) {
        // Input is blocked from the first frame of either fade, not only once the screen is
        // covered.
        img->SetRaycastTarget(true);
        // An older tween would otherwise keep writing alpha against the new one.
        Engine::KillTweensOf(img);
        Engine::TweenFloat(
            img, [img] { return img->GetColor().a; },
            [img](float a) {
                Engine::Color c = img->GetColor();
                c.a = a;
                img->SetColor(c);
            },
            to, duration)
            ->SetRealTime();
    }
    Engine::Ref<LoadingTransitionEffect> self = this;
    // The tween itself is not awaited; a delay of equal length stands for its end, so 0.5 becomes
    // 500 ms.
    co_await Engine::Delay(static_cast<int>(duration * 1000.0f), Engine::TimeKind::Real, token);
    // The object may have been destroyed during the wait, so the reference is tested before any
    // member is used.
    if (!self || !deactivateAfter) co_return;
    if (image) image->SetRaycastTarget(false);
    Owner().SetActive(false);
}
