/*
 * Connects the field templates in the header to the container through type-erased lookups.
 */
#include "Engine/Di/Injector.h"

#include "Engine/Di/DiContainer.h"

namespace Engine {

Injector::Injector(DiContainer& container, const char* receiverName)
    : _container(container), _receiverName(receiverName) {}

Injector::Injector(DiContainer& container, const std::type_info& receiverType)
    : _container(container), _receiverType(&receiverType) {}

// An explicit name wins over the type, whose demangling waits until a name is asked for.
std::string Injector::ReceiverName() const {
    if (_receiverName) return _receiverName;
    if (_receiverType) return DemangledName(*_receiverType);
    return "?";
}

void* Injector::ResolveRaw(std::type_index type, NameFn name) { return _container.ResolveErased(type, name, this); }

// Unlike the other two lookups, this passes no injector, since a missing binding leaves the field
// null.
void* Injector::TryResolveRaw(std::type_index type, NameFn name) { return _container.TryResolveErased(type, name); }

std::shared_ptr<void> Injector::ResolveShared(std::type_index type, NameFn name) {
    return _container.ResolveSharedErased(type, name, this);
}

}  // namespace Engine
