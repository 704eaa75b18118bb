#include "Code/Views/UI/RegisterScreens.h"

#include "Code/Views/Equipment/EquipmentChapterUI.h"
#include "Code/Views/Equipment/EquipmentWindow.h"
#include "Code/Views/Equipment/UpgradeCardUI.h"
#include "Code/Views/Equipment/UpgradePopupUI.h"
#include "Code/Views/UI/BattleContentHeaderUI.h"
#include "Code/Views/UI/BuildingPhaseUI.h"
#include "Code/Views/UI/GameContainerUI.h"
#include "Code/Views/UI/GameUI.h"
#include "Code/Views/UI/HeaderContentUI.h"
#include "Code/Views/UI/HeaderUI.h"
#include "Code/Views/UI/PlaceableItemUI.h"
#include "Engine/Content/ComponentRegistry.h"

void RegisterGameScreens(Engine::ComponentRegistry& registry) {
    registry.Register<GameUI>();
    registry.Register<HeaderUI>();
    registry.Register<HeaderContentUI>();
    registry.Register<BattleContentHeaderUI>();
    registry.Register<GameContainerUI>();
    registry.Register<BuildingPhaseUI>();
    registry.Register<PlaceableItemUI>();
    registry.Register<EquipmentWindow>();
    registry.Register<EquipmentChapterUI>();
    registry.Register<UpgradeCardUI>();
    registry.Register<UpgradePopupUI>();
}
