/*
 * Pointer events and flag changes only update the state; ApplyStateColor then recomputes the whole
 * tint from it, so no tint depends on the one before.
 */
#include "Engine/UI/Button.h"

#include "Engine/Core/SceneObject.h"
#include "Engine/UI/CanvasGroup.h"
#include "Engine/UI/Graphic.h"

namespace Engine {

bool Button::IsInteractable() const { return _interactable && CanvasGroup::AllowsInteraction(Owner()); }

void Button::SetInteractable(bool v) {
    _interactable = v;
    if (!v) _pressed = false;
    if (IsActiveAndEnabled()) ApplyStateColor();
}

Color Button::StateColor() const {
    // Tested before the press: a canvas group that blocks mid-press leaves _pressed set, yet the
    // disabled tint shows.
    if (!IsInteractable()) return _disabledColor;
    return _pressed ? _pressedColor : _normalColor;
}

void Button::OnPointerClick(const PointerEventData&) {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    OnClick.Invoke();
}

void Button::OnPointerDown(const PointerEventData&) {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    _pressed = true;
    ApplyStateColor();
}

void Button::OnPointerUp(const PointerEventData&) {
    // Cleared without the checks OnPointerDown makes, so a release while blocked still ends the
    // press.
    _pressed = false;
    if (IsActiveAndEnabled()) ApplyStateColor();
}

void Button::OnEnable() { ApplyStateColor(); }

void Button::OnDisable() {
    _pressed = false;
    // The IsActiveAndEnabled checks elsewhere keep later calls from overwriting this white.
    if (Graphic* graphic = Owner().GetComponent<Graphic>()) graphic->SetStateTint(Color::White());
}

void Button::OnLateUpdate() { ApplyStateColor(); }

void Button::ApplyStateColor() {
    if (Graphic* graphic = Owner().GetComponent<Graphic>()) graphic->SetStateTint(StateColor());
}

}  // namespace Engine
