#pragma once
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "Engine/Core/Runtime.h"
#include "Engine/Di/DiError.h"
#include "Engine/Di/DiTypeName.h"
#include "Engine/Di/IInjectable.h"
#include "Engine/Di/Injector.h"

namespace Engine {

// One dependency-injection scope.
//
// Bindings map a contract type to one shared instance of this container. They
// are declared first (usually by installers), then Build creates every instance
// eagerly, in declaration order, and after that fills their injected fields, so
// services may refer to each other whatever their order. A binding that another
// one needs while being created (a factory or constructor parameter) is created
// at that moment; a true cycle of such needs is an error. Before a binding that
// instantiates a template (whose create step runs user code at once) every
// instance created so far gets its fields first.
//
// A child container resolves from itself first, then from its parent; the parent
// is built first and must outlive it. Destroying a container releases its
// instances in reverse declaration order.
//
// Failures (no binding for a type, a type bound twice, a cycle, use before Build)
// log an error naming the type and throw DiError; during Build the container is
// then left unusable.
class DiContainer {
public:
    DiContainer();
    explicit DiContainer(DiContainer& parent);
    ~DiContainer();
    DiContainer(const DiContainer&) = delete;
    DiContainer& operator=(const DiContainer&) = delete;

    DiContainer* Parent() const { return _parent; }
    std::unique_ptr<DiContainer> CreateChild() { return std::make_unique<DiContainer>(*this); }

    // ---- Bindings: declared before Build, one per contract type in a container. ----

    // An existing instance. The container does not own a raw pointer and does not
    // inject it: whoever made it has set it up.
    template <class T>
    void BindInstance(T* instance) {
        CheckContract<T>();
        if (!instance) RaiseNullBinding(DiTypeName<T>());
        AddBinding(typeid(T), DiTypeName<T>(), false,
                   [instance](DiContainer&) { return Made{nullptr, static_cast<void*>(instance), {}}; });
    }
    template <class T>
    void BindInstance(std::shared_ptr<T> instance) {
        CheckContract<T>();
        if (!instance) RaiseNullBinding(DiTypeName<T>());
        AddBinding(typeid(T), DiTypeName<T>(), false, [instance = std::move(instance)](DiContainer&) {
            return Made{instance, static_cast<void*>(instance.get()), {}};
        });
    }

    // A new Impl, default-constructed, then injected.
    template <class Contract, class Impl = Contract>
    void Bind() {
        CheckContract<Contract>();
        static_assert(std::is_convertible_v<Impl*, Contract*>, "Impl must derive from Contract");
        static_assert(std::is_default_constructible_v<Impl>, "Bind<T>() needs a parameterless constructor");
        AddBinding(typeid(Contract), DiTypeName<Contract>(), false,
                   [](DiContainer&) { return MadeFrom<Contract>(std::make_shared<Impl>()); });
    }

    // The result of `factory`, called with the container being built, then injected.
    template <class T>
    void BindFactory(std::function<std::shared_ptr<T>(DiContainer&)> factory) {
        CheckContract<T>();
        if (!factory) RaiseNullBinding(DiTypeName<T>());
        AddBinding(typeid(T), DiTypeName<T>(), false, [factory = std::move(factory)](DiContainer& container) {
            std::shared_ptr<T> made = factory(container);
            if (!made) RaiseEmptyFactory(DiTypeName<T>());
            return MadeFrom<T>(std::move(made));
        });
    }

    // A copy of `tmpl`, instantiated through this container (its behaviours are
    // injected before their create step) into the persistent scene, so it survives
    // scene loads; the bound instance is the copy's first T component, the root
    // first. The copy lives as long as this container. `tmpl` must outlive Build.
    template <class T>
    void BindComponentFromTemplate(const SceneObject& tmpl) {
        CheckContract<T>();
        AddBinding(typeid(T), DiTypeName<T>(), true, [&tmpl](DiContainer& container) {
            SceneObject* copy = nullptr;
            std::shared_ptr<void> keeper = container.InstantiateKept(tmpl, DiTypeName<T>(), copy);
            T* component = copy->GetComponentInChildren<T>(true);
            if (!component) RaiseMissingComponent(tmpl.Name(), DiTypeName<T>());
            return Made{std::move(keeper), static_cast<void*>(component), {}};
        });
    }

    // A new T constructed as T(args...), each parameter resolved from the container
    // in order; a parameter is `X*` or `std::shared_ptr<X>` (`DiContainer*` gives
    // the container). The new instance is then injected like any other.
    template <class T, class... Args>
    void BindWithConstructor() {
        CheckContract<T>();
        static_assert(std::is_constructible_v<T, Args...>, "T has no constructor taking these parameters");
        AddBinding(typeid(T), DiTypeName<T>(), false, [](DiContainer& container) {
            // A braced list resolves left to right, so errors and creation follow parameter order.
            std::tuple<Args...> args{container.ResolveParameter<Args>()...};
            auto made = std::apply([](Args&... a) { return std::make_shared<T>(a...); }, args);
            return MadeFrom<T>(std::move(made));
        });
    }

    // Creates every instance, then fills their fields. Once per container; a child
    // is built after its parent.
    void Build();
    bool IsBuilt() const { return _state == State::Built; }

    // ---- Resolution: after Build (or from factories and injection during it). ----

    template <class T>
    bool HasBinding() const {
        return HasBinding(typeid(T));
    }
    bool HasBinding(std::type_index type) const;

    // Never null: a missing binding throws.
    template <class T>
    T* Resolve() {
        if constexpr (std::is_same_v<std::remove_cv_t<T>, DiContainer>) return this;
        else return static_cast<T*>(ResolveErased(typeid(T), &DiTypeName<std::remove_cv_t<T>>, nullptr));
    }
    // Null when neither this container nor a parent binds T.
    template <class T>
    T* TryResolve() {
        if constexpr (std::is_same_v<std::remove_cv_t<T>, DiContainer>) return this;
        else return static_cast<T*>(TryResolveErased(typeid(T), &DiTypeName<std::remove_cv_t<T>>));
    }
    // Shares ownership of an owned instance; only points at one the container does not own.
    template <class T>
    std::shared_ptr<T> ResolveShared() {
        static_assert(!std::is_same_v<std::remove_cv_t<T>, DiContainer>, "resolve the container as a pointer");
        return std::static_pointer_cast<T>(
            ResolveSharedErased(typeid(T), &DiTypeName<std::remove_cv_t<T>>, nullptr));
    }

    // ---- Injection, always by this container (a scene's objects get the scene's). ----

    // Every component of every object of a scene that is not live yet, inactive
    // objects included, in hierarchy order; their create and enable steps then run
    // with fields set when the scene goes live.
    void InjectScene(Scene& scene);
    // Instantiates a template and injects every component of the copy before the
    // copy's create step; `options.BeforeActivate`, if any, runs after that.
    SceneObject* InstantiateInjected(const SceneObject& tmpl, InstantiateOptions options = {});
    SceneObject* InstantiateInjected(const SceneObject& tmpl, const Vec3& position, const Quat& rotation,
                                     Transform* parent = nullptr);
    // Fills fields now: on a live object its create and enable steps have already run.
    void Inject(SceneObject& object);  // the object and its descendants, inactive ones too
    void Inject(Component& component);  // only if it implements IInjectable
    template <class T>
        requires(!std::is_base_of_v<Component, T> && !std::is_base_of_v<SceneObject, T>)
    void Inject(T& object) {
        static_assert(HasInjectFields<T> || std::is_polymorphic_v<T>, "T lists no injected fields");
        RequireUsable();
        InjectAny(object);
    }
    // Adds the component first (on an active object its create and enable steps run
    // inside AddComponent), then injects it. Null if it destroyed itself meanwhile.
    template <class T, class... Args>
    T* AddComponentInjected(SceneObject& object, Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        static_assert(!HasInjectFields<T> || std::is_base_of_v<IInjectable, T>,
                      "components expose their injected fields through IInjectable");
        RequireUsable();
        T* component = object.AddComponent<T>(std::forward<Args>(args)...);
        Ref<Component> alive(component);
        if (!alive) return nullptr;
        Inject(*component);
        return alive ? component : nullptr;
    }
    // A plain object from its parameterless constructor, then injected (systems are made so).
    template <class T>
    std::unique_ptr<T> Create() {
        static_assert(std::is_default_constructible_v<T>, "Create<T>() needs a parameterless constructor");
        RequireUsable();
        auto object = std::make_unique<T>();
        InjectAny(*object);
        return object;
    }

private:
    friend class Injector;
    using NameFn = std::string (*)();
    enum class State { Declaring, Building, Built, Failed };
    enum class BindingState { NotCreated, Creating, Created, Ready };

    struct Made {
        std::shared_ptr<void> Holder;  // owns the instance; empty when the container does not
        void* Instance = nullptr;      // as the contract type
        std::function<void(DiContainer&)> InjectFields;  // empty: nothing to inject
    };
    struct Binding {
        std::type_index Contract;
        std::string Name;
        bool RunsSceneCode = false;
        std::function<Made(DiContainer&)> Make;
        BindingState Status = BindingState::NotCreated;
        Made Result;
    };

    template <class T>
    static void CheckContract() {
        static_assert(!std::is_const_v<T> && !std::is_reference_v<T> && !std::is_pointer_v<T>,
                      "bind a plain class type");
        static_assert(!std::is_same_v<T, DiContainer>, "every container already resolves itself");
    }

    template <class Contract, class Impl>
    static Made MadeFrom(std::shared_ptr<Impl> impl) {
        Impl* raw = impl.get();
        Made made{std::move(impl), static_cast<void*>(static_cast<Contract*>(raw)), {}};
        if constexpr (HasInjectFields<Impl> || std::is_polymorphic_v<Impl>)
            made.InjectFields = [raw](DiContainer& container) { container.InjectAny(*raw); };
        return made;
    }

    template <class A>
    A ResolveParameter() {
        if constexpr (std::is_pointer_v<A>) {
            return Resolve<std::remove_cv_t<std::remove_pointer_t<A>>>();
        } else {
            static_assert(std::is_same_v<A, std::shared_ptr<typename A::element_type>>,
                          "constructor parameters are X* or std::shared_ptr<X>");
            return ResolveShared<typename A::element_type>();
        }
    }

    template <class T>
    void InjectAny(T& object) {
        if constexpr (HasInjectFields<T>) {
            if constexpr (HasStaticTypeName<T>) {
                Injector in(*this, T::StaticTypeName);
                object.InjectFields(in);
            } else {
                Injector in(*this, typeid(object));
                object.InjectFields(in);
            }
        } else if constexpr (std::is_polymorphic_v<T>) {
            if (auto* injectable = dynamic_cast<IInjectable*>(&object)) {
                Injector in(*this, typeid(object));
                injectable->InjectFields(in);
            }
        }
    }

    void AddBinding(std::type_index contract, std::string name, bool runsSceneCode,
                    std::function<Made(DiContainer&)> make);
    void CreateBinding(Binding& binding);
    void InjectPending();
    void* InstanceOf(Binding& binding);
    Binding* FindBinding(std::type_index type, DiContainer*& owner);
    void* ResolveErased(std::type_index type, NameFn name, const Injector* receiver);
    void* TryResolveErased(std::type_index type, NameFn name);
    std::shared_ptr<void> ResolveSharedErased(std::type_index type, NameFn name, const Injector* receiver);
    void RequireResolvable(NameFn name) const;
    void RequireUsable() const;
    [[noreturn]] void RaiseUnresolved(NameFn name, const Injector* receiver) const;
    std::shared_ptr<void> InstantiateKept(const SceneObject& tmpl, const std::string& contractName,
                                          SceneObject*& copy);
    [[noreturn]] static void RaiseNullBinding(const std::string& contractName);
    [[noreturn]] static void RaiseEmptyFactory(const std::string& contractName);
    [[noreturn]] static void RaiseMissingComponent(const std::string& templateName, const std::string& contractName);

    DiContainer* _parent = nullptr;
    std::vector<DiContainer*> _children;
    State _state = State::Declaring;
    std::vector<Binding> _bindings;  // declaration order; never grows after Build starts
    std::unordered_map<std::type_index, std::size_t> _index;
    std::vector<const Binding*> _creating;  // bindings being created, outermost first
};

}  // namespace Engine
