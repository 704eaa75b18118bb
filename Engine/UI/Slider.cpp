/*
 * Keeps a number within a range and shows it through the horizontal anchors of two optional
 * rectangles. A press or drag becomes a fraction of the slider's own width, then a value, which is
 * constrained before it is stored. Anchors move before listeners are told, so a listener sees them
 * up to date.
 */
#include "Engine/UI/Slider.h"

#include <algorithm>
#include <cmath>

#include "Engine/Core/SceneObject.h"
#include "Engine/UI/CanvasGroup.h"

namespace Engine {

void Slider::SetRange(float min, float max) {
    _minValue = min;
    _maxValue = max;
    SetValue(_value);
    // SetValue returns early when the value stays the same, yet its fraction can move: 5 goes from
    // 0.5 in 0..10 to 0.25 in 0..20.
    UpdateVisuals();
}

void Slider::SetWholeNumbers(bool v) {
    _wholeNumbers = v;
    SetValue(_value);
}

float Slider::Constrain(float value) const {
    float lo = std::min(_minValue, _maxValue), hi = std::max(_minValue, _maxValue);
    // clamp would pass NaN through, because its comparisons with NaN are all false.
    if (std::isnan(value)) value = lo;
    value = std::clamp(value, lo, hi);
    // nearbyint rounds halves to even under the default rounding mode.
    if (_wholeNumbers) value = std::clamp(std::nearbyint(value), std::ceil(lo), std::floor(hi));
    return value;
}

void Slider::SetValue(float value) {
    float v = Constrain(value);
    if (v == _value) return;
    _value = v;
    UpdateVisuals();
    OnValueChanged.Invoke(_value);
}

void Slider::SetValueWithoutNotify(float value) {
    _value = Constrain(value);
    UpdateVisuals();
}

float Slider::NormalizedValue() const {
    // Negative for a reversed range, which still works: 7.5 between 10 and 0 gives -2.5 / -10 =
    // 0.25.
    float range = _maxValue - _minValue;
    if (range == 0.0f) return 0.0f;
    return std::clamp((_value - _minValue) / range, 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float t) { SetValue(_minValue + (_maxValue - _minValue) * t); }

bool Slider::IsInteractable() const { return _interactable && CanvasGroup::AllowsInteraction(Owner()); }

void Slider::OnPointerDown(const PointerEventData& data) { SetFromPointer(data.Position); }
void Slider::OnDrag(const PointerEventData& data) { SetFromPointer(data.Position); }

void Slider::OnEnable() {
    _value = Constrain(_value);
    UpdateVisuals();
}

void Slider::SetFromPointer(Vec2 screen) {
    if (!IsInteractable()) return;
    auto* rt = dynamic_cast<RectTransform*>(&Owner().GetTransform());
    if (!rt) return;
    auto p = rt->ScreenToCanvasPoint(screen);
    Rect r = rt->CanvasRect();
    if (!p || r.Width <= 0.0f) return;
    // With X 100 and width 200, a press at 150 gives 0.25; a drag beyond either edge stays at that
    // end.
    SetNormalizedValue(std::clamp((p->x - r.X) / r.Width, 0.0f, 1.0f));
}

void Slider::UpdateVisuals() {
    float t = NormalizedValue();
    if (auto* fill = _fillRect.Get()) {
        fill->SetAnchorMin({0.0f, fill->AnchorMin().y});
        fill->SetAnchorMax({t, fill->AnchorMax().y});
    }
    if (auto* handle = _handleRect.Get()) {
        handle->SetAnchorMin({t, handle->AnchorMin().y});
        handle->SetAnchorMax({t, handle->AnchorMax().y});
    }
}

}  // namespace Engine
