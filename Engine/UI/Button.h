#pragma once
#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Event.h"
#include "Engine/UI/IPointerClickHandler.h"

namespace Engine {

// Raises OnClick when clicked while interactable. A click on a button that is not
// interactable (itself or through a canvas group) is swallowed, not passed on.
class Button : public Behaviour, public IPointerClickHandler {
    ENGINE_COMPONENT(Button)
public:
    void Describe(Fields& f) override { f("_interactable", _interactable); }

    bool Interactable() const { return _interactable; }
    void SetInteractable(bool v) { _interactable = v; }
    // Its own flag and every canvas group above it.
    bool IsInteractable() const;

    void OnPointerClick(const PointerEventData& data) override;

    Event<> OnClick;

private:
    bool _interactable = true;
};

}  // namespace Engine
