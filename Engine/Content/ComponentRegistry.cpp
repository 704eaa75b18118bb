/*
 * Keeps a map from component type name to factory, so content can ask for a component by name and
 * get a new one; a type has to be registered before it can be created.
 */
#include "Engine/Content/ComponentRegistry.h"

#include "Engine/Core/Transform.h"

namespace Engine {

void ComponentRegistry::Register(const std::string& typeName, Factory factory) {
    _factories[typeName] = std::move(factory);
}

bool ComponentRegistry::Has(const std::string& typeName) const { return _factories.count(typeName) != 0; }

std::unique_ptr<Component> ComponentRegistry::Create(const std::string& typeName) const {
    auto it = _factories.find(typeName);
    if (it == _factories.end()) return nullptr;
    return it->second();
}

std::vector<std::string> ComponentRegistry::TypeNames() const {
    std::vector<std::string> names;
    names.reserve(_factories.size());
    // The map walks its keys in order, which is what keeps the result sorted.
    for (auto& [name, factory] : _factories) names.push_back(name);
    return names;
}

void RegisterCoreComponents(ComponentRegistry& registry) { registry.Register<Transform>(); }

}  // namespace Engine
