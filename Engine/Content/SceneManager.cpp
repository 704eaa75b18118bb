/*
 * Carries a scene from its build index to being the active, live one. A Preparation holds one load
 * while Advance takes it through reading, building and filling. LoadScene runs those steps in a
 * loop inside the call, while LoadSceneAsync leaves them to OnEndOfFrame, one per frame. Both hand
 * the preparation to Replace, which parks it in _pending, and only the end-of-frame hook activates
 * it from there. A preparation that fails or is replaced goes through Drop, which unloads whatever
 * scene it had made.
 */
#include "Engine/Content/SceneManager.h"

#include <filesystem>
#include <nlohmann/json.hpp>

#include "Engine/Content/AssetDatabase.h"
#include "Engine/Content/HierarchyBuilder.h"
#include "Engine/Content/JsonFieldReader.h"
#include "Engine/Content/ReferenceResolver.h"
#include "Engine/Content/TemplateLibrary.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Runtime.h"

namespace Engine {

namespace {
constexpr const char* kBuildList = "Scenes/BuildList.json";

// Progress after each preparation step: read, objects built, fields read.
constexpr float kProgressRead = 0.3f;
constexpr float kProgressBuilt = 0.6f;
// A prepared load rests at this value until Activate finishes its handle, which can take many
// frames while activation is not allowed.
constexpr float kProgressReady = 0.9f;
}  // namespace

// A scene on its way in. Holds the parsed file because the builder keeps
// pointers into it between the two passes, which may be frames apart.
struct SceneManager::Preparation {
    // Next names the step still to be run, not the last one done.
    enum class Step { Read, Build, Fill, Ready };
    int BuildIndex = -1;
    std::string File;  // relative to Assets
    // Shared with the caller of LoadSceneAsync, so it can outlive the preparation.
    std::shared_ptr<AsyncLoad> Handle;
    // The preparation is only passed around by unique_ptr, so this document keeps its address
    // while the builder points into it.
    nlohmann::json Doc;
    JsonReadContext Context;
    // Exists only from the Build step to the end of the Fill step.
    std::unique_ptr<HierarchyBuilder> Builder;
    std::string SceneName;
    // Not owned: the runtime holds the scene. Null until the Build step, which is how Drop knows
    // whether there is one to unload.
    Scene* Target = nullptr;
    Step Next = Step::Read;
};

SceneManager::SceneManager(Runtime& runtime, AssetDatabase& assets, TemplateLibrary& templates,
                           ComponentRegistry& registry)
    : _runtime(runtime), _assets(assets), _templates(templates), _registry(registry) {
    ReadBuildList();
    // The callback captures this, so the destructor has to remove it.
    _hook = _runtime.AddStageHook(FrameStage::EndOfFrame, [this] { OnEndOfFrame(); });
    _previous = s_current;
    s_current = this;
}

SceneManager* SceneManager::s_current = nullptr;

SceneManager* SceneManager::Current() { return s_current; }

SceneManager::~SceneManager() {
    if (s_current == this) s_current = _previous;
    _runtime.RemoveStageHook(FrameStage::EndOfFrame, _hook);
    if (_pending) {
        // Moved out first, so _pending is already empty while the scene is unloaded.
        auto p = std::move(_pending);
        Drop(*p);
    }
}

// When the file cannot be read or is not an array, the list stays empty and CheckIndex then
// refuses every index.
void SceneManager::ReadBuildList() {
    nlohmann::json doc;
    if (!JsonFieldReader::ParseFile(_assets, kBuildList, doc)) return;
    const std::string file = AssetDatabase::DisplayPath(kBuildList);
    if (!doc.is_array()) {
        Log::Error(file + ": $: expected an array of scene files, got " + JsonFieldReader::KindOf(doc));
        return;
    }
    // A bad entry keeps its slot so the build indices after it stay what they are.
    for (std::size_t i = 0; i < doc.size(); ++i) {
        if (doc[i].is_string()) {
            _buildList.push_back(doc[i].get<std::string>());
        } else {
            Log::Error(file + ": $[" + std::to_string(i) + "]: expected a scene file, got " +
                       JsonFieldReader::KindOf(doc[i]));
            // For ["A.json", 5, "B.json"] the list becomes "A.json", "", "B.json": the last scene
            // keeps index 2, and CheckIndex refuses index 1.
            _buildList.emplace_back();
        }
    }
}

std::string SceneManager::ScenePath(int buildIndex) const {
    if (buildIndex < 0 || buildIndex >= SceneCount()) return {};
    return _buildList[static_cast<std::size_t>(buildIndex)];
}

int SceneManager::ActiveSceneBuildIndex() const {
    Scene* active = _runtime.ActiveScene();
    return active ? active->BuildIndex() : -1;
}

// With three entries, 0 to 2 are in range while -1 and 3 are refused. An empty slot is reported
// separately, since the mistake is then in the build list and not in the caller's index.
bool SceneManager::CheckIndex(int buildIndex) const {
    if (buildIndex < 0 || buildIndex >= SceneCount()) {
        Log::Error("No scene with build index " + std::to_string(buildIndex) + ": the build list has " +
                   std::to_string(SceneCount()) + ".");
        return false;
    }
    if (_buildList[static_cast<std::size_t>(buildIndex)].empty()) {
        Log::Error("Build index " + std::to_string(buildIndex) + " has no valid entry in " +
                   AssetDatabase::DisplayPath(kBuildList) + ".");
        return false;
    }
    return true;
}

// Indexes the build list unchecked, so call it only after CheckIndex has passed. It creates no
// scene yet.
std::unique_ptr<SceneManager::Preparation> SceneManager::Begin(int buildIndex) {
    auto p = std::make_unique<Preparation>();
    p->BuildIndex = buildIndex;
    p->File = _buildList[static_cast<std::size_t>(buildIndex)];
    p->Handle = std::make_shared<AsyncLoad>(buildIndex);
    p->Context.File = AssetDatabase::DisplayPath(p->File);
    p->Context.Assets = &_assets;
    return p;
}

// Runs the one step named by p.Next and moves Next on only when it succeeds. Only the Read step
// can return false. Errors found while building or filling do not stop the load, which goes on
// with the objects that could be made. After false the caller must Drop the preparation.
bool SceneManager::Advance(Preparation& p) {
    using Step = Preparation::Step;
    switch (p.Next) {
        case Step::Read: {
            if (!JsonFieldReader::ParseFile(_assets, p.File, p.Doc)) return false;
            if (!p.Doc.is_object()) {
                p.Context.Error("$", std::string("expected an object, got ") + JsonFieldReader::KindOf(p.Doc));
                return false;
            }
            // The file's stem is the starting name, "Loading" for "Scenes/Loading.json"; the
            // reader is then given the chance to replace it.
            p.SceneName = std::filesystem::path(p.File).stem().string();
            JsonFieldReader top(p.Doc, "$", p.Context);
            top.Value("name", p.SceneName);
            // "objects" is named here because the Build step takes it straight from the document,
            // not through this reader.
            top.ReportUnknownMembers({"objects"});
            p.Handle->_progress = kProgressRead;
            p.Next = Step::Build;
            return true;
        }
        case Step::Build: {
            // Made only after the file was read, so an unreadable file leaves no scene behind.
            p.Target = &_runtime.CreateScene(p.SceneName, p.BuildIndex);
            p.Builder = std::make_unique<HierarchyBuilder>(p.Context, _registry, &_templates);
            // A file without "objects" is accepted and gives an empty scene.
            auto objects = p.Doc.find("objects");
            if (objects != p.Doc.end()) {
                if (!objects->is_array()) {
                    p.Context.Error("$.objects",
                                    std::string("expected an array, got ") + JsonFieldReader::KindOf(*objects));
                } else {
                    // An entry for which no object comes back is skipped, and later entries still
                    // report their own position in the file, such as $.objects[2].
                    for (std::size_t i = 0; i < objects->size(); ++i)
                        if (auto root = p.Builder->BuildObject((*objects)[i], "$.objects[" + std::to_string(i) + "]"))
                            p.Target->AddRoot(std::move(root));  // not live yet: inert
                }
            }
            p.Handle->_progress = kProgressBuilt;
            p.Next = Step::Fill;
            return true;
        }
        case Step::Fill: {
            // Fields wait until every root has been added, so a reference in the first object can
            // name the last one.
            std::vector<SceneObject*> roots;
            for (auto& r : p.Target->Roots()) roots.push_back(r.get());
            ReferenceResolver references(ReferenceResolver::Scope::Scene, &_templates, std::move(roots));
            p.Builder->FillFields(references);
            // The builder goes before the document it points into.
            p.Builder.reset();
            p.Doc = nlohmann::json();
            p.Handle->_progress = kProgressReady;
            p.Next = Step::Ready;
            return true;
        }
        case Step::Ready:
            return true;
    }
    return true;
}

// Works at any step, since both the builder and the scene may be missing. The preparation itself
// stays valid, and callers still read its handle afterwards.
void SceneManager::Drop(Preparation& p) {
    p.Builder.reset();
    if (p.Target) _runtime.UnloadScene(*p.Target);
    p.Target = nullptr;
    p.Handle->Finish(false);
}

void SceneManager::Failed(int buildIndex) {
    if (_loadFailed) _loadFailed(buildIndex);
}

void SceneManager::Replace(std::unique_ptr<Preparation> next) {
    if (_pending) {
        auto old = std::move(_pending);
        Log::Warning("The pending load of " + AssetDatabase::DisplayPath(old->File) + " was replaced by a load of " +
                     AssetDatabase::DisplayPath(next->File) + ".");
        Drop(*old);
    }
    _pending = std::move(next);
}

// The preparation stays local until it is ready, so a load that fails here leaves an earlier
// pending one in place. LoadSceneAsync differs: it replaces the pending load before its own file
// has been read.
bool SceneManager::LoadScene(int buildIndex) {
    if (!CheckIndex(buildIndex)) {
        Failed(buildIndex);
        return false;
    }
    auto p = Begin(buildIndex);
    while (p->Next != Preparation::Step::Ready)
        if (!Advance(*p)) {
            Drop(*p);
            Failed(buildIndex);
            return false;
        }
    Replace(std::move(p));
    return true;
}

std::shared_ptr<AsyncLoad> SceneManager::LoadSceneAsync(int buildIndex) {
    if (!CheckIndex(buildIndex)) {
        auto failed = std::make_shared<AsyncLoad>(buildIndex);
        failed->Finish(false);
        Failed(buildIndex);
        return failed;
    }
    auto p = Begin(buildIndex);
    // Copied before the preparation is moved away.
    auto handle = p->Handle;
    Replace(std::move(p));
    return handle;
}

// An asynchronous load needs three calls: the first reads, the second builds, the third fills and
// may activate at once. One from LoadScene arrives ready and skips to the activation test.
void SceneManager::OnEndOfFrame() {
    if (!_pending) return;
    if (_pending->Next != Preparation::Step::Ready) {
        // One step per frame keeps a big scene from stalling a single frame.
        if (!Advance(*_pending)) {
            // Taken out of _pending before the failure hook runs, so a load started from that hook
            // does not find the failed one and drop it a second time.
            auto failed = std::move(_pending);
            Drop(*failed);
            Failed(failed->Handle->BuildIndex());
            return;
        }
    }
    if (_pending->Next == Preparation::Step::Ready && _pending->Handle->AllowActivation()) {
        // Emptied first, because steps run by Activate may request another load. That request then
        // waits in _pending for a later run of this hook.
        auto p = std::move(_pending);
        Activate(*p);
    }
}

void SceneManager::Activate(Preparation& p) {
    Scene* scene = p.Target;
    Scene* persistent = &_runtime.PersistentScene();
    // Snapshot first: destroy steps of the old scenes may start a new load.
    std::vector<Scene*> old;
    for (auto& s : _runtime.Scenes())
        if (s.get() != scene && s.get() != persistent) old.push_back(s.get());
    // Unloading one scene may already have removed another from the snapshot, so each pointer is
    // only compared with the loaded scenes until it is found there.
    for (Scene* s : old) {
        bool stillLoaded = false;
        for (auto& loaded : _runtime.Scenes()) stillLoaded = stillLoaded || loaded.get() == s;
        if (stillLoaded) _runtime.UnloadScene(*s);
    }
    if (_beforeActivate) _beforeActivate(*scene);
    // Active before live, so objects made by create and enable steps land in the new scene.
    _runtime.SetActiveScene(scene);
    scene->SetLive(true);
    // Finished last, so success is reported only once the scene is live.
    p.Handle->Finish(true);
}

}  // namespace Engine
