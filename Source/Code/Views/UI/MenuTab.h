#pragma once
#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Event.h"
#include "Engine/Core/Object.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Di/IInjectable.h"
#include "Engine/UI/Button.h"

class MenuUI;
class SoundControl;

// One tab of the main menu: its selected look, or the button that selects it.
class MenuTab : public Engine::Behaviour, public Engine::IInjectable {
    ENGINE_COMPONENT(MenuTab)
public:
    void Describe(Engine::Fields& f) override { f("_active", _active)("_inactive", _inactive); }
    void InjectFields(Engine::Injector& in) override;

    // First call only: wires the button to the menu and shows the tab as not selected.
    void Init(MenuUI* menuUI);
    void Activate();
    void Deactivate();
    bool IsSelected() const { return _active && _active->ActiveSelf(); }
    Engine::Button* InactiveButton() const { return _inactive.Get(); }

protected:
    void OnDestroy() override;

private:
    Engine::Ref<Engine::SceneObject> _active;
    Engine::Ref<Engine::Button> _inactive;
    SoundControl* _soundControl = nullptr;
    MenuUI* _menuUI = nullptr;
    bool _isInit = false;
    Engine::EventHandle _pressHandler;
};
