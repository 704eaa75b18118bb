/*
 * Makes ConvertToEntity known by its type to the registry it is handed.
 */
#include "Engine/Convert/ConvertRegistration.h"

#include "Engine/Content/ComponentRegistry.h"
#include "Engine/Convert/ConvertToEntity.h"

namespace Engine {

void RegisterConvertComponents(ComponentRegistry& registry) {
    registry.Register<ConvertToEntity>();
}

}  // namespace Engine
