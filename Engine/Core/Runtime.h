#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Engine/Core/Event.h"
#include "Engine/Core/Scene.h"

namespace Engine {

// The stages of one frame, in the order they run (see Runtime::Step).
enum class FrameStage {
    Input,        // 2: read pointer and keys, dispatch user-interface events
    Navigation,   // 4 (right after update): agents follow the paths set this frame
    Tasks,        // 5: resume awaiting tasks
    Tweens,       // 6: advance tweens
    Physics,      // 7: move kinematic bodies, raise trigger-enter
    CameraBrain,  // 8 (after late update): pose the main camera
    Render,       // 9
    EndOfFrame,   // 10 (after deferred destroys): pending scene activation
    Count
};

struct InstantiateOptions {
    Transform* Parent = nullptr;
    std::optional<Vec3> Position;  // world; without it the copy keeps the template's own pose
    std::optional<Quat> Rotation;  // world
    bool WorldPositionStays = false;
    // Runs on the copy before its create and enable steps (dependency injection uses it).
    std::function<void(SceneObject&)> BeforeActivate;
    // Scene to put a root copy in; default: the active scene.
    Scene* TargetScene = nullptr;
};

// Owns the loaded scenes and runs the frame. One runtime is current at a time;
// gameplay code reaches it through the free functions below.
class Runtime {
public:
    Runtime();
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    static Runtime* Current();

    // Runs one frame of `unscaledDelta` real seconds.
    void Step(float unscaledDelta);

    // Content that leaves the game nothing to play asks the host to stop; the caller has
    // logged why. The host ends the run after the frame (or the boot) that asked.
    void RequestStop(std::string reason) {
        if (!_stopRequested) _stopReason = std::move(reason);
        _stopRequested = true;
    }
    bool StopRequested() const { return _stopRequested; }
    const std::string& StopRequestReason() const { return _stopReason; }

    // Hooks of the engine's other modules, called at their stage in order added.
    EventHandle AddStageHook(FrameStage stage, std::function<void()> hook);
    void RemoveStageHook(FrameStage stage, EventHandle handle);

    // Scenes.
    Scene& CreateScene(const std::string& name, int buildIndex);
    void UnloadScene(Scene& scene);  // destroys every object of the scene at once
    const std::vector<std::unique_ptr<Scene>>& Scenes() const { return _scenes; }
    Scene* ActiveScene() const { return _activeScene; }
    void SetActiveScene(Scene* scene);
    // Objects moved here survive scene loads.
    Scene& PersistentScene() { return *_persistent; }
    void SurviveLoads(SceneObject& object);
    Event<Scene*, Scene*> ActiveSceneChanged;  // (old, new)

    // Object lifetime.
    void Destroy(Object* target);           // at the end of the frame
    void DestroyImmediate(Object* target);  // now
    SceneObject* Instantiate(const SceneObject& original, const InstantiateOptions& options = {});

    // Live objects of loaded scenes (the persistent one included), in hierarchy order.
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (auto* scene : LoadedScenes()) {
            scene->ForEachObject([&](SceneObject& o) {
                if (!includeInactive && !o.ActiveInHierarchy()) return;
                for (auto& c : o.Components())
                    if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
            });
        }
        return out;
    }
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        auto all = FindObjectsOfType<T>(includeInactive);
        return all.empty() ? nullptr : all.front();
    }
    std::vector<Scene*> LoadedScenes() const;  // live scenes, the persistent one last

    // Called by the lifecycle.
    void RegisterBehaviour(Behaviour* behaviour);
    void QueueStart(Behaviour* behaviour);
    int PendingDestroyCount() const { return static_cast<int>(_pendingDestroy.size()); }

private:
    void RunStage(FrameStage stage);
    void RunStarts();
    void RunDestroys();

    std::vector<std::unique_ptr<Scene>> _scenes;
    Scene* _activeScene = nullptr;
    Scene* _persistent = nullptr;
    // Created behaviours that declare an update / a late update, in creation order.
    // Destroyed ones read as missing until the list is compacted after a destroy.
    std::vector<Ref<Behaviour>> _updates;
    std::vector<Ref<Behaviour>> _lateUpdates;
    bool _compact = false;
    std::vector<Ref<Behaviour>> _startQueue;
    std::vector<RefBase> _pendingDestroy;
    std::vector<Event<>> _stageHooks;
    Runtime* _previous = nullptr;
    bool _stopRequested = false;
    std::string _stopReason;
};

// Gameplay-side shorthands for the current runtime.
void Destroy(Object* target);
void DestroyImmediate(Object* target);
SceneObject* Instantiate(const SceneObject& original, const InstantiateOptions& options = {});
SceneObject* Instantiate(const SceneObject& original, const Vec3& position, const Quat& rotation,
                         Transform* parent = nullptr);

// Deep copy of an object hierarchy with references into it remapped to the copy.
// The copy is detached (no scene, no lifecycle yet).
std::unique_ptr<SceneObject> CloneHierarchy(const SceneObject& original);

}  // namespace Engine
