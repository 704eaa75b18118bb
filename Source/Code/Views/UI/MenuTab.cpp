/*
 * Shows a tab as either its selected look or a clickable button. A click goes to the menu's
 * SwitchTab, which calls back into Activate here.
 */
#include "Code/Views/UI/MenuTab.h"

#include "Code/Other/SoundControl.h"
#include "Code/Views/UI/MenuUI.h"
#include "Engine/Di/Injector.h"

void MenuTab::InjectFields(Engine::Injector& in) { in.Optional(_soundControl); }

void MenuTab::Init(MenuUI* menuUI) {
    // A second call would add the click handler again and switch the tab twice per press.
    if (_isInit) return;
    _menuUI = menuUI;
    if (_inactive)
        _pressHandler = _inactive->OnClick.Add([this] {
            if (_soundControl) _soundControl->UIClickFeedback();
            if (_menuUI) _menuUI->SwitchTab(this);
        });
    Deactivate();
    _isInit = true;
}

void MenuTab::Activate() {
    if (_active) _active->SetActive(true);
    if (_inactive) _inactive->Owner().SetActive(false);
}

void MenuTab::Deactivate() {
    if (_active) _active->SetActive(false);
    if (_inactive) _inactive->Owner().SetActive(true);
}

void MenuTab::OnDestroy() {
    if (_inactive) _inactive->OnClick.Remove(_pressHandler);
}
