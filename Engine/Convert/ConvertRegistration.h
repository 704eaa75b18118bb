#pragma once

namespace Engine {

class ComponentRegistry;

// The conversion component content files may name: ConvertToEntity.
void RegisterConvertComponents(ComponentRegistry& registry);

}  // namespace Engine
