#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Engine/Content/AsyncLoad.h"
#include "Engine/Core/Event.h"

namespace Engine {

class AssetDatabase;
class ComponentRegistry;
class Runtime;
class Scene;
class TemplateLibrary;

// Loads scenes by build index. The build list, Assets/Scenes/BuildList.json, is
// an array of scene files relative to Assets (["Scenes/Loading.json", ...]); a
// scene file is {"name": "...", "objects": [object entries]} with object entries
// as in templates, references by path starting at a root object's name.
//
// A load replaces every loaded scene except the persistent one (objects that
// survive loads). The new scene is built in a scene that is not live; at the
// end of a frame (after the deferred destroys) the old scenes are unloaded, the
// before-activate hook sees the built scene, the scene becomes the active one
// (ActiveSceneChanged fires) and then goes live, running its objects' create and
// enable steps. LoadScene builds at once, so its errors show at the call, and
// switches at the end of the current frame: the caller (often a behaviour of
// the scene being replaced) finishes its step untouched. LoadSceneAsync prepares
// over the next frames' ends and activates at the first end of frame at which
// activation is allowed. Only one load is pending at a time: a newer request
// replaces one not yet activated.
//
// The manager must not outlive its runtime.
class SceneManager {
public:
    SceneManager(Runtime& runtime, AssetDatabase& assets, TemplateLibrary& templates, ComponentRegistry& registry);
    ~SceneManager();
    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;

    // The manager of the running game (the latest made and still alive); null without one.
    static SceneManager* Current();

    int SceneCount() const { return static_cast<int>(_buildList.size()); }
    // The scene file of a build index ("" when out of range or its entry is bad).
    std::string ScenePath(int buildIndex) const;

    // False (logged) for a bad index or a scene file that cannot be read.
    bool LoadScene(int buildIndex);
    // Always a handle; for a bad index it is done at once without success.
    std::shared_ptr<AsyncLoad> LoadSceneAsync(int buildIndex);

    // -1 while no scene is active.
    int ActiveSceneBuildIndex() const;
    bool HasPendingLoad() const { return _pending != nullptr; }

    // Runs on a loaded scene after its objects are built and before it goes live
    // (dependency injection fills its objects here).
    void SetBeforeActivate(std::function<void(Scene&)> hook) { _beforeActivate = std::move(hook); }
    // Runs when a load fails (a bad index or a scene file that cannot be built),
    // after the reason is logged; not when a newer load replaces a pending one.
    void SetLoadFailed(std::function<void(int buildIndex)> hook) { _loadFailed = std::move(hook); }

private:
    struct Preparation;
    void ReadBuildList();
    bool CheckIndex(int buildIndex) const;
    std::unique_ptr<Preparation> Begin(int buildIndex);
    bool Advance(Preparation& p);  // one preparation step; false on failure
    void Replace(std::unique_ptr<Preparation> next);
    void Drop(Preparation& p);  // abandons a preparation, unloading its scene
    void Failed(int buildIndex);
    void OnEndOfFrame();
    void Activate(Preparation& p);

    Runtime& _runtime;
    AssetDatabase& _assets;
    TemplateLibrary& _templates;
    ComponentRegistry& _registry;
    std::vector<std::string> _buildList;
    std::unique_ptr<Preparation> _pending;
    std::function<void(Scene&)> _beforeActivate;
    std::function<void(int)> _loadFailed;
    EventHandle _hook;
    SceneManager* _previous = nullptr;
    static SceneManager* s_current;
};

}  // namespace Engine
