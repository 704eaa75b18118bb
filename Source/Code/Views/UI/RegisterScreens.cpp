/*
 * Gives the registry one Register call for each component type of the game's screens, cards,
 * menus, results, transitions, battle camera and input, so that content can refer to them. The
 * function keeps no state and uses the registry just during the call. The headers above supply the
 * complete classes that the template calls work on, so adding a type here takes an include as well
 * as a line below.
 */
#include "Code/Views/UI/RegisterScreens.h"

#include "Code/Views/GameCameraController.h"
#include "Code/Views/InputReader.h"
#include "Code/Views/LoadingSceneController.h"
#include "Code/Views/LoadingTransitionEffect.h"
#include "Code/Views/PhaseViewController.h"
#include "Code/Views/UI/BattleContentHeaderUI.h"
#include "Code/Views/UI/BuildingPhaseUI.h"
#include "Code/Views/UI/GameContainerUI.h"
#include "Code/Views/UI/GameUI.h"
#include "Code/Views/UI/HeaderContentUI.h"
#include "Code/Views/UI/GlowingTextAnimation.h"
#include "Code/Views/UI/HeaderUI.h"
#include "Code/Views/UI/MenuTab.h"
#include "Code/Views/UI/MenuUI.h"
#include "Code/Views/UI/PlaceableItemUI.h"
#include "Code/Views/UI/ResultsWindow.h"
#include "Code/Views/UI/RewardCardUI.h"
#include "Code/Views/UI/SettingsWindow.h"
#include "Engine/Content/ComponentRegistry.h"

void RegisterGameScreens(Engine::ComponentRegistry& registry) {
    registry.Register<GameUI>();
    registry.Register<HeaderUI>();
    registry.Register<HeaderContentUI>();
    registry.Register<BattleContentHeaderUI>();
    registry.Register<GameContainerUI>();
    registry.Register<BuildingPhaseUI>();
    registry.Register<PlaceableItemUI>();
    // Game flow: menus, results, the phase view, the scene transitions and the battle camera.
    registry.Register<MenuUI>();
    registry.Register<MenuTab>();
    registry.Register<SettingsWindow>();
    registry.Register<GlowingTextAnimation>();
    registry.Register<ResultsWindow>();
    // ResultsWindow copies an object carrying this component for each reward and looks the
    // component up on the copy.
    registry.Register<RewardCardUI>();
    registry.Register<PhaseViewController>();
    registry.Register<LoadingSceneController>();
    registry.Register<LoadingTransitionEffect>();
    registry.Register<GameCameraController>();
    registry.Register<InputReader>();
}
