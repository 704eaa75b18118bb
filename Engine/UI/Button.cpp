/*
 * Lets a click through to OnClick when the component is active, its own flag is set and each
 * enabled canvas group above agrees.
 */
#include "Engine/UI/Button.h"

#include "Engine/Core/SceneObject.h"
#include "Engine/UI/CanvasGroup.h"

namespace Engine {

bool Button::IsInteractable() const { return _interactable && CanvasGroup::AllowsInteraction(Owner()); }

void Button::OnPointerClick(const PointerEventData&) {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    OnClick.Invoke();
}

}  // namespace Engine
