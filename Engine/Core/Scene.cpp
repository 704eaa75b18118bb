/*
 * Holds the root objects of a scene and switches their trees on or off with the live flag. AddRoot
 * starts a new root at once when the scene is live, while SetLive starts or stops the roots
 * already held. Destruction runs the lifecycle steps over the trees before it frees them.
 */
#include "Engine/Core/Scene.h"

#include "Engine/Core/Lifecycle.h"

namespace Engine {

Scene::~Scene() {
    // Disable and destroy steps run while everything is still in place.
    for (std::size_t i = 0; i < _roots.size(); ++i) Lifecycle::DestroyTree(*_roots[i]);
    _roots.clear();
    SceneObject::StructureChanged();
}

void Scene::SetLive(bool live) {
    if (_live == live) return;
    _live = live;
    SceneObject::StructureChanged();
    // Callbacks may add or destroy roots, so the loop walks references taken beforehand. A root
    // added meanwhile is started by AddRoot, as _live is already set.
    std::vector<Ref<SceneObject>> roots;
    for (auto& r : _roots) roots.emplace_back(r.get());
    for (auto& r : roots) {
        if (!r || !r->ActiveSelf()) continue;
        if (live) Lifecycle::Activate(*r);
        else Lifecycle::Deactivate(*r);
    }
}

SceneObject* Scene::AddRoot(std::unique_ptr<SceneObject> object, int index) {
    SceneObject::StructureChanged();
    SceneObject* raw = object.get();
    raw->_parent = nullptr;
    raw->_scene = this;
    raw->GetTransform().NotifyHierarchyChanged();
    if (index < 0 || index > static_cast<int>(_roots.size())) _roots.push_back(std::move(object));
    else _roots.insert(_roots.begin() + index, std::move(object));
    if (raw->ActiveInHierarchy()) Lifecycle::Activate(*raw);
    return raw;
}

SceneObject* Scene::CreateObject(const std::string& name) { return AddRoot(std::make_unique<SceneObject>(name)); }

SceneObject* Scene::Find(const std::string& path) const {
    auto slash = path.find('/');
    std::string first = path.substr(0, slash);
    for (auto& r : _roots) {
        if (r->Name() != first) continue;
        if (slash == std::string::npos) return r.get();
        // A root that lacks the rest of the path does not end the search: with two roots named A,
        // "A/B" is found under the second.
        if (auto* found = r->FindChild(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

}  // namespace Engine
