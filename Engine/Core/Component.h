#pragma once
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>

#include "Engine/Core/Fields.h"
#include "Engine/Core/Object.h"

namespace Engine {

class SceneObject;
class Transform;
class Behaviour;

namespace detail {
// Per-frame steps a behaviour type declares (see Component::DeclaredCallbacks).
enum : unsigned { UpdateCallback = 1u, LateUpdateCallback = 2u, AllCallbacks = ~0u };
}  // namespace detail

// Declares the type name and the factory every concrete component needs for
// content loading and cloning. Put it at the top of the class body.
#define ENGINE_COMPONENT(Type)                                                              \
public:                                                                                     \
    [[maybe_unused]] static constexpr const char* StaticTypeName = #Type;                   \
    const char* TypeName() const override { return #Type; }                                 \
    std::unique_ptr<::Engine::Component> NewInstance() const override {                     \
        return std::make_unique<Type>();                                                    \
    }                                                                                       \
    unsigned DeclaredCallbacks() const override {                                           \
        /* A subclass that does not repeat the macro may add steps: assume all. */          \
        if (typeid(*this) != typeid(Type)) return ::Engine::detail::AllCallbacks;           \
        return []<class T>(const T*) { return ENGINE_CALLBACKS_OF(T); }(this);              \
    }                                                                                       \
                                                                                            \
private:

// Which per-frame steps T overrides. A step counts as overridden unless the
// member T names is Behaviour's own (so an override that cannot be seen from T,
// or an ambiguous name, still counts). Expanded inside the class, which may see
// its protected members.
#define ENGINE_CALLBACKS_OF(T)                                                                        \
    [&]() -> unsigned {                                                                               \
        unsigned mask = 0u;                                                                           \
        if constexpr (std::is_base_of_v<::Engine::Behaviour, T>) {                                    \
            mask = ::Engine::detail::UpdateCallback | ::Engine::detail::LateUpdateCallback;           \
            if constexpr (requires { &T::OnUpdate; })                                                 \
                if (std::is_same_v<decltype(&T::OnUpdate), void (::Engine::Behaviour::*)()>)          \
                    mask &= ~::Engine::detail::UpdateCallback;                                        \
            if constexpr (requires { &T::OnLateUpdate; })                                             \
                if (std::is_same_v<decltype(&T::OnLateUpdate), void (::Engine::Behaviour::*)()>)      \
                    mask &= ~::Engine::detail::LateUpdateCallback;                                    \
        }                                                                                             \
        return mask;                                                                                  \
    }()

// Something attached to a scene object. The object owns its components.
class Component : public Object {
public:
    virtual const char* TypeName() const = 0;
    virtual std::unique_ptr<Component> NewInstance() const = 0;
    // The per-frame steps (update, late update) this type overrides, so the
    // runtime calls only those; ENGINE_COMPONENT works it out from the type.
    virtual unsigned DeclaredCallbacks() const { return detail::AllCallbacks; }
    // The serialized fields, in declaration order. Loading from content and
    // cloning are derived from this one list.
    virtual void Describe(Fields&) {}

    SceneObject& Owner() const { return *_owner; }
    SceneObject* OwnerPtr() const { return _owner; }
    Transform& GetTransform() const;
    const std::string& Name() const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

protected:
    // Right after the component joins an object, and just before it leaves one
    // (destroyed on its own; an object's destruction does not call it).
    virtual void OnAddedToObject() {}
    virtual void OnRemovingFromObject() {}

private:
    friend class SceneObject;
    SceneObject* _owner = nullptr;
};

}  // namespace Engine
