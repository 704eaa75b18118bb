#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Component.h"
#include "Engine/Core/Transform.h"

namespace Engine {

class Scene;

// A node of a scene: name, layer, active flag, a transform, ordered children and
// components in the order they were added. An object owns its children and its
// components; a scene owns its root objects.
class SceneObject : public Object {
public:
    explicit SceneObject(std::string name = "Object", std::unique_ptr<Transform> transform = nullptr);
    ~SceneObject() override;

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    static constexpr int LayerCount = 32;  // layers are 0..31
    int Layer() const { return _layer; }
    void SetLayer(int layer) {
        if (layer == _layer) return;
        _layer = layer;
        ++s_layersVersion;
    }
    // Changes with every layer change anywhere, for caches of objects' layers.
    static std::uint64_t LayersVersion() { return s_layersVersion; }

    bool ActiveSelf() const { return _activeSelf; }
    // Active flag of this object, its parents and its scene together.
    bool ActiveInHierarchy() const;
    void SetActive(bool active);

    Scene* GetScene() const;
    Transform& GetTransform() const { return *_transform; }

    SceneObject* Parent() const { return _parent; }
    const std::vector<std::unique_ptr<SceneObject>>& Children() const { return _children; }
    int ChildCount() const { return static_cast<int>(_children.size()); }
    SceneObject* Child(int index) const;
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    // Moves this object under `parent` (nullptr: a root of its scene), keeping its
    // world pose when `worldPositionStays`, else its local values.
    void SetParent(SceneObject* parent, bool worldPositionStays = true);
    bool IsChildOf(const SceneObject* ancestor) const;  // true for the object itself too
    // A descendant by '/'-separated names, inactive ones included.
    SceneObject* FindChild(const std::string& path) const;
    // Adds a detached object as a child at `index` (-1: last).
    SceneObject* AddChild(std::unique_ptr<SceneObject> child, int index = -1);

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        return static_cast<T*>(AddComponent(std::make_unique<T>(std::forward<Args>(args)...)));
    }
    // Adds a component; on an active object its OnCreate and OnEnable run at once.
    Component* AddComponent(std::unique_ptr<Component> component);
    const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }

    // Changes with every change of shape or activity anywhere: parents, children,
    // sibling order, components added or removed, scenes going live, active and
    // enabled flags. Caches derived from the hierarchy (rectangles, draw and hit
    // order) compare against it instead of walking the hierarchy each frame.
    static std::uint64_t StructureVersion() { return s_structureVersion; }
    static void StructureChanged() { ++s_structureVersion; }

    template <class T>
    T* GetComponent() const {
        for (auto& c : _components)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : _components)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    // Depth first, this object first. Inactive objects are skipped unless asked for.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !ActiveInHierarchy()) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (auto& child : _children)
            if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    // This object first, then each parent.
    template <class T>
    T* GetComponentInParent() const {
        for (const SceneObject* o = this; o; o = o->_parent)
            if (auto* t = o->GetComponent<T>()) return t;
        return nullptr;
    }

    // Visits this object and every descendant, depth first, parents before children.
    template <class F>
    void ForEachInHierarchy(F&& fn) {
        fn(*this);
        for (std::size_t i = 0; i < _children.size(); ++i) _children[i]->ForEachInHierarchy(fn);
    }

private:
    friend class Scene;
    friend class Runtime;
    friend class Lifecycle;

    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !ActiveInHierarchy()) return;
        for (auto& c : _components)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (auto& child : _children) child->CollectInChildren<T>(out, includeInactive);
    }
    std::unique_ptr<SceneObject> DetachFromOwner();
    void RemoveComponent(Component* component);

    std::string _name;
    int _layer = 0;
    bool _activeSelf = true;
    Transform* _transform = nullptr;
    std::vector<std::unique_ptr<Component>> _components;
    std::vector<std::unique_ptr<SceneObject>> _children;
    SceneObject* _parent = nullptr;
    Scene* _scene = nullptr;  // set on roots; children ask their root
    inline static std::uint64_t s_structureVersion = 1;
    inline static std::uint64_t s_layersVersion = 1;
};

template <class T>
T* Component::GetComponent() const {
    return _owner->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return _owner->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
    return _owner->GetComponentInParent<T>();
}

}  // namespace Engine
