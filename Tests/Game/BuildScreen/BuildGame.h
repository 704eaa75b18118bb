#pragma once
// A level of the real game with its screens, driven as a player would.
#include <vector>

#include "Code/Data/GameEvents.h"
#include "Code/Views/UI/BuildingPhaseUI.h"
#include "Code/Views/UI/GameContainerUI.h"
#include "Code/Views/UI/GameUI.h"
#include "Code/Views/UI/HeaderUI.h"
#include "Code/Views/UI/PlaceableItemUI.h"
#include "Code/Views/CellView.h"
#include "Engine/Cameras/Camera.h"
#include "Engine/UI/RectTransform.h"
#include "Tests/Game/Level/GameLevel.h"

namespace GameTests {

class BuildGame : public GameLevel {
public:
    // The first location's second level: a 5x5 board with two blocked corners, 28 coins.
    explicit BuildGame(int location = 0, int level = 1) : GameLevel(location, level) {}

    GameUI& Ui() { return *test.GetRuntime().FindObjectOfType<GameUI>(true); }
    BuildingPhaseUI& Screen() { return *Ui().BuildingPhaseUI; }
    GameEvents& Events() { return *App().Resolve<GameEvents>(); }

    // What the menu's play control asks for: the Build request, on which the phase
    // view switches the header to its battle panel and slides the screen in (one second).
    void StartBuild() {
        Events().PhaseRequested(GamePhase::Build);
        test.Step(70);
    }

    // The cards still alive, in hand order.
    std::vector<PlaceableItemUI*> Cards() {
        std::vector<PlaceableItemUI*> out;
        for (const auto& card : Screen().Spawned())
            if (card) out.push_back(card.Get());
        return out;
    }

    static Engine::Vec2 CentreOf(const Engine::RectTransform& rect) { return rect.ScreenRect().Center(); }
    static Engine::Vec2 CentreOf(const Engine::Component& c) {
        return CentreOf(static_cast<const Engine::RectTransform&>(c.Owner().GetTransform()));
    }
    Engine::Vec2 ScreenOf(const Engine::Vec3& world) {
        const Engine::Vec3 p = Engine::Camera::Main()->WorldToScreenPoint(world);
        return {p.x, p.y};
    }
    CellView* ViewAt(int x, int y) { return Cell(x, y).CellView().Get(); }
    Engine::Vec2 CellOnScreen(int x, int y) { return ScreenOf(ViewAt(x, y)->Owner().GetTransform().Position()); }

    // Presses, moves in steps and releases, one pointer event per frame.
    void Drag(Engine::Vec2 from, Engine::Vec2 to, int steps = 12) { test.Drag(from, to, steps); }
    void Click(Engine::Vec2 at) {
        test.PointerDown(at);
        test.PointerUp(at);
        test.Step();
    }
};

}  // namespace GameTests
