/*
 * Changes scenes, closing the loading cover first when there is one. LoadSingleWithFade returns
 * without waiting for the fade, while LoadSingleFadeOnlyOut gives the caller a task that ends once
 * the load reports that it is done.
 */
#include "Code/Statics/SceneTransition.h"

#include "Code/Views/LoadingTransitionEffect.h"
#include "Engine/Content/SceneManager.h"
#include "Engine/Tasks/TaskWait.h"

namespace {
void LoadNow(int buildIndex) {
    if (auto* scenes = Engine::SceneManager::Current()) scenes->LoadScene(buildIndex);
}
}  // namespace

void SceneTransition::LoadSingleWithFade(int buildIndex, float fadeDuration) {
    // Tested here because FadeThenLoad uses the instance without a null check of its own.
    if (!LoadingTransitionEffect::Instance()) {
        LoadNow(buildIndex);
        return;
    }
    FadeThenLoad(buildIndex, fadeDuration);
}

Engine::Task SceneTransition::FadeThenLoad(int buildIndex, float fadeDuration) {
    // A cancelled fade ends this task at the await, so nothing below runs.
    co_await LoadingTransitionEffect::Instance()->CloseState(fadeDuration);
    co_await Engine::NextFrame();
    LoadNow(buildIndex);
}

Engine::Task SceneTransition::LoadSingleFadeOnlyOut(int sceneBuildIndex, float fadeDuration) {
    if (auto* cover = LoadingTransitionEffect::Instance()) co_await cover->CloseState(fadeDuration);
    // Looked up after the fade, so no manager pointer is held across that wait.
    auto* scenes = Engine::SceneManager::Current();
    if (!scenes) co_return;
    auto load = scenes->LoadSceneAsync(sceneBuildIndex);
    co_await Engine::WaitUntil([load] { return load->IsDone(); });
}
