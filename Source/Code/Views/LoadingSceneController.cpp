#include "Code/Views/LoadingSceneController.h"

#include <algorithm>

#include "Code/Configs/LevelsConfig.h"
#include "Code/Data/SavedData.h"
#include "Code/Views/LoadingTransitionEffect.h"
#include "Engine/Content/SceneManager.h"
#include "Engine/Core/Format.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Core/Scene.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Di/Injector.h"
#include "Engine/Tasks/TaskWait.h"

bool LoadingSceneController::s_loadStarted = false;

namespace {
int ActiveBuildIndex() {
    auto* scenes = Engine::SceneManager::Current();
    return scenes ? scenes->ActiveSceneBuildIndex() : -1;
}
}  // namespace

void LoadingSceneController::InjectFields(Engine::Injector& in) {
    in.Optional(_saved);
    in.Optional(_levels);
}

void LoadingSceneController::OnCreate() {
    if (ActiveBuildIndex() != _loadingSceneIndex) {
        Engine::Destroy(&Owner());
        return;
    }
    s_loadStarted = false;
    if (auto* runtime = Engine::Runtime::Current()) {
        _sceneChanged = runtime->ActiveSceneChanged.Add(
            [this](Engine::Scene* from, Engine::Scene* to) { OnActiveSceneChanged(from, to); });
        _subscribed = true;
    }
}

void LoadingSceneController::OnDestroy() {
    if (_subscribed)
        if (auto* runtime = Engine::Runtime::Current()) runtime->ActiveSceneChanged.Remove(_sceneChanged);
    _subscribed = false;
}

void LoadingSceneController::OnActiveSceneChanged(Engine::Scene*, Engine::Scene* to) {
    if (to && to->BuildIndex() == _loadingSceneIndex) s_loadStarted = false;
}

void LoadingSceneController::OnStart() { LoadSequence(); }

Engine::Task LoadingSceneController::LoadSequence() {
    if (ActiveBuildIndex() != _loadingSceneIndex) co_return;
    if (s_loadStarted) {
        Engine::Log::Info("[LoadingSceneController] Skip: load already started.");
        co_return;
    }
    if (!_levels || _levels->Locations().empty()) {
        Engine::Log::Error("[LoadingSceneController] LevelsConfig is empty.");
        co_return;
    }
    const LevelsConfig::Choice choice = _levels->SavedChoice(_saved);
    const int loc = choice.LocationIndex;
    const LocationData* location = choice.Location;
    if (choice.LevelIndex < 0) {
        Engine::Log::Error(Engine::Format("[LoadingSceneController] Location {0} has no Levels.", loc));
        co_return;
    }
    auto* scenes = Engine::SceneManager::Current();
    if (!scenes) co_return;
    s_loadStarted = true;
    std::shared_ptr<Engine::AsyncLoad> load = scenes->LoadSceneAsync(location->SceneIndex());
    load->SetAllowActivation(false);
    // From here on only the load and the cover are used: the activation unloads this controller.
    while (load->Progress() < 0.9f && !load->IsDone()) co_await Engine::NextFrame();
    co_await Engine::Delay(100, Engine::TimeKind::Real);
    load->SetAllowActivation(true);
    while (!load->IsDone()) co_await Engine::NextFrame();
    if (auto* cover = LoadingTransitionEffect::Instance()) co_await cover->OpenState(0.5f);
}
