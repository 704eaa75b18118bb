/*
 * Registers each screen behaviour with the component registry, one call per type, and keeps no
 * state of its own.
 */
#include "Code/UI/RegisterScreens.h"

#include "Code/UI/BattleContentHeaderUI.h"
#include "Code/UI/BuildingPhaseUI.h"
#include "Code/UI/GameContainerUI.h"
#include "Code/UI/GameUI.h"
#include "Code/UI/HeaderContentUI.h"
#include "Code/UI/HeaderUI.h"
#include "Code/UI/PlaceableItemUI.h"
#include "Engine/Content/ComponentRegistry.h"

void RegisterGameScreens(Engine::ComponentRegistry& registry) {
    registry.Register<GameUI>();
    registry.Register<HeaderUI>();
    registry.Register<HeaderContentUI>();
    registry.Register<BattleContentHeaderUI>();
    registry.Register<GameContainerUI>();
    registry.Register<BuildingPhaseUI>();
    // RegisterCardComponents registers this type too, so a registry passed to both receives it
    // twice.
    registry.Register<PlaceableItemUI>();
}
