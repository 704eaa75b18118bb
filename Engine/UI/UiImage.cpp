/*
 * Describes the image's fields and keeps its fill amount in range on both write and read, since
 * Describe also exposes the raw field.
 */
#include "Engine/UI/UiImage.h"

#include <algorithm>
#include <cmath>

namespace Engine {

template <>
const EnumNames* EnumNamesOf<FillMethod>() {
    static const EnumNames names{{{"None", 0}, {"Radial360", 1}}};
    return &names;
}

namespace {
// NaN compares false with both bounds, so the clamp alone would let it through.
float ClampFill(float v) { return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f); }
}  // namespace

void UiImage::Describe(Fields& f) {
    DescribeGraphic(f);
    f("_sprite", _sprite)("_fillMethod", _fillMethod)("_fillAmount", _fillAmount);
}

float UiImage::FillAmount() const { return ClampFill(_fillAmount); }
void UiImage::SetFillAmount(float amount) { _fillAmount = ClampFill(amount); }

// A fill amount of 0.25 gives 90 degrees.
float UiImage::FilledDegrees() const { return _fillMethod == FillMethod::Radial360 ? FillAmount() * 360.0f : 360.0f; }

}  // namespace Engine
