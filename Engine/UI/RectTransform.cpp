#include "Engine/UI/RectTransform.h"

#include "Engine/Core/SceneObject.h"
#include "Engine/Core/Screen.h"
#include "Engine/UI/Canvas.h"

namespace Engine {

namespace {
// A root canvas spans the screen whatever its own rectangle fields say; a canvas
// nested in another is laid out like any other rectangle.
bool IsRootCanvasObject(const SceneObject* owner) {
    if (!owner || !owner->GetComponent<Canvas>()) return false;
    for (const SceneObject* o = owner->Parent(); o; o = o->Parent())
        if (o->GetComponent<Canvas>()) return false;
    return true;
}
}  // namespace

void RectTransform::Describe(Fields& f) {
    f("_anchorMin", _anchorMin)("_anchorMax", _anchorMax)("_pivot", _pivot)("_anchoredPosition", _anchoredPosition)(
        "_sizeDelta", _sizeDelta);
}

Rect RectTransform::ParentRect() const {
    Rect screen{0.0f, 0.0f, static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
    SceneObject* owner = OwnerPtr();
    if (!owner) return screen;
    if (IsRootCanvasObject(owner)) return screen;
    SceneObject* parent = owner->Parent();
    if (!parent) return screen;
    if (auto* rt = dynamic_cast<RectTransform*>(&parent->GetTransform())) return rt->CanvasRect();
    return screen;
}

Rect RectTransform::CanvasRect() const {
    SceneObject* owner = OwnerPtr();
    Rect parent = ParentRect();
    if (IsRootCanvasObject(owner)) {
        // A world-space panel is its own size around its pivot, in its local plane.
        if (owner->GetComponent<Canvas>()->RenderMode() == CanvasRenderMode::WorldSpace)
            return {-_pivot.x * _sizeDelta.x, -_pivot.y * _sizeDelta.y, _sizeDelta.x, _sizeDelta.y};
        return parent;
    }
    Vec2 aMin = parent.Min() + _anchorMin * parent.Size();
    Vec2 aMax = parent.Min() + _anchorMax * parent.Size();
    Vec2 size = (aMax - aMin) + _sizeDelta;
    Vec2 reference = aMin + (aMax - aMin) * _pivot;
    Vec2 pivotPoint = reference + _anchoredPosition;
    Vec2 min = pivotPoint - size * _pivot;
    return {min.x, min.y, size.x, size.y};
}

Rect RectTransform::LocalRect() const {
    Rect r = CanvasRect();
    return {-_pivot.x * r.Width, -_pivot.y * r.Height, r.Width, r.Height};
}

Canvas* RectTransform::GetCanvas() const {
    SceneObject* owner = OwnerPtr();
    if (!owner) return nullptr;
    auto* c = owner->GetComponentInParent<Canvas>();
    return c ? c->RootCanvas() : nullptr;
}

std::optional<Vec2> RectTransform::ScreenToCanvasPoint(Vec2 screen) const {
    Canvas* canvas = GetCanvas();
    if (!canvas) return screen;
    return canvas->ScreenToCanvasPoint(screen);
}

bool RectTransform::ContainsScreenPoint(Vec2 screen) const {
    auto p = ScreenToCanvasPoint(screen);
    return p && CanvasRect().Contains(*p);
}

std::optional<Vec2> RectTransform::ScreenToLocalPoint(Vec2 screen) const {
    auto p = ScreenToCanvasPoint(screen);
    if (!p) return std::nullopt;
    Rect r = CanvasRect();
    return *p - (r.Min() + _pivot * r.Size());
}

std::optional<Vec3> RectTransform::ScreenPointToWorldPointInRectangle(Vec2 screen) const {
    Canvas* canvas = GetCanvas();
    if (!canvas) return Vec3(screen.x, screen.y, 0.0f);
    return canvas->ScreenToWorldPoint(screen);
}

Vec2 RectTransform::CanvasPosition() const {
    Rect r = CanvasRect();
    return r.Min() + _pivot * r.Size();
}

void RectTransform::SetCanvasPosition(Vec2 position) { _anchoredPosition += position - CanvasPosition(); }

void RectTransform::CopyPoseFrom(const Transform& other) {
    Transform::CopyPoseFrom(other);
    if (auto* rt = dynamic_cast<const RectTransform*>(&other)) {
        _anchorMin = rt->_anchorMin;
        _anchorMax = rt->_anchorMax;
        _pivot = rt->_pivot;
        _anchoredPosition = rt->_anchoredPosition;
        _sizeDelta = rt->_sizeDelta;
    }
}

}  // namespace Engine
