#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Engine/Core/Component.h"

namespace Engine {

// The component types content files may name, by type name. Registration is
// explicit (a call per type at start-up) because static libraries drop
// self-registering globals nobody references.
class ComponentRegistry {
public:
    using Factory = std::function<std::unique_ptr<Component>()>;

    template <class T>
    void Register() {
        Register(T::StaticTypeName, [] { return std::make_unique<T>(); });
    }
    // A second registration of a name replaces the first.
    void Register(const std::string& typeName, Factory factory);

    bool Has(const std::string& typeName) const;
    // A fresh component with its declared defaults; nullptr for an unknown name.
    std::unique_ptr<Component> Create(const std::string& typeName) const;
    std::vector<std::string> TypeNames() const;  // sorted

private:
    std::map<std::string, Factory> _factories;
};

// Transform, which every object has already: registered so that an object's
// "transform" entry may spell it and modules can put its subclasses beside it.
void RegisterCoreComponents(ComponentRegistry& registry);

}  // namespace Engine
