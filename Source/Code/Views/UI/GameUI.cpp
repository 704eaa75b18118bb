/*
 * Ties the registry's screen entries to their field names and finds the battle coin label by
 * walking through the header.
 */
#include "Code/Views/UI/GameUI.h"

#include "Code/Views/UI/BattleContentHeaderUI.h"
#include "Code/Views/UI/BuildingPhaseUI.h"
#include "Code/Views/UI/GameContainerUI.h"
#include "Code/Views/UI/HeaderUI.h"
#include "Code/Views/UI/MenuUI.h"
#include "Code/Views/UI/ResultsWindow.h"

void GameUI::Describe(Engine::Fields& f) {
    f("BuildingPhaseUI", BuildingPhaseUI)("GameOverWindow", GameOverWindow)("VictoryWindow", VictoryWindow)(
        "HeaderUI", HeaderUI)("Menu", Menu)("GameContainerUI", GameContainerUI);
}

Engine::Text* GameUI::CombatCoinsLabel(const GameUI* ui) {
    // Each link is tested before it is followed; a label that is unset comes back as null too.
    if (!ui || !ui->HeaderUI || !ui->HeaderUI->GameContent) return nullptr;
    return ui->HeaderUI->GameContent->ScrewsCount.Get();
}
