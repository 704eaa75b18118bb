/*
 * Puts the four camera behaviour types into the registry it is handed; nothing is kept here, so
 * each registry needs its own call.
 */
#include "Engine/Cameras/CameraRegistration.h"

#include "Engine/Content/ComponentRegistry.h"
#include "Engine/Cameras/Camera.h"
#include "Engine/Cameras/CameraBrain.h"
#include "Engine/Cameras/VirtualCamera.h"
#include "Engine/Cameras/OrbitalFollow.h"

namespace Engine {

void RegisterCameraComponents(ComponentRegistry& registry) {
    registry.Register<Camera>();
    registry.Register<CameraBrain>();
    registry.Register<VirtualCamera>();
    registry.Register<OrbitalFollow>();
}

}  // namespace Engine
