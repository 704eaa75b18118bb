/*
 * Takes the game from the loading scene to the scene of the saved location, or logs the reason and
 * asks the host to stop. OnCreate removes a controller whose configured index is not the active
 * scene's, and otherwise clears the static load flag and listens for scene changes. OnStart then
 * launches LoadSequence, a coroutine that checks the config, loads the target with activation held
 * back, activates it and opens the cover. The flag is shared by all controllers, so a second one
 * cannot start another load during the same visit.
 */
#include "Code/Views/LoadingSceneController.h"

#include <algorithm>

#include "Code/Configs/LevelsConfig.h"
#include "Code/Data/SavedData.h"
#include "Code/ECS/EcsStartUps/EcsGameStartUp.h"
#include "Code/Views/LoadingTransitionEffect.h"
#include "Engine/Content/AssetDatabase.h"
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
// Without a scene manager this gives -1.
int ActiveBuildIndex() {
    auto* scenes = Engine::SceneManager::Current();
    return scenes ? scenes->ActiveSceneBuildIndex() : -1;
}

// The scene file at `buildIndex`, as messages name it.
std::string SceneFile(int buildIndex) {
    auto* scenes = Engine::SceneManager::Current();
    const std::string path = scenes ? scenes->ScenePath(buildIndex) : std::string();
    return path.empty() ? "build index " + std::to_string(buildIndex) : Engine::AssetDatabase::DisplayPath(path);
}

// The JSON path of `component` in its scene file: objects[i].children[j]....components[k].
std::string JsonPathOf(const Engine::Component& component) {
    const Engine::SceneObject& owner = component.Owner();
    std::size_t index = 0;
    for (const auto& c : owner.Components()) {
        if (c.get() == &component) break;
        // The transform is left out of the count: for a transform followed by two components, the
        // second of them gets index 1.
        if (c.get() != &owner.GetTransform()) ++index;
    }
    std::string path = ".components[" + std::to_string(index) + "]";
    // Climbs from the owner to its root, putting each step in front of the path. Component 1 on
    // the third child of the first root gives $.objects[0].children[2].components[1].
    for (const Engine::SceneObject* o = &owner; o; o = o->Parent()) {
        const auto& siblings = o->Parent() ? o->Parent()->Children() : o->GetScene()->Roots();
        std::size_t at = 0;
        while (at < siblings.size() && siblings[at].get() != o) ++at;
        path = (o->Parent() ? ".children[" : ".objects[") + std::to_string(at) + "]" + path;
    }
    return "$" + path;
}

// Logs why no level can be reached and asks the host to stop: a loading cover that
// waited for ever would look like a game that never ends its start.
void CannotReachALevel(const std::string& why) {
    Engine::Log::Error("[LoadingSceneController] " + why + ": the game cannot reach a level and stops.");
    if (auto* runtime = Engine::Runtime::Current()) runtime->RequestStop("no level can be reached");
}
}  // namespace

bool LoadingSceneController::LeadsToALevel(Engine::Scene& scene) {
    bool found = false;
    scene.ForEachObject([&](Engine::SceneObject& o) {
        // Once one object matches, the short circuit spares the remaining objects their lookups.
        found = found || o.GetComponent<LoadingSceneController>() || o.GetComponent<EcsGameStartUp>();
    });
    if (!found)
        CannotReachALevel(SceneFile(scene.BuildIndex()) +
                          " holds neither a LoadingSceneController nor an EcsGameStartUp");
    return found;
}

void LoadingSceneController::InjectFields(Engine::Injector& in) {
    // Both may stay null: LoadSequence tests _levels itself and hands _saved to SavedChoice as it
    // is.
    in.Optional(_saved);
    in.Optional(_levels);
}

void LoadingSceneController::OnCreate() {
    if (ActiveBuildIndex() != _loadingSceneIndex) {
        // Every scene load replaces the loaded scenes, so the controller always wakes in the
        // active scene: another index is a content error that would keep the cover for ever.
        const int active = ActiveBuildIndex();
        // Only a controller that belongs to the active scene stops the game; one from another
        // scene is removed without a message.
        if (Owner().GetScene() && Owner().GetScene()->BuildIndex() == active)
            CannotReachALevel(Engine::Format("{0}: {1}._loadingSceneIndex: {2} is not this scene's build index ({3})",
                                             SceneFile(active), JsonPathOf(*this), _loadingSceneIndex, active));
        Engine::Destroy(&Owner());
        return;
    }
    s_loadStarted = false;
    if (auto* runtime = Engine::Runtime::Current()) {
        _sceneChanged = runtime->ActiveSceneChanged.Add(
            [this](Engine::Scene* from, Engine::Scene* to) { OnActiveSceneChanged(from, to); });
        // Set only after a real subscription, so a controller rejected above has nothing to remove
        // in OnDestroy.
        _subscribed = true;
    }
}

void LoadingSceneController::OnDestroy() {
    if (_subscribed)
        if (auto* runtime = Engine::Runtime::Current()) runtime->ActiveSceneChanged.Remove(_sceneChanged);
    _subscribed = false;
}

void LoadingSceneController::OnActiveSceneChanged(Engine::Scene*, Engine::Scene* to) {
    // Coming back to the loading scene permits a new load, even for a controller that was not
    // created again.
    if (to && to->BuildIndex() == _loadingSceneIndex) s_loadStarted = false;
}

// Nothing awaits the returned task, so LoadSequence has to report its own failures.
void LoadingSceneController::OnStart() { LoadSequence(); }

Engine::Task LoadingSceneController::LoadSequence() {
    // Repeats the test of OnCreate, so a rejected controller loads nothing even if its OnStart
    // still runs.
    if (ActiveBuildIndex() != _loadingSceneIndex) co_return;
    if (s_loadStarted) {
        Engine::Log::Info("[LoadingSceneController] Skip: load already started.");
        co_return;
    }
    const std::string levelsFile = Engine::AssetDatabase::DisplayPath("Config/LevelsConfig.json");
    if (!_levels || _levels->Locations().empty()) {
        Engine::Log::Error("[LoadingSceneController] LevelsConfig is empty.");
        CannotReachALevel(levelsFile + ": $.Locations holds no location");
        co_return;
    }
    const LevelsConfig::Choice choice = _levels->SavedChoice(_saved);
    const int loc = choice.LocationIndex;
    const LocationData* location = choice.Location;
    // A negative level index means there is nothing to play. The location may be null in that
    // case, which is why the message adds ".Levels" only when there is one. Past this block the
    // location is used without a test.
    if (choice.LevelIndex < 0) {
        Engine::Log::Error(Engine::Format("[LoadingSceneController] Location {0} has no Levels.", loc));
        CannotReachALevel(Engine::Format("{0}: $.Locations[{1}]{2} holds no level", levelsFile, loc,
                                         location ? ".Levels" : ""));
        co_return;
    }
    auto* scenes = Engine::SceneManager::Current();
    if (!scenes) co_return;
    // The loading scene itself (or the other loading scene, which leads back here) would load
    // for ever; a level lives in a scene of its own.
    const int target = location->SceneIndex();
    // With 5 scenes and loading scene 0, the accepted targets are 1 to 4.
    if (target == _loadingSceneIndex || target < 0 || target >= scenes->SceneCount()) {
        CannotReachALevel(Engine::Format(
            "{0}: $.Locations[{1}].SceneIndex: {2} {3}", levelsFile, loc, target,
            target == _loadingSceneIndex ? "is the loading scene's own build index, not a location's scene"
                                         : Engine::Format("is not a build index of {0} (0 to {1})",
                                                          Engine::AssetDatabase::DisplayPath("Scenes/BuildList.json"),
                                                          scenes->SceneCount() - 1)));
        co_return;
    }
    // Raised only after every check has passed and before the first wait, so a failed attempt
    // leaves it clear and a controller starting during the load sees it set.
    s_loadStarted = true;
    std::shared_ptr<Engine::AsyncLoad> load = scenes->LoadSceneAsync(target);
    // Holds the new scene back until the waits below are over. For the same reason the first loop
    // settles for a progress of 0.9 and does not insist on IsDone.
    load->SetAllowActivation(false);
    // From here on only the load and the cover are used: the activation unloads this controller.
    while (load->Progress() < 0.9f && !load->IsDone()) co_await Engine::NextFrame();
    // Real time keeps this pause independent of the game's time scale.
    co_await Engine::Delay(100, Engine::TimeKind::Real);
    load->SetAllowActivation(true);
    while (!load->IsDone()) co_await Engine::NextFrame();
    // The cover opens only once the load is done, so the change of scenes stays hidden. It is
    // reached through its static instance, not through this controller.
    if (auto* cover = LoadingTransitionEffect::Instance()) co_await cover->OpenState(0.5f);
}
