/*
 * Decides whether a screen point hits a graphic and which colour it is drawn in, combining its own
 * flags and colours with the canvas, groups and masks above it. The canvas and transform lookups
 * are cached in mutable members, since hit tests repeat them often.
 */
#include "Engine/UI/Graphic.h"

#include "Engine/Core/SceneObject.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/CanvasGroup.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/UiMask.h"

namespace Engine {

RectTransform* Graphic::GetRectTransform() const {
    const SceneObject* owner = &Owner();
    // Keyed by owner rather than by a non-null result, so a missing rectangle transform is
    // remembered too.
    if (_rectTransformOwner != owner) {
        _rectTransform = dynamic_cast<RectTransform*>(&owner->GetTransform());
        _rectTransformOwner = owner;
    }
    return _rectTransform;
}

Canvas* Graphic::GetCanvas() const {
    const std::uint64_t version = SceneObject::StructureVersion();
    if (_canvasVersion == version) return _canvas;
    _canvas = nullptr;
    // Disabled canvases are passed over in favour of an enabled one further up; finding none is
    // cached as null until the structure version changes.
    for (SceneObject* o = &Owner(); o && !_canvas; o = o->Parent())
        if (auto* c = o->GetComponent<Canvas>(); c && c->Enabled()) _canvas = c;
    _canvasVersion = version;
    return _canvas;
}

bool Graphic::HitTest(Vec2 screen) const {
    CanvasPointMemo memo;
    return HitTest(screen, memo);
}

bool Graphic::HitTest(Vec2 screen, CanvasPointMemo& memo) const {
    // Every condition must hold; the cheap ones (cached rectangles) are asked first.
    if (!_raycastTarget || !Enabled()) return false;
    RectTransform* rt = GetRectTransform();
    if (!rt || !GetCanvas()) return false;
    // RectTransform::ScreenToCanvasPoint depends on nothing but its root canvas.
    const Canvas* root = rt->GetCanvas();
    // The memo does not record the screen point, so one memo must serve a single point only. It
    // holds one canvas at a time, and Known tells a stored null root from an unused memo.
    if (!memo.Known || memo.Root != root) {
        memo.Point = rt->ScreenToCanvasPoint(screen);
        memo.Root = root;
        memo.Known = true;
    }
    const std::optional<Vec2>& p = memo.Point;
    if (!p || !rt->CanvasRect().Contains(*p)) return false;
    if (!IsActiveAndEnabled()) return false;
    if (!CanvasGroup::AllowsRaycasts(Owner())) return false;
    if (auto clip = UiMask::ClipRectFor(Owner()); clip && !clip->Contains(*p)) return false;
    return true;
}

Color Graphic::DrawColor() const {
    Color c{_color.r * _stateTint.r, _color.g * _stateTint.g, _color.b * _stateTint.b, _color.a * _stateTint.a};
    // Alphas multiply: colour 0.8, tint 0.5 and groups 0.5 give 0.2.
    c.a *= CanvasGroup::EffectiveAlpha(Owner());
    return c;
}

}  // namespace Engine
