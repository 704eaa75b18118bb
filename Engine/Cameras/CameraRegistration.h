#pragma once

namespace Engine {

class ComponentRegistry;

// The camera components content files may name: Camera, CameraBrain,
// VirtualCamera, OrbitalFollow.
void RegisterCameraComponents(ComponentRegistry& registry);

}  // namespace Engine
