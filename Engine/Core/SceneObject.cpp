/*
 * Runs the create, enable, disable and destroy steps of behaviours as objects are added, moved,
 * switched or destroyed. Changes to the tree update links and flags first, then use
 * ActiveInHierarchy to decide whether Lifecycle has to act; Lifecycle handles an object's
 * components before its children. Callbacks may change the very tree being walked, so the walks go
 * over Ref snapshots, and flags on the behaviour keep a step from running twice. Edits also raise
 * StructureVersion, which caches compare against.
 */
#include "Engine/Core/SceneObject.h"

#include <algorithm>

#include "Engine/Core/Lifecycle.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Core/Scene.h"

namespace Engine {

// ---- Lifecycle ------------------------------------------------------------------

namespace {
// Callbacks can add or remove components and so reallocate the object's list, which is why callers
// walk these references. A component destroyed meanwhile reads as null and is passed over.
std::vector<Ref<Component>> Snapshot(const SceneObject& object) {
    std::vector<Ref<Component>> out;
    for (auto& c : object.Components()) out.emplace_back(c.get());
    return out;
}
}  // namespace

// The create step runs even for a disabled behaviour, as long as its object is active; the enable
// step also needs the enabled flag. Both flags are set before their callback, so a nested call
// from inside it does not repeat the step.
void Lifecycle::ActivateBehaviour(Behaviour& b) {
    Ref<Behaviour> alive(&b);
    if (!b._created) {
        b._created = true;
        if (auto* rt = Runtime::Current()) rt->RegisterBehaviour(&b);
        b.OnCreate();
        // OnCreate may have destroyed the behaviour or switched its object off. In the second case
        // the enable step waits for the next activation, which skips creation because _created is
        // set.
        if (!alive || !b.Owner().ActiveInHierarchy()) return;
    }
    // If OnCreate disables and then enables the behaviour, the nested call has already sent
    // OnEnable, and _enabledNotified stops a second one here.
    if (b._enabled && !b._enabledNotified) {
        b._enabledNotified = true;
        b.OnEnable();
        if (!alive) return;
        // Enabling again before the start has run must not queue it twice.
        if (!b._started && !b._startQueued) {
            b._startQueued = true;
            if (auto* rt = Runtime::Current()) rt->QueueStart(&b);
        }
    }
}

void Lifecycle::DeactivateBehaviour(Behaviour& b) {
    // OnDisable is sent only to balance an earlier OnEnable, so walking a tree that is already
    // inactive does nothing.
    if (!b._enabledNotified) return;
    b._enabledNotified = false;
    b.OnDisable();
}

void Lifecycle::Activate(SceneObject& object) {
    Ref<SceneObject> self(&object);
    auto components = Snapshot(object);
    for (auto& c : components) {
        // The reference is tested first because a callback may have destroyed the object. One that
        // switched it off has already run Deactivate, and going on would enable behaviours on an
        // inactive object.
        if (!self || !object.ActiveInHierarchy()) return;
        if (auto* b = dynamic_cast<Behaviour*>(c.Get())) ActivateBehaviour(*b);
    }
    std::vector<Ref<SceneObject>> children;
    for (auto& child : object._children) children.emplace_back(child.get());
    for (auto& child : children) {
        if (!self || !object.ActiveInHierarchy()) return;
        // A child with its own flag off stays inert, with its whole subtree, until SetActive turns
        // it on.
        if (child && child->ActiveSelf()) Activate(*child);
    }
}

// Active flags are not consulted, since they have usually changed by now; _enabledNotified alone
// tells which behaviours still need OnDisable.
void Lifecycle::Deactivate(SceneObject& object) {
    Ref<SceneObject> self(&object);
    auto components = Snapshot(object);
    for (auto& c : components) {
        if (auto* b = dynamic_cast<Behaviour*>(c.Get())) DeactivateBehaviour(*b);
    }
    std::vector<Ref<SceneObject>> children;
    for (auto& child : object._children) children.emplace_back(child.get());
    for (auto& child : children)
        if (child) Deactivate(*child);
}

namespace {
void CollectTree(SceneObject& o, std::vector<Ref<SceneObject>>& out) {
    out.emplace_back(&o);
    for (auto& child : o.Children()) CollectTree(*child, out);
}
}  // namespace

// Works in three passes over the whole tree: disable, destroy callbacks, then marking. OnDisable
// and OnDestroy can therefore still reach the other objects of the tree, which a single pass would
// already have marked. The memory stays with the owner, who frees it afterwards.
void Lifecycle::DestroyTree(SceneObject& object) {
    if (object.IsDestroyed()) return;
    SceneObject::StructureChanged();
    std::vector<Ref<SceneObject>> tree;
    CollectTree(object, tree);
    // The first call already covers the descendants; later calls reach only behaviours that were
    // enabled again in between.
    for (auto& o : tree)
        if (o) Deactivate(*o);
    for (auto& o : tree) {
        if (!o) continue;
        auto components = Snapshot(*o);
        for (auto& c : components) {
            auto* b = dynamic_cast<Behaviour*>(c.Get());
            // A behaviour that never ran OnCreate gets no OnDestroy. Clearing the flag first keeps
            // a nested destroy from sending it again.
            if (b && b->_created) {
                b->_created = false;
                b->OnDestroy();
            }
        }
    }
    for (auto& o : tree) {
        if (!o) continue;
        for (auto& c : o->_components) c->MarkDestroyed();
        o->MarkDestroyed();
    }
}

void Lifecycle::DestroyComponent(Component& component) {
    if (component.IsDestroyed()) return;
    // SceneObject keeps a raw pointer to its own transform and GetTransform dereferences it, so
    // that transform has to live as long as the object.
    if (dynamic_cast<Transform*>(&component) && component.OwnerPtr() &&
        &component.Owner().GetTransform() == &component) {
        Log::Error("A transform cannot be destroyed on its own; destroy its object instead.");
        return;
    }
    Ref<Component> alive(&component);
    if (auto* b = dynamic_cast<Behaviour*>(&component)) {
        DeactivateBehaviour(*b);
        // OnDisable may itself have destroyed the component, so the reference is checked before
        // each further use.
        if (alive && b->_created) {
            b->_created = false;
            b->OnDestroy();
        }
    }
    if (!alive) return;
    SceneObject::StructureChanged();
    component.MarkDestroyed();
    // This frees the component, so nothing may touch it afterwards.
    if (auto* owner = component.OwnerPtr()) owner->RemoveComponent(&component);
}

// ---- Behaviour --------------------------------------------------------------------

void Behaviour::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    SceneObject::StructureChanged();
    // On an inactive object only the flag is stored; Activate reads it later and sends OnEnable
    // then.
    if (!OwnerPtr() || !Owner().ActiveInHierarchy()) return;
    if (enabled) Lifecycle::ActivateBehaviour(*this);
    else Lifecycle::DeactivateBehaviour(*this);
}

bool Behaviour::IsActiveAndEnabled() const { return _enabled && OwnerPtr() && Owner().ActiveInHierarchy(); }

// ---- SceneObject ------------------------------------------------------------------

SceneObject::SceneObject(std::string name, std::unique_ptr<Transform> transform) : _name(std::move(name)) {
    // The transform becomes the first component, and it is put in directly, without the
    // OnAddedToObject call that AddComponent makes.
    if (!transform) transform = std::make_unique<Transform>();
    transform->_owner = this;
    _transform = transform.get();
    _components.push_back(std::move(transform));
}

SceneObject::~SceneObject() {
    StructureChanged();
    // Children first, then components; everything reads as missing from here on.
    _children.clear();
    for (auto& c : _components) c->MarkDestroyed();
    _components.clear();
}

// Only a root stores its scene, so moving a subtree never has to update the descendants. A
// detached tree gives null.
Scene* SceneObject::GetScene() const {
    const SceneObject* o = this;
    while (o->_parent) o = o->_parent;
    return o->_scene;
}

// Walks up to the root on every call. One inactive or destroyed ancestor is enough for false, and
// so is a root without a live scene, which keeps detached copies inert.
bool SceneObject::ActiveInHierarchy() const {
    const SceneObject* o = this;
    while (o) {
        if (!o->_activeSelf || o->IsDestroyed()) return false;
        if (!o->_parent) return o->_scene && o->_scene->IsLive();
        o = o->_parent;
    }
    return false;
}

void SceneObject::SetActive(bool active) {
    if (_activeSelf == active) return;
    bool before = ActiveInHierarchy();
    _activeSelf = active;
    StructureChanged();
    bool after = ActiveInHierarchy();
    // Under an inactive parent the result is false before and after, so the flag changes without
    // any callback.
    if (before == after) return;
    if (after) Lifecycle::Activate(*this);
    else Lifecycle::Deactivate(*this);
}

SceneObject* SceneObject::Child(int index) const {
    if (index < 0 || index >= ChildCount()) return nullptr;
    return _children[static_cast<std::size_t>(index)].get();
}

int SceneObject::SiblingIndex() const {
    // With neither parent nor scene, _children only gives the reference something to bind to; the
    // next line returns before it is used.
    const auto& list = _parent ? _parent->_children : (_scene ? _scene->_roots : _children);
    if (!_parent && !_scene) return 0;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return static_cast<int>(i);
    return 0;
}

void SceneObject::SetSiblingIndex(int index) {
    auto* list = _parent ? &_parent->_children : (_scene ? &_scene->_roots : nullptr);
    if (!list) return;
    int current = SiblingIndex();
    auto owned = std::move((*list)[static_cast<std::size_t>(current)]);
    StructureChanged();
    list->erase(list->begin() + current);
    // The index counts positions after the removal: moving A to 2 in A, B, C, D gives B, C, A, D.
    // Clamping lets any large index mean last.
    index = std::clamp(index, 0, static_cast<int>(list->size()));
    list->insert(list->begin() + index, std::move(owned));
}

// Takes the object out of its owner's list but leaves _parent and _scene as they were, for the
// caller to set. The caller must keep the result, because dropping it destroys the object. Null
// means that no list held it.
std::unique_ptr<SceneObject> SceneObject::DetachFromOwner() {
    StructureChanged();
    auto* list = _parent ? &_parent->_children : (_scene ? &_scene->_roots : nullptr);
    if (!list) return nullptr;
    for (auto it = list->begin(); it != list->end(); ++it) {
        if (it->get() == this) {
            auto owned = std::move(*it);
            list->erase(it);
            return owned;
        }
    }
    return nullptr;
}

void SceneObject::SetParent(SceneObject* parent, bool worldPositionStays) {
    // A null parent with a scene set means the object is a root already. Without a scene it goes
    // on and ends at the error for objects nobody owns.
    if (parent == _parent && (parent || _scene)) return;
    StructureChanged();
    // IsChildOf counts the object itself, so parenting an object to itself is refused here too.
    if (parent && parent->IsChildOf(this)) {
        Log::Error("Cannot parent an object under its own descendant: " + _name);
        return;
    }
    // Scene, world pose and activity all depend on the old parent chain, so they are read before
    // the links change.
    Scene* scene = GetScene();
    Vec3 worldPos = _transform->Position();
    Quat worldRot = _transform->Rotation();
    Vec3 worldScale = _transform->LossyScale();
    bool before = ActiveInHierarchy();
    auto owned = DetachFromOwner();
    if (!owned) {
        Log::Error("SetParent on an object nobody owns: " + _name);
        return;
    }
    if (parent) {
        _scene = nullptr;
        _parent = parent;
        parent->_children.push_back(std::move(owned));
    } else {
        _parent = nullptr;
        _scene = scene;
        if (scene) scene->_roots.push_back(std::move(owned));
        else owned.release();  // unreachable: a detached object has no owner to come from
    }
    _transform->NotifyHierarchyChanged();
    // The cached pose was marked stale just above, so these setters convert the saved world values
    // against the new parent.
    if (worldPositionStays) {
        _transform->SetPosition(worldPos);
        _transform->SetRotation(worldRot);
        // A world scale of 6 under a parent scale of 2 becomes a local scale of 3. On an axis
        // where the parent scale is 0 the world value is kept.
        Vec3 parentScale = parent ? parent->GetTransform().LossyScale() : Vec3(1.0f);
        auto safeDiv = [](float a, float b) { return b == 0.0f ? a : a / b; };
        _transform->SetLocalScale(
            {safeDiv(worldScale.x, parentScale.x), safeDiv(worldScale.y, parentScale.y), safeDiv(worldScale.z, parentScale.z)});
    }
    bool after = ActiveInHierarchy();
    // A move between two active places sends no callbacks; only a change of activity does.
    if (before != after) {
        if (after) Lifecycle::Activate(*this);
        else Lifecycle::Deactivate(*this);
    }
}

bool SceneObject::IsChildOf(const SceneObject* ancestor) const {
    for (const SceneObject* o = this; o; o = o->_parent)
        if (o == ancestor) return true;
    return false;
}

// Takes the first child with a matching name at each level and does not go back: if two children
// are named A and only the second holds B, "A/B" gives null.
SceneObject* SceneObject::FindChild(const std::string& path) const {
    const SceneObject* current = this;
    std::size_t start = 0;
    while (current && start <= path.size()) {
        auto slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        const SceneObject* next = nullptr;
        for (auto& child : current->_children)
            if (child->_name == part) {
                next = child.get();
                break;
            }
        current = next;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return const_cast<SceneObject*>(current);
}

SceneObject* SceneObject::AddChild(std::unique_ptr<SceneObject> child, int index) {
    StructureChanged();
    SceneObject* raw = child.get();
    raw->_parent = this;
    raw->_scene = nullptr;
    raw->_transform->NotifyHierarchyChanged();
    if (index < 0 || index > ChildCount()) _children.push_back(std::move(child));
    else _children.insert(_children.begin() + index, std::move(child));
    // Activation comes last, so callbacks already find the object in its parent's list.
    if (raw->ActiveInHierarchy()) Lifecycle::Activate(*raw);
    return raw;
}

Component* SceneObject::AddComponent(std::unique_ptr<Component> component) {
    StructureChanged();
    Component* raw = component.get();
    raw->_owner = this;
    _components.push_back(std::move(component));
    // The component is in the list and has its owner by now, so the callback can use both. On an
    // inactive object, creation is left to a later Activate.
    raw->OnAddedToObject();
    if (auto* b = dynamic_cast<Behaviour*>(raw); b && ActiveInHierarchy()) Lifecycle::ActivateBehaviour(*b);
    return raw;
}

void SceneObject::RemoveComponent(Component* component) {
    StructureChanged();
    for (auto it = _components.begin(); it != _components.end(); ++it) {
        if (it->get() == component) {
            // Called while the component is still in the list; the erase below then frees it.
            component->OnRemovingFromObject();
            _components.erase(it);
            return;
        }
    }
}

// ---- Reference field support ---------------------------------------------------------

bool detail::IsSceneObject(Object* o) { return dynamic_cast<SceneObject*>(o) != nullptr; }

Component* detail::FindComponentOn(SceneObject& object, bool (*accepts)(Object*)) {
    for (auto& c : object.Components())
        if (accepts(c.get())) return c.get();
    return nullptr;
}

// ---- Component ----------------------------------------------------------------------

Transform& Component::GetTransform() const { return _owner->GetTransform(); }
const std::string& Component::Name() const { return _owner->Name(); }

}  // namespace Engine
