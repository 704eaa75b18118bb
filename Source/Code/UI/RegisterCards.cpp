/*
 * Makes the card component known to the given registry.
 */
#include "Code/UI/RegisterCards.h"

#include "Code/UI/PlaceableItemUI.h"
#include "Engine/Content/ComponentRegistry.h"

void RegisterCardComponents(Engine::ComponentRegistry& registry) { registry.Register<PlaceableItemUI>(); }
