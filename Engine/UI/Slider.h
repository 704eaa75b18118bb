#pragma once
#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Event.h"
#include "Engine/UI/IDragHandler.h"
#include "Engine/UI/IPointerDownHandler.h"
#include "Engine/UI/RectTransform.h"

namespace Engine {

// A value between a minimum and a maximum, set by pressing or dragging along its
// own rectangle from left (minimum) to right (maximum). The fill rectangle is
// stretched from the left edge to the value and the handle placed at it, both
// through their anchors. Whole numbers round to the nearest, halves to even.
class Slider : public Behaviour, public IPointerDownHandler, public IDragHandler {
    ENGINE_COMPONENT(Slider)
public:
    void Describe(Fields& f) override {
        f("_minValue", _minValue)("_maxValue", _maxValue)("_wholeNumbers", _wholeNumbers)("_value", _value)(
            "_interactable", _interactable)("_fillRect", _fillRect)("_handleRect", _handleRect);
    }

    float MinValue() const { return _minValue; }
    float MaxValue() const { return _maxValue; }
    void SetRange(float min, float max);
    bool WholeNumbers() const { return _wholeNumbers; }
    void SetWholeNumbers(bool v);
    float Value() const { return _value; }
    // Clamps (and rounds for whole numbers); raises OnValueChanged when the value changes.
    void SetValue(float value);
    // As SetValue, without the event (for code that mirrors a model into the view).
    void SetValueWithoutNotify(float value);
    // The value as 0..1 of the range (0 for an empty range).
    float NormalizedValue() const;
    void SetNormalizedValue(float t);
    bool Interactable() const { return _interactable; }
    void SetInteractable(bool v) { _interactable = v; }
    bool IsInteractable() const;
    void SetFillRect(RectTransform* r) {
        _fillRect = r;
        UpdateVisuals();
    }
    void SetHandleRect(RectTransform* r) {
        _handleRect = r;
        UpdateVisuals();
    }

    void OnPointerDown(const PointerEventData& data) override;
    void OnDrag(const PointerEventData& data) override;

    Event<float> OnValueChanged;

protected:
    void OnEnable() override;

private:
    float Constrain(float value) const;
    void SetFromPointer(Vec2 screen);
    void UpdateVisuals();

    float _minValue = 0.0f;
    float _maxValue = 1.0f;
    bool _wholeNumbers = false;
    float _value = 0.0f;
    bool _interactable = true;
    Ref<RectTransform> _fillRect;
    Ref<RectTransform> _handleRect;
};

}  // namespace Engine
