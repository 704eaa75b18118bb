#pragma once
#include "Code/Views/UI/MenuTab.h"
#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Event.h"
#include "Engine/Core/Object.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Di/IInjectable.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Slider.h"
#include "Engine/UI/Text.h"

class GameEvents;
class SoundControl;

// The main menu of the menu phase: the play control that starts the first
// build phase, the mission labels level set-up fills, and two tabs (the game
// tab, and the inventory tab whose content area holds the equipment screen).
class MenuUI : public Engine::Behaviour, public Engine::IInjectable {
    ENGINE_COMPONENT(MenuUI)
public:
    void Describe(Engine::Fields& f) override;
    void InjectFields(Engine::Injector& in) override;

    // Selects `tab`: the current one is shown as not selected; the equipment
    // screen is shown exactly while the inventory tab is selected.
    void SwitchTab(MenuTab* tab);
    MenuTab* CurrentTab() const { return _currentTab.Get(); }
    Engine::Button* PlayButton() const { return _playButton.Get(); }
    MenuTab* GameTab() const { return _gameTab.Get(); }
    MenuTab* InventoryTab() const { return _inventoryTab.Get(); }
    Engine::SceneObject* EquipmentWindow() const { return _equipmentWindow.Get(); }

    Engine::Ref<Engine::Text> LevelText;     // "Mission {0}/{1}"
    Engine::Ref<Engine::Text> LocationName;  // the location's name
    Engine::Ref<Engine::Text> LevelReward;   // the level's win reward
    Engine::Ref<Engine::Slider> LocationProgress;

protected:
    void OnStart() override;
    void OnDestroy() override;

private:
    Engine::Ref<Engine::Button> _playButton;
    Engine::Ref<MenuTab> _gameTab;
    Engine::Ref<MenuTab> _inventoryTab;
    Engine::Ref<Engine::SceneObject> _equipmentWindow;
    SoundControl* _soundControl = nullptr;
    GameEvents* _gameEvents = nullptr;
    Engine::Ref<MenuTab> _currentTab;
    Engine::EventHandle _playHandler;
};
