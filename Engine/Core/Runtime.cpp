#include "Engine/Core/Runtime.h"

#include <algorithm>

#include "Engine/Core/Lifecycle.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Time.h"

namespace Engine {

namespace {
Runtime* g_current = nullptr;
}

Runtime::Runtime() : _stageHooks(static_cast<std::size_t>(FrameStage::Count)) {
    _previous = g_current;
    g_current = this;
    Time::Reset();
    _scenes.push_back(std::make_unique<Scene>("Persistent", -1));
    _persistent = _scenes.back().get();
    _persistent->SetLive(true);
}

Runtime::~Runtime() {
    // Unload game scenes first, the persistent one last, while this runtime is still current.
    while (!_scenes.empty()) {
        // The persistent scene is always last in the list: take game scenes from the front.
        auto scene = std::move(_scenes.front());
        _scenes.erase(_scenes.begin());
        if (_activeScene == scene.get()) _activeScene = nullptr;
        scene.reset();
    }
    g_current = _previous;
}

Runtime* Runtime::Current() { return g_current; }

EventHandle Runtime::AddStageHook(FrameStage stage, std::function<void()> hook) {
    return _stageHooks[static_cast<std::size_t>(stage)].Add(std::move(hook));
}

void Runtime::RemoveStageHook(FrameStage stage, EventHandle handle) {
    _stageHooks[static_cast<std::size_t>(stage)].Remove(handle);
}

void Runtime::RunStage(FrameStage stage) { _stageHooks[static_cast<std::size_t>(stage)].Invoke(); }

// One frame. The order is part of the engine's contract; gameplay relies on it:
//  1. advance scaled and unscaled time;
//  2. input: read pointer and keys, dispatch user-interface events;
//  3. start behaviours that became active (OnStart, once, before their first update);
//  4. update (the game's ECS update group runs inside its start-up behaviour),
//     then navigation agents move along the paths set in it;
//  5. resume tasks waiting for the next frame or whose delay is over;
//  6. advance tweens;
//  7. physics: move kinematic bodies, raise trigger-enter;
//  8. late update, then the camera brain poses the main camera;
//  9. render;
// 10. end of frame: deferred destroys, then a pending scene activation.
void Runtime::Step(float unscaledDelta) {
    Runtime* previous = g_current;
    g_current = this;

    Time::Advance(unscaledDelta);
    RunStage(FrameStage::Input);
    RunStarts();

    // Indexes: behaviours created during the pass wait for the next frame.
    std::size_t count = _updates.size();
    for (std::size_t i = 0; i < count; ++i) {
        Behaviour* b = _updates[i].Get();
        if (!b) _compact = true;
        else if (b->_enabledNotified && b->_started) b->OnUpdate();
    }
    RunStage(FrameStage::Navigation);

    RunStage(FrameStage::Tasks);
    RunStage(FrameStage::Tweens);
    RunStage(FrameStage::Physics);

    count = _lateUpdates.size();
    for (std::size_t i = 0; i < count; ++i) {
        Behaviour* b = _lateUpdates[i].Get();
        if (!b) _compact = true;
        else if (b->_enabledNotified && b->_started) b->OnLateUpdate();
    }
    RunStage(FrameStage::CameraBrain);
    RunStage(FrameStage::Render);

    RunDestroys();
    RunStage(FrameStage::EndOfFrame);

    if (_compact) {
        auto dead = [](const Ref<Behaviour>& r) { return !r; };
        std::erase_if(_updates, dead);
        std::erase_if(_lateUpdates, dead);
        _compact = false;
    }
    g_current = previous;
}

void Runtime::RunStarts() {
    // A start may enable further behaviours; they start in this same pass.
    while (!_startQueue.empty()) {
        auto queue = std::move(_startQueue);
        _startQueue.clear();
        for (auto& ref : queue) {
            Behaviour* b = ref.Get();
            if (!b) continue;
            b->_startQueued = false;
            if (b->_started) continue;
            if (!b->_enabledNotified) continue;  // queued again when it is next enabled
            b->_started = true;
            b->OnStart();
        }
    }
}

void Runtime::RunDestroys() {
    while (!_pendingDestroy.empty()) {
        auto pending = std::move(_pendingDestroy);
        _pendingDestroy.clear();
        for (auto& ref : pending)
            if (Object* o = ref.RawObject()) DestroyImmediate(o);
    }
}

void Runtime::RegisterBehaviour(Behaviour* behaviour) {
    const unsigned steps = behaviour->DeclaredCallbacks();
    if (steps & detail::UpdateCallback) _updates.emplace_back(behaviour);
    if (steps & detail::LateUpdateCallback) _lateUpdates.emplace_back(behaviour);
}
void Runtime::QueueStart(Behaviour* behaviour) { _startQueue.emplace_back(behaviour); }

Scene& Runtime::CreateScene(const std::string& name, int buildIndex) {
    // Keep the persistent scene last so hierarchy walks visit it after the game scenes.
    _scenes.insert(_scenes.end() - 1, std::make_unique<Scene>(name, buildIndex));
    SceneObject::StructureChanged();
    return *_scenes[_scenes.size() - 2];
}

void Runtime::UnloadScene(Scene& scene) {
    if (&scene == _persistent) return;
    for (auto it = _scenes.begin(); it != _scenes.end(); ++it) {
        if (it->get() != &scene) continue;
        auto owned = std::move(*it);
        _scenes.erase(it);
        if (_activeScene == &scene) _activeScene = nullptr;
        owned.reset();
        return;
    }
}

void Runtime::SetActiveScene(Scene* scene) {
    if (scene == _activeScene) return;
    Scene* old = _activeScene;
    _activeScene = scene;
    ActiveSceneChanged.Invoke(old, scene);
}

void Runtime::SurviveLoads(SceneObject& object) {
    SceneObject* root = &object;
    while (root->Parent()) root = root->Parent();
    if (root->GetScene() == _persistent) return;
    Scene* from = root->GetScene();
    if (!from) return;
    for (auto it = from->_roots.begin(); it != from->_roots.end(); ++it) {
        if (it->get() != root) continue;
        bool before = root->ActiveInHierarchy();
        auto owned = std::move(*it);
        from->_roots.erase(it);
        owned->_scene = _persistent;
        _persistent->_roots.push_back(std::move(owned));
        SceneObject::StructureChanged();
        if (!before && root->ActiveInHierarchy()) Lifecycle::Activate(*root);
        return;
    }
}

std::vector<Scene*> Runtime::LoadedScenes() const {
    std::vector<Scene*> out;
    for (auto& s : _scenes)
        if (s->IsLive() && s.get() != _persistent) out.push_back(s.get());
    out.push_back(_persistent);
    return out;
}

void Runtime::Destroy(Object* target) {
    if (!target || target->IsDestroyed()) return;
    RefBase ref;
    ref.ResetRaw(target);
    _pendingDestroy.push_back(ref);
}

void Runtime::DestroyImmediate(Object* target) {
    if (!target || target->IsDestroyed()) return;
    if (auto* component = dynamic_cast<Component*>(target)) {
        Lifecycle::DestroyComponent(*component);
        return;
    }
    auto* object = dynamic_cast<SceneObject*>(target);
    if (!object) return;
    Lifecycle::DestroyTree(*object);
    // Free it: detach from whoever owns it.
    auto owned = object->DetachFromOwner();
    owned.reset();
}

SceneObject* Runtime::Instantiate(const SceneObject& original, const InstantiateOptions& options) {
    auto copy = CloneHierarchy(original);
    copy->SetName(original.Name() + "(Clone)");
    Transform& t = copy->GetTransform();
    Transform* parent = options.Parent;
    if (parent && options.WorldPositionStays && !options.Position) {
        // Keep the template's pose as a world pose under the new parent.
        Vec3 p = t.LocalPosition();
        Quat q = t.LocalRotation();
        t.SetLocalPosition(parent->InverseTransformPoint(p));
        t.SetLocalRotation(glm::inverse(parent->Rotation()) * q);
    }
    if (options.Position) t.SetLocalPosition(parent ? parent->InverseTransformPoint(*options.Position) : *options.Position);
    if (options.Rotation)
        t.SetLocalRotation(parent ? glm::inverse(parent->Rotation()) * *options.Rotation : *options.Rotation);
    Ref<SceneObject> alive(copy.get());
    if (options.BeforeActivate) options.BeforeActivate(*copy);
    if (!alive) return nullptr;
    if (parent) return parent->Owner().AddChild(std::move(copy));
    Scene* scene = options.TargetScene ? options.TargetScene : (_activeScene ? _activeScene : _persistent);
    return scene->AddRoot(std::move(copy));
}

void Destroy(Object* target) {
    if (auto* rt = Runtime::Current()) rt->Destroy(target);
}

void DestroyImmediate(Object* target) {
    if (auto* rt = Runtime::Current()) rt->DestroyImmediate(target);
}

SceneObject* Instantiate(const SceneObject& original, const InstantiateOptions& options) {
    auto* rt = Runtime::Current();
    if (!rt) {
        Log::Error("Instantiate called without a running runtime.");
        return nullptr;
    }
    return rt->Instantiate(original, options);
}

SceneObject* Instantiate(const SceneObject& original, const Vec3& position, const Quat& rotation, Transform* parent) {
    InstantiateOptions o;
    o.Parent = parent;
    o.Position = position;
    o.Rotation = rotation;
    return Instantiate(original, o);
}

}  // namespace Engine
