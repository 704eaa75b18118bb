#pragma once
#include "Engine/Tasks/Task.h"

// Scene changes behind the transition cover.
class SceneTransition {
public:
    // Fire-and-forget: with a cover, fades it in, waits a frame and loads the
    // scene replacing every loaded one; a newer fade of the cover ends it without
    // loading. Without a cover, loads at once.
    static void LoadSingleWithFade(int buildIndex, float fadeDuration);
    // Awaitable: fades the cover in (when there is one), then loads the scene in
    // the background and completes when it is live.
    static Engine::Task LoadSingleFadeOnlyOut(int sceneBuildIndex, float fadeDuration);

private:
    static Engine::Task FadeThenLoad(int buildIndex, float fadeDuration);
};
