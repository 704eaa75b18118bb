/*
 * Exposes the three screen parts as named fields and follows them to the combat coin label, giving
 * null when a link on the way is missing.
 */
#include "Code/UI/GameUI.h"

#include "Code/UI/BattleContentHeaderUI.h"
#include "Code/UI/BuildingPhaseUI.h"
#include "Code/UI/GameContainerUI.h"
#include "Code/UI/HeaderUI.h"

void GameUI::Describe(Engine::Fields& f) {
    f("BuildingPhaseUI", BuildingPhaseUI)("HeaderUI", HeaderUI)("GameContainerUI", GameContainerUI);
}

Engine::Text* GameUI::CombatCoinsLabel(const GameUI* ui) {
    if (!ui || !ui->HeaderUI || !ui->HeaderUI->GameContent) return nullptr;
    return ui->HeaderUI->GameContent->ScrewsCount.Get();
}
