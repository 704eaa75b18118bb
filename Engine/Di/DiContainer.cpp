/*
 * Turns declared recipes into one shared instance per contract type and fills the fields of
 * services, components and template copies. AddBinding stores the recipes, Build runs them in
 * order, and InjectPending then fills the fields of what they made. Every lookup goes through
 * FindBinding, which picks the nearest container, and then InstanceOf on that container, which
 * creates a binding on demand while Build is running. The state moves from Declaring through
 * Building to Built or Failed, and decides which calls are accepted.
 */
#include "Engine/Di/DiContainer.h"

#include <algorithm>

#include "Engine/Core/Log.h"

namespace Engine {

namespace {

// Holds a template copy bound for the life of its container; the copy goes with it.
struct KeptCopy {
    explicit KeptCopy(SceneObject* copy) : Copy(copy) {}
    // The object can already be gone when the container lets go, so it is destroyed only if the
    // reference still finds it.
    ~KeptCopy() {
        if (SceneObject* object = Copy.Get()) DestroyImmediate(object);
    }
    // Two holders of one object would let the first to go destroy it under the other.
    KeptCopy(const KeptCopy&) = delete;
    KeptCopy& operator=(const KeptCopy&) = delete;
    Ref<SceneObject> Copy;
};

}  // namespace

DiContainer::DiContainer() = default;

// Registering here lets the parent's destructor clear this child's back pointer.
DiContainer::DiContainer(DiContainer& parent) : _parent(&parent) { parent._children.push_back(this); }

DiContainer::~DiContainer() {
    if (!_children.empty()) {
        Log::Error("[DiContainer] A container is destroyed before its child containers");
        // Without this, the child's own destructor would later reach into the list of a dead
        // parent.
        for (DiContainer* child : _children) child->_parent = nullptr;
    }
    // Released by hand because a vector does not promise an order for destroying its elements.
    // With A, B, C declared, C goes first, even if B was created on demand before A.
    for (auto it = _bindings.rbegin(); it != _bindings.rend(); ++it) {
        it->Result = Made{};
        it->Make = nullptr;  // a binding not created yet may still hold its instance
    }
    if (_parent) {
        auto& siblings = _parent->_children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
}

void DiContainer::AddBinding(std::type_index contract, std::string name, bool runsSceneCode,
                             std::function<Made(DiContainer&)> make) {
    if (_state != State::Declaring)
        DiError::Raise("[DiContainer] Cannot bind " + name + ": the container is already built");
    // Only this container's own index is checked, so a child may bind a type its parent also binds
    // and hide the parent's.
    if (_index.count(contract)) DiError::Raise("[DiContainer] " + name + " is bound twice in one container");
    // The index keeps a position rather than a pointer, since the vector may still move its
    // elements while bindings are declared. The size before the push is the new binding's
    // position: 0 for the first.
    _index.emplace(contract, _bindings.size());
    _bindings.push_back(Binding{contract, std::move(name), runsSceneCode, std::move(make), BindingState::NotCreated, {}});
}

void DiContainer::Build() {
    if (_state != State::Declaring) DiError::Raise("[DiContainer] Build was already called on this container");
    if (_parent && !_parent->IsBuilt())
        DiError::Raise("[DiContainer] A child container can only be built after its parent");
    _state = State::Building;
    try {
        // Bindings that an earlier recipe resolved are skipped. If binding 0 needs binding 2, both
        // exist after the first step and only binding 1 is left to create.
        for (std::size_t i = 0; i < _bindings.size(); ++i)
            if (_bindings[i].Status == BindingState::NotCreated) CreateBinding(_bindings[i]);
        InjectPending();
    } catch (...) {
        // Failed is final: no call leads back to Declaring, and resolving or injecting is refused
        // from here on.
        _state = State::Failed;
        // An exception skips the pop in CreateBinding, so the stack may still hold entries.
        _creating.clear();
        throw;
    }
    _state = State::Built;
}

void DiContainer::CreateBinding(Binding& binding) {
    // A template copy runs its create step at once, so what it may call must be complete.
    if (binding.RunsSceneCode) InjectPending();
    // Marked before the recipe runs, so a recipe that comes back to this binding is caught in
    // InstanceOf instead of recursing forever.
    binding.Status = BindingState::Creating;
    _creating.push_back(&binding);
    // The recipe may resolve other bindings and so nest further calls of this method. The
    // reference stays valid because AddBinding refuses to grow the vector once Build has started.
    Made made = binding.Make(*this);
    _creating.pop_back();
    binding.Result = std::move(made);
    binding.Make = nullptr;  // the result now holds what the recipe held
    binding.Status = BindingState::Created;
}

void DiContainer::InjectPending() {
    // Index loop: injecting one may create later ones on demand, which this pass then reaches.
    for (std::size_t i = 0; i < _bindings.size(); ++i) {
        Binding& binding = _bindings[i];
        if (binding.Status != BindingState::Created) continue;
        // Set before injecting: a field may need a template binding, whose creation starts another
        // pass, and that pass must not inject this instance again.
        binding.Status = BindingState::Ready;
        if (binding.Result.InjectFields) binding.Result.InjectFields(*this);
    }
}

// During Build the returned instance may still lack its injected fields; only its construction is
// complete.
void* DiContainer::InstanceOf(Binding& binding) {
    if (binding.Status == BindingState::Creating) {
        std::string chain;
        // Starts at the repeated binding, leaving out those that merely led to it. With A, B, C
        // being created and C asking for B, the text reads B -> C -> B.
        auto first = std::find(_creating.begin(), _creating.end(), &binding);
        for (auto it = first; it != _creating.end(); ++it) chain += (*it)->Name + " -> ";
        DiError::Raise("[DiContainer] Circular dependency: " + chain + binding.Name);
    }
    // Only a container being built has bindings not yet created; parents are always built.
    if (binding.Status == BindingState::NotCreated) CreateBinding(binding);
    return binding.Result.Instance;
}

// The nearest container wins. The owner is handed back because the instance must be created there,
// with that container's own stack and recipes.
DiContainer::Binding* DiContainer::FindBinding(std::type_index type, DiContainer*& owner) {
    for (DiContainer* c = this; c; c = c->_parent) {
        auto it = c->_index.find(type);
        if (it == c->_index.end()) continue;
        owner = c;
        return &c->_bindings[it->second];
    }
    owner = nullptr;
    return nullptr;
}

// Looks at declarations only, so it also answers before Build and creates nothing.
bool DiContainer::HasBinding(std::type_index type) const {
    for (const DiContainer* c = this; c; c = c->_parent)
        if (c->_index.count(type)) return true;
    return false;
}

// Building is accepted because recipes and field injection resolve while Build runs. The name is
// passed as a function, so its text is made only for an error.
void DiContainer::RequireResolvable(NameFn name) const {
    if (_state != State::Building && _state != State::Built)
        DiError::Raise("[DiContainer] Cannot resolve " + name() + ": the container is not built");
}

void DiContainer::RequireUsable() const {
    if (_state != State::Building && _state != State::Built)
        DiError::Raise("[DiContainer] Cannot inject: the container is not built");
}

// Names whoever asked: the receiver being injected if there is one, otherwise the innermost
// binding under creation in this container.
void DiContainer::RaiseUnresolved(NameFn name, const Injector* receiver) const {
    std::string message = "[DiContainer] No binding for " + name();
    if (receiver) message += ", needed by " + receiver->ReceiverName();
    else if (!_creating.empty()) message += ", needed by " + _creating.back()->Name;
    DiError::Raise(message);
}

void* DiContainer::ResolveErased(std::type_index type, NameFn name, const Injector* receiver) {
    RequireResolvable(name);
    DiContainer* owner = nullptr;
    Binding* binding = FindBinding(type, owner);
    if (!binding) RaiseUnresolved(name, receiver);
    return owner->InstanceOf(*binding);
}

// Null means only that no binding exists; a cycle or a container that is not built still raises.
void* DiContainer::TryResolveErased(std::type_index type, NameFn name) {
    RequireResolvable(name);
    DiContainer* owner = nullptr;
    Binding* binding = FindBinding(type, owner);
    return binding ? owner->InstanceOf(*binding) : nullptr;
}

std::shared_ptr<void> DiContainer::ResolveSharedErased(std::type_index type, NameFn name, const Injector* receiver) {
    RequireResolvable(name);
    DiContainer* owner = nullptr;
    Binding* binding = FindBinding(type, owner);
    if (!binding) RaiseUnresolved(name, receiver);
    // Must come before the holder is read, since creating the binding is what fills it.
    void* instance = owner->InstanceOf(*binding);
    // Aliasing: shares the holder when there is one, else only points.
    return std::shared_ptr<void>(binding->Result.Holder, instance);
}

std::shared_ptr<void> DiContainer::InstantiateKept(const SceneObject& tmpl, const std::string& contractName,
                                                   SceneObject*& copy) {
    Runtime* runtime = Runtime::Current();
    if (!runtime)
        DiError::Raise("[DiContainer] Cannot bind " + contractName + " from template " + tmpl.Name() +
                       ": no runtime is running");
    InstantiateOptions options;
    // Straight into the persistent scene: it survives loads and is live, so the copy's
    // create and enable steps run now, after its injection.
    options.TargetScene = &runtime->PersistentScene();
    // Fields are set before the copy activates, which is why CreateBinding completes the earlier
    // instances first.
    options.BeforeActivate = [this](SceneObject& object) { Inject(object); };
    copy = runtime->Instantiate(tmpl, options);
    if (!copy)
        DiError::Raise("[DiContainer] Cannot bind " + contractName + " from template " + tmpl.Name() +
                       ": the copy destroyed itself");
    // This becomes the binding's holder, so the copy is destroyed when the last share of it is
    // released.
    return std::make_shared<KeptCopy>(copy);
}

void DiContainer::RaiseNullBinding(const std::string& contractName) {
    DiError::Raise("[DiContainer] Cannot bind " + contractName + " to nothing");
}

void DiContainer::RaiseEmptyFactory(const std::string& contractName) {
    DiError::Raise("[DiContainer] The factory of " + contractName + " returned nothing");
}

// The recipe's local keeper already holds the copy at this point, so unwinding destroys it.
void DiContainer::RaiseMissingComponent(const std::string& templateName, const std::string& contractName) {
    DiError::Raise("[DiContainer] Template " + templateName + " has no " + contractName + " component");
}

// ---- Injection ------------------------------------------------------------------

void DiContainer::Inject(Component& component) {
    RequireUsable();
    // Components without the interface are passed over silently.
    if (auto* injectable = dynamic_cast<IInjectable*>(&component)) {
        Injector in(*this, component.TypeName());
        injectable->InjectFields(in);
    }
}

void DiContainer::Inject(SceneObject& object) {
    RequireUsable();
    // Snapshot first: fields are set, nothing else runs, but keep the walk independent of it.
    std::vector<Ref<Component>> targets;
    object.ForEachInHierarchy([&](SceneObject& o) {
        for (auto& c : o.Components()) targets.emplace_back(c.get());
    });
    // A target destroyed before its turn yields null and is skipped.
    for (auto& target : targets)
        if (Component* c = target.Get()) Inject(*c);
}

void DiContainer::InjectScene(Scene& scene) {
    RequireUsable();
    // A late call only warns; the fields are still filled below.
    if (scene.IsLive())
        Log::Warning("[DiContainer] Scene " + scene.Name() +
                     " is injected after it went live: its objects were created without their fields");
    std::vector<Ref<Component>> targets;
    scene.ForEachObject([&](SceneObject& o) {
        for (auto& c : o.Components()) targets.emplace_back(c.get());
    });
    for (auto& target : targets)
        if (Component* c = target.Get()) Inject(*c);
}

SceneObject* DiContainer::InstantiateInjected(const SceneObject& tmpl, InstantiateOptions options) {
    RequireUsable();
    // Taken out first because the next statement overwrites the slot it sits in.
    auto after = std::move(options.BeforeActivate);
    // Injection comes first so that the caller's hook sees a copy with its fields set.
    options.BeforeActivate = [this, after = std::move(after)](SceneObject& copy) {
        Inject(copy);
        if (after) after(copy);
    };
    return Instantiate(tmpl, options);
}

SceneObject* DiContainer::InstantiateInjected(const SceneObject& tmpl, const Vec3& position, const Quat& rotation,
                                              Transform* parent) {
    InstantiateOptions options;
    options.Parent = parent;
    options.Position = position;
    options.Rotation = rotation;
    // Goes through the other overload, so the injection hook is installed in one place.
    return InstantiateInjected(tmpl, std::move(options));
}

}  // namespace Engine
