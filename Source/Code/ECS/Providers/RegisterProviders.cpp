/*
 * Hands the content registry the concrete types that authored content may name, in one call and
 * without keeping any state. The component providers go in first, followed by the view behaviours
 * that sit on the same objects or are referred to by their components. Each registration is a
 * template call on the full type, which is why the headers are included here while the function's
 * own header only forward-declares the registry.
 */
#include "Code/ECS/Providers/RegisterProviders.h"

#include "Code/ECS/Providers/BuildingComponentProvider.h"
#include "Code/ECS/Providers/CellComponentProvider.h"
#include "Code/ECS/Providers/ConductiveTagComponentProvider.h"
#include "Code/ECS/Providers/EnergyConsumerComponentProvider.h"
#include "Code/ECS/Providers/EnergyNodeComponentProvider.h"
#include "Code/ECS/Providers/EnergyProducerComponentProvider.h"
#include "Code/ECS/Providers/PlaceableObjectComponentProvider.h"
#include "Code/ECS/Providers/TransformerComponentProvider.h"
#include "Code/ECS/Providers/TurretComponentProvider.h"
#include "Code/ECS/Providers/WireComponentProvider.h"
#include "Code/ECS/Providers/ZombieComponentProvider.h"
#include "Code/Views/CellView.h"
#include "Code/Views/DraggableObject.h"
#include "Code/Views/PlaceableBehaviour.h"
#include "Code/Views/PlaceableDraggable.h"
#include "Code/Views/SurvivorsHealth.h"
#include "Code/Views/ZombieAnimationView.h"
#include "Code/Views/ZombieBehaviour.h"
#include "Code/Views/PortsView.h"
#include "Code/Views/PortsWavePlayable.h"
#include "Code/Views/WireBehaviour.h"
#include "Code/Views/WireWavePlayable.h"
#include "Engine/Content/ComponentRegistry.h"

// Including a provider's header registers nothing by itself: a new provider or behaviour needs its
// own line here too.
void RegisterGameEcsComponents(Engine::ComponentRegistry& registry) {
    registry.Register<BuildingComponentProvider>();
    registry.Register<CellComponentProvider>();
    registry.Register<ConductiveTagComponentProvider>();
    registry.Register<EnergyConsumerComponentProvider>();
    registry.Register<EnergyNodeComponentProvider>();
    registry.Register<EnergyProducerComponentProvider>();
    registry.Register<PlaceableObjectComponentProvider>();
    registry.Register<TransformerComponentProvider>();
    registry.Register<TurretComponentProvider>();
    registry.Register<WireComponentProvider>();
    registry.Register<ZombieComponentProvider>();
    // ZombieComponent, for one, holds a reference to a ZombieBehaviour, so an authored zombie
    // relies on both its provider above and its behaviour below.
    registry.Register<CellView>();
    registry.Register<PlaceableDraggable>();
    registry.Register<DraggableObject>();
    registry.Register<PlaceableBehaviour>();
    registry.Register<ZombieBehaviour>();
    registry.Register<SurvivorsHealth>();
    registry.Register<ZombieAnimationView>();
    registry.Register<WireBehaviour>();
    registry.Register<PortsView>();
    registry.Register<WireWavePlayable>();
    registry.Register<PortsWavePlayable>();
}
