/*
 * Turns the screen size and a reference resolution into one pixels-per-unit factor, and reports
 * changed settings as structure changes so that cached rectangles are recomputed.
 */
#include "Engine/UI/CanvasScaler.h"

#include <algorithm>
#include <cmath>

#include "Engine/Core/SceneObject.h"
#include "Engine/Core/Screen.h"

namespace Engine {

template <>
const EnumNames* EnumNamesOf<ScreenMatchMode>() {
    static const EnumNames names{{{"MatchWidthOrHeight", 0}, {"Expand", 1}, {"Shrink", 2}}};
    return &names;
}

void CanvasScaler::Changed() { SceneObject::StructureChanged(); }

namespace {
// The screen's side over the reference's; 1 when either is unusable.
float Ratio(float screen, float reference) {
    // The negated comparisons catch NaN as well; an infinite reference would give ratio 0, whose
    // log2 is minus infinity.
    if (!(screen > 0.0f) || !(reference > 0.0f) || !std::isfinite(reference)) return 1.0f;
    return screen / reference;
}
}  // namespace

float CanvasScaler::ScaleFactorFor(Vec2 screen) const {
    const float byWidth = Ratio(screen.x, _referenceResolution.x);
    const float byHeight = Ratio(screen.y, _referenceResolution.y);
    switch (_screenMatchMode) {
        case ScreenMatchMode::Expand:
            return std::min(byWidth, byHeight);
        case ScreenMatchMode::Shrink:
            return std::max(byWidth, byHeight);
        case ScreenMatchMode::MatchWidthOrHeight:
            break;
    }
    // std::clamp would pass NaN on, so NaN becomes 0, the width alone.
    const float match = std::isnan(_matchWidthOrHeight) ? 0.0f : std::clamp(_matchWidthOrHeight, 0.0f, 1.0f);
    // Ratios 2 and 1 at match 0.5 have logs 1 and 0, which blend to 0.5 and give about 1.41, not
    // 1.5.
    return std::exp2(std::lerp(std::log2(byWidth), std::log2(byHeight), match));
}

float CanvasScaler::ScaleFactor() const {
    return ScaleFactorFor({static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())});
}

}  // namespace Engine
