#pragma once
#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Fields.h"
#include "Engine/Core/MathUtil.h"

namespace Engine {

// Which of the screen's two ratios to the reference a scaled canvas follows:
//   MatchWidthOrHeight  a blend of the width and height ratios by the match factor
//                       (0 the width alone, 1 the height alone), taken on a
//                       logarithmic scale so that 0.5 sits halfway between them;
//   Expand              the smaller ratio: the canvas is never smaller than the
//                       reference either way, so a layout made for the reference fits;
//   Shrink              the larger ratio: the canvas never exceeds the reference.
enum class ScreenMatchMode { MatchWidthOrHeight = 0, Expand = 1, Shrink = 2 };

template <>
const EnumNames* EnumNamesOf<ScreenMatchMode>();

// On a screen-space root canvas: lays its user interface out for a reference
// resolution and scales it to the actual screen, so a screen keeps its proportions
// on any size. The canvas's rectangle becomes the screen divided by the scale
// factor, in canvas units; drawing multiplies canvas units back into pixels and
// pointer positions are divided into canvas units. Without an enabled scaler (and
// on world-space canvases) one canvas unit is one pixel.
class CanvasScaler : public Behaviour {
    ENGINE_COMPONENT(CanvasScaler)
public:
    void Describe(Fields& f) override {
        f("_referenceResolution", _referenceResolution)("_screenMatchMode", _screenMatchMode)("_matchWidthOrHeight",
                                                                                             _matchWidthOrHeight);
        Changed();
    }

    Vec2 ReferenceResolution() const { return _referenceResolution; }
    void SetReferenceResolution(Vec2 v) {
        _referenceResolution = v;
        Changed();
    }
    ScreenMatchMode MatchMode() const { return _screenMatchMode; }
    void SetMatchMode(ScreenMatchMode m) {
        _screenMatchMode = m;
        Changed();
    }
    float MatchWidthOrHeight() const { return _matchWidthOrHeight; }
    void SetMatchWidthOrHeight(float v) {
        _matchWidthOrHeight = v;
        Changed();
    }

    // Pixels per canvas unit on a screen of the given size. A reference side that
    // is not positive takes the screen's own (ratio 1); the match factor is held
    // within 0..1.
    float ScaleFactorFor(Vec2 screen) const;
    // The same for the current screen.
    float ScaleFactor() const;

private:
    // Rectangles depend on the factor and are cached against the hierarchy's structure version.
    static void Changed();

    Vec2 _referenceResolution{720.0f, 1280.0f};
    ScreenMatchMode _screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float _matchWidthOrHeight = 0.0f;
};

}  // namespace Engine
