/*
 * Passes the caller's component registry or asset database to the modules' own registration
 * functions in a fixed order, keeping no state.
 */
#include "Engine/Host/EngineModules.h"

#include "Engine/Cameras/CameraRegistration.h"
#include "Engine/Content/ComponentRegistry.h"
#include "Engine/Convert/ConvertRegistration.h"
#include "Engine/Media/MediaRegistration.h"
#include "Engine/Navigation/NavigationRegistration.h"
#include "Engine/Physics/PhysicsRegistration.h"
#include "Engine/Render/RenderRegistration.h"
#include "Engine/UI/UiRegistration.h"

namespace Engine {

// An exception from one module skips those after it, and nothing here undoes the calls already
// made.
void RegisterEngineComponents(ComponentRegistry& registry) {
    RegisterCoreComponents(registry);
    RegisterConvertComponents(registry);
    RegisterCameraComponents(registry);
    RegisterPhysicsComponents(registry);
    RegisterMediaComponents(registry);
    RegisterRenderComponents(registry);
    RegisterNavigationComponents(registry);
    RegisterUiComponents(registry);
}

// Separate from component registration: neither function calls the other, so a host needing both
// must call both.
void RegisterEngineAssetLoaders(AssetDatabase& assets) {
    RegisterMediaAssetLoaders(assets);
    RegisterRenderAssetLoaders(assets);
}

}  // namespace Engine
