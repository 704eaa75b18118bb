#pragma once
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <typeinfo>

#include "Engine/Di/DiTypeName.h"

namespace Engine {

class DiContainer;

// Handed to InjectFields; each call fills one field by resolving the field's type
// from the container doing the injection, so calls chain:
//     in(_session)(_events)(_container);
// A field is a raw pointer `T*` (the container or a scope owns the instance) or a
// `std::shared_ptr<T>` (shares ownership where the binding owns its instance; for
// an instance the container does not own it only points). A field of type
// `DiContainer*` receives the injecting container itself. A type with no binding
// here or in a parent scope throws DiError naming the type and the receiver.
class Injector {
public:
    // `receiverName` / `receiverType` only name the injected object in errors.
    Injector(DiContainer& container, const char* receiverName);
    Injector(DiContainer& container, const std::type_info& receiverType);

    DiContainer& Container() const { return _container; }
    std::string ReceiverName() const;

    template <class T>
    Injector& operator()(T*& field) {
        if constexpr (std::is_same_v<std::remove_cv_t<T>, DiContainer>) field = &_container;
        else field = static_cast<T*>(ResolveRaw(typeid(T), &DiTypeName<std::remove_cv_t<T>>));
        return *this;
    }

    template <class T>
    Injector& operator()(std::shared_ptr<T>& field) {
        static_assert(!std::is_same_v<std::remove_cv_t<T>, DiContainer>,
                      "inject the container as DiContainer*: nobody shares its ownership");
        field = std::static_pointer_cast<T>(ResolveShared(typeid(T), &DiTypeName<std::remove_cv_t<T>>));
        return *this;
    }

    // Fills the field when the type is bound here or in a parent scope, else
    // leaves it null: for collaborators the receiver can do without.
    template <class T>
    Injector& Optional(T*& field) {
        static_assert(!std::is_same_v<std::remove_cv_t<T>, DiContainer>, "the container is always there");
        field = static_cast<T*>(TryResolveRaw(typeid(T), &DiTypeName<std::remove_cv_t<T>>));
        return *this;
    }

private:
    using NameFn = std::string (*)();
    void* ResolveRaw(std::type_index type, NameFn name);
    void* TryResolveRaw(std::type_index type, NameFn name);
    std::shared_ptr<void> ResolveShared(std::type_index type, NameFn name);

    DiContainer& _container;
    const char* _receiverName = nullptr;
    const std::type_info* _receiverType = nullptr;
};

// A class whose injected fields can be filled knowing its static type: either
// through IInjectable or through a public non-virtual InjectFields.
template <class T>
concept HasInjectFields = requires(T& object, Injector& in) { object.InjectFields(in); };

}  // namespace Engine
