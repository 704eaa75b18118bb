#pragma once
#include <concepts>
#include <string>
#include <typeinfo>

namespace Engine {

// A type may name itself for diagnostics with `static constexpr const char* StaticTypeName`
// (components get one from ENGINE_COMPONENT); other types are named by their demangled C++ name.
template <class T>
concept HasStaticTypeName = requires {
    { T::StaticTypeName } -> std::convertible_to<const char*>;
};

// The readable C++ name of a type, e.g. "Game::SessionData"; the raw name if it cannot be demangled.
std::string DemangledName(const std::type_info& type);

template <class T>
std::string DiTypeName() {
    if constexpr (HasStaticTypeName<T>) return T::StaticTypeName;
    else return DemangledName(typeid(T));
}

}  // namespace Engine
