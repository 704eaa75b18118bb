/*
 * Gives level tests access to the running game's screens, saved data, scenes and sound, and lets
 * them click controls. Accessors look their object up again on each call, so a test that changes
 * scene should call them anew and not keep the reference. Click aims at the centre of a control's
 * rectangle.
 */
#pragma once
// The real game with its screens and scenes, driven through the pointer as a player would.
#include <string>
#include <vector>

#include "Code/Data/GameEvents.h"
#include "Code/Data/SavedData.h"
#include "Code/Views/LoadingTransitionEffect.h"
#include "Code/Views/PhaseViewController.h"
#include "Code/Views/UI/BuildingPhaseUI.h"
#include "Code/Views/UI/GameContainerUI.h"
#include "Code/Views/UI/GameUI.h"
#include "Code/Views/UI/HeaderUI.h"
#include "Code/Views/UI/MenuUI.h"
#include "Code/Views/UI/ResultsWindow.h"
#include "Code/Views/UI/SettingsWindow.h"
#include "Engine/Content/SceneManager.h"
#include "Engine/Media/SilentAudioBackend.h"
#include "Engine/UI/RectTransform.h"
#include "Tests/Game/Level/GameLevel.h"

namespace GameTests {

// Build indices of the shipped build list.
constexpr int LoadingScene = 0;
constexpr int ReloadingScene = 1;
constexpr int FirstLocationScene = 2;

class FlowGame : public GameLevel {
public:
    explicit FlowGame(int location = 0, int level = 0) : GameLevel(location, level) {}

    // The lookup result is dereferenced unchecked, so wait until a scene holding a GameUI has
    // loaded.
    GameUI& Ui() { return *test.GetRuntime().FindObjectOfType<GameUI>(true); }
    GameEvents& Events() { return *App().Resolve<GameEvents>(); }
    SavedData& Saved() { return *App().Resolve<SavedData>(); }
    PhaseViewController& View() { return *test.GetRuntime().FindObjectOfType<PhaseViewController>(true); }
    int ActiveScene() { return test.Host().Scenes().ActiveSceneBuildIndex(); }
    std::string SavedText() { return test.Host().Preferences().GetString("SavedData"); }
    // The cast is unchecked and relies on the host running with the silent backend.
    Engine::SilentAudioBackend& Audio() { return static_cast<Engine::SilentAudioBackend&>(test.Host().Audio()); }
    // Counts over the backend's whole event list, so compare totals before and after an action.
    // Two clicks with gains 0 and 0.5 give 2, or 1 when audibleOnly is set.
    int ClicksHeard(bool audibleOnly) {
        int n = 0;
        for (const auto& e : Audio().Events())
            if (e.Type == Engine::AudioEvent::Kind::Sfx && e.Clip == "ui_click" && (!audibleOnly || e.Gain > 0.0f)) ++n;
        return n;
    }

    // The component's owner must have a RectTransform, since the cast doesn't check.
    static Engine::Vec2 CentreOf(const Engine::Component& c) {
        return static_cast<const Engine::RectTransform&>(c.Owner().GetTransform()).ScreenRect().Center();
    }
    // A press and a release on the component's rectangle, then one frame.
    void Click(const Engine::Component& c) {
        // Read once, so press and release share one point even if the control moves when pressed.
        const Engine::Vec2 at = CentreOf(c);
        test.PointerDown(at);
        test.PointerUp(at);
        test.Step();
    }
};

}  // namespace GameTests
