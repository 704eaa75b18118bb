/*
 * Holds the enabled canvases and turns them into batches of live graphics for hit testing and
 * drawing. Add and Remove edit the list and bump the structure version, and the next call to
 * Batches sees the new version and rebuilds. All of this lives in one process-wide state, so
 * asking for a different runtime also causes a rebuild.
 */
#include "Engine/UI/CanvasRegistry.h"

#include <algorithm>

#include "Engine/Core/Runtime.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/Graphic.h"

namespace Engine {

namespace {

struct State {
    std::vector<Canvas*> Enabled;
    std::vector<CanvasRegistry::Batch> Batches;
    const Runtime* BuiltFor = nullptr;
    std::uint64_t BuiltAt = 0;  // the structure version of the last build
};

State& TheState() {
    static State state;
    return state;
}

// Where an object sits in hierarchy order: its scene's place among the loaded
// scenes, then the sibling index of each object from its root down.
std::vector<int> HierarchyKey(const SceneObject& object, const std::vector<Scene*>& scenes) {
    // Collected from the object up to its root, then the scene, and reversed at the end. The third
    // child (index 2) of the second root (index 1) in the first scene pushes 2, 1, 0 and ends as
    // {0, 1, 2}.
    std::vector<int> key;
    for (const SceneObject* o = &object; o; o = o->Parent()) key.push_back(o->SiblingIndex());
    const Scene* scene = object.GetScene();
    key.push_back(static_cast<int>(std::find(scenes.begin(), scenes.end(), scene) - scenes.begin()));
    std::reverse(key.begin(), key.end());
    return key;
}

bool HasEnabledCanvasAbove(const SceneObject& object) {
    for (const SceneObject* o = object.Parent(); o; o = o->Parent())
        for (auto& c : o->Components())
            if (auto* canvas = dynamic_cast<Canvas*>(c.get()); canvas && canvas->Enabled()) return true;
    return false;
}

void CollectGraphics(SceneObject& object, std::vector<Graphic*>& out) {
    // An inactive object drops its whole subtree. Otherwise its own graphics go in before its
    // children's, so later entries lie on top.
    if (!object.ActiveSelf()) return;
    for (auto& c : object.Components())
        if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->Enabled()) out.push_back(g);
    for (auto& child : object.Children()) CollectGraphics(*child, out);
}

void Rebuild(State& state, Runtime& runtime) {
    const std::vector<Scene*> scenes = runtime.LoadedScenes();
    struct Outer {
        Canvas* C;
        std::vector<int> Key;
    };
    std::vector<Outer> outers;
    for (Canvas* c : state.Enabled) {
        SceneObject& o = c->Owner();
        // Nested canvases add no batch of their own, because the outer canvas collects their
        // graphics.
        if (!o.ActiveInHierarchy() || HasEnabledCanvasAbove(o)) continue;
        if (std::find(scenes.begin(), scenes.end(), o.GetScene()) == scenes.end()) continue;
        // Two enabled canvases on one object: the first added heads the batch.
        if (o.GetComponent<Canvas>() != c) {
            bool firstEnabled = true;
            for (auto& comp : o.Components()) {
                auto* other = dynamic_cast<Canvas*>(comp.get());
                if (other == c) break;
                if (other && other->Enabled()) firstEnabled = false;
            }
            if (!firstEnabled) continue;
        }
        outers.push_back({c, HierarchyKey(o, scenes)});
    }
    // Keys compare element by element, so the scene decides first: {0, 2} sorts before {1, 0}.
    std::sort(outers.begin(), outers.end(), [](const Outer& a, const Outer& b) { return a.Key < b.Key; });
    state.Batches.clear();
    for (const Outer& outer : outers) {
        CanvasRegistry::Batch batch;
        batch.Outer = outer.C;
        // Can differ from Outer when a disabled canvas sits higher up.
        batch.Root = outer.C->RootCanvas();
        CollectGraphics(outer.C->Owner(), batch.Graphics);
        state.Batches.push_back(std::move(batch));
    }
    state.BuiltFor = &runtime;
    state.BuiltAt = SceneObject::StructureVersion();
}

}  // namespace

const std::vector<CanvasRegistry::Batch>& CanvasRegistry::Batches(Runtime& runtime) {
    State& state = TheState();
    // The returned reference points at shared storage that a later rebuild clears and refills.
    if (state.BuiltFor != &runtime || state.BuiltAt != SceneObject::StructureVersion()) Rebuild(state, runtime);
    return state.Batches;
}

void CanvasRegistry::Add(Canvas& canvas) {
    auto& enabled = TheState().Enabled;
    // Adding a canvas twice keeps a single entry, so it cannot head two batches.
    if (std::find(enabled.begin(), enabled.end(), &canvas) == enabled.end()) enabled.push_back(&canvas);
    SceneObject::StructureChanged();
}

void CanvasRegistry::Remove(Canvas& canvas) {
    auto& enabled = TheState().Enabled;
    // Does nothing to the list when the canvas is absent, which lets both OnDisable and the
    // destructor call it.
    enabled.erase(std::remove(enabled.begin(), enabled.end(), &canvas), enabled.end());
    SceneObject::StructureChanged();
}

}  // namespace Engine
