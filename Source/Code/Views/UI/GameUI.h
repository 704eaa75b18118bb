#pragma once
#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Object.h"

class BuildingPhaseUI;
class GameContainerUI;
class HeaderUI;
class MenuUI;
class ResultsWindow;
namespace Engine {
class Text;
}

// The game scene's screen registry: where systems and views find the screens
// they write to. It holds no logic; every entry may be missing.
class GameUI : public Engine::Behaviour {
    ENGINE_COMPONENT(GameUI)
public:
    void Describe(Engine::Fields& f) override;

    // The header's battle coin label (HeaderUI.GameContent.ScrewsCount); null
    // when the registry, the header, the panel or the label is missing.
    static Engine::Text* CombatCoinsLabel(const GameUI* ui);

    Engine::Ref<::BuildingPhaseUI> BuildingPhaseUI;
    Engine::Ref<ResultsWindow> GameOverWindow;
    Engine::Ref<ResultsWindow> VictoryWindow;
    Engine::Ref<::HeaderUI> HeaderUI;
    Engine::Ref<MenuUI> Menu;
    Engine::Ref<::GameContainerUI> GameContainerUI;
};
