#pragma once
#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Event.h"
#include "Engine/Core/MathUtil.h"
#include "Engine/UI/IPointerClickHandler.h"
#include "Engine/UI/IPointerDownHandler.h"
#include "Engine/UI/IPointerUpHandler.h"

namespace Engine {

class Graphic;

// Raises OnClick when clicked while interactable. A click on a button that is not
// interactable (itself or through a canvas group) is swallowed, not passed on.
//
// The graphic on the button's own object shows the button's state as a tint over
// its colour: normal, pressed (from the press on it until the release) or
// disabled (not interactable), so a control that cannot be pressed looks dimmed.
// The state is applied when it changes through the button and again in each late
// update (a canvas group above may change it); a disabled button leaves its
// graphic untinted.
class Button : public Behaviour, public IPointerClickHandler, public IPointerDownHandler, public IPointerUpHandler {
    ENGINE_COMPONENT(Button)
public:
    // The usual tints: pressed a shade darker, disabled darker and half transparent.
    static constexpr Color DefaultNormalColor{1.0f, 1.0f, 1.0f, 1.0f};
    static constexpr Color DefaultPressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    static constexpr Color DefaultDisabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    void Describe(Fields& f) override {
        f("_interactable", _interactable)("_normalColor", _normalColor)("_pressedColor", _pressedColor)(
            "_disabledColor", _disabledColor);
    }

    bool Interactable() const { return _interactable; }
    void SetInteractable(bool v);
    // Its own flag and every canvas group above it.
    bool IsInteractable() const;
    bool IsPressed() const { return _pressed; }
    // The tint the button's state gives its graphic now.
    Color StateColor() const;

    void OnPointerClick(const PointerEventData& data) override;
    void OnPointerDown(const PointerEventData& data) override;
    void OnPointerUp(const PointerEventData& data) override;

    Event<> OnClick;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnLateUpdate() override;

private:
    void ApplyStateColor();

    bool _interactable = true;
    bool _pressed = false;
    Color _normalColor = DefaultNormalColor;
    Color _pressedColor = DefaultPressedColor;
    Color _disabledColor = DefaultDisabledColor;
};

}  // namespace Engine
