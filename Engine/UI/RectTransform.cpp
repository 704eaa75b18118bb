#include "Engine/UI/RectTransform.h"

#include "Engine/Core/SceneObject.h"
#include "Engine/Core/Screen.h"
#include "Engine/UI/Canvas.h"

namespace Engine {

namespace {
Rect FullScreen() { return {0.0f, 0.0f, static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())}; }

// What a rectangle without a parent rectangle is laid out in: the screen in the
// units of the canvas above (pixels on a world-space or unscaled one), else in pixels.
Rect ScreenAreaOf(const Canvas* root) { return root ? root->ScreenArea() : FullScreen(); }

RectTransform* RectOf(SceneObject* object) {
    return object ? dynamic_cast<RectTransform*>(&object->GetTransform()) : nullptr;
}

// The outermost canvas on `from` or above it.
Canvas* OutermostCanvas(SceneObject* from) {
    Canvas* root = nullptr;
    for (SceneObject* o = from; o; o = o->Parent())
        if (auto* c = o->GetComponent<Canvas>()) root = c;
    return root;
}
}  // namespace

std::uint64_t RectTransform::SceneObjectStructureVersion() { return SceneObject::StructureVersion(); }

void RectTransform::Describe(Fields& f) {
    f("_anchorMin", _anchorMin)("_anchorMax", _anchorMax)("_pivot", _pivot)("_anchoredPosition", _anchoredPosition)(
        "_sizeDelta", _sizeDelta);
    // Loading and cloning write the values directly.
    Changed();
}

void RectTransform::Changed() {
    ++s_layoutVersion;
    ++_valuesVersion;
    MarkStale();
}

// A stale rectangle's descendants are stale too (a rectangle is computed after
// its parent's), so the walk stops at the first one that already is.
void RectTransform::MarkStale() {
    if (!Fresh()) return;
    _cache.Valid = false;
    SceneObject* owner = OwnerPtr();
    if (!owner) return;
    for (auto& child : owner->Children())
        if (auto* rt = RectOf(child.get())) rt->MarkStale();
}

bool RectTransform::Fresh() const {
    return _cache.Valid && _cache.Structure == SceneObject::StructureVersion() &&
           _cache.ScreenWidth == Screen::Width() && _cache.ScreenHeight == Screen::Height();
}

const RectTransform::Cache& RectTransform::Computed() const {
    if (Fresh()) return _cache;
    Cache c;
    c.Structure = SceneObject::StructureVersion();
    c.ScreenWidth = Screen::Width();
    c.ScreenHeight = Screen::Height();
    SceneObject* owner = OwnerPtr();
    // What the hierarchy gives (the parent's rectangle, the canvases) stays while
    // its structure does; only the values are read again.
    if (_links.Structure != c.Structure || !owner) {
        SceneObject* parentObject = owner ? owner->Parent() : nullptr;
        _links.Parent = RectOf(parentObject);
        _links.Above = _links.Parent ? nullptr : OutermostCanvas(parentObject);
        _links.Own = owner ? owner->GetComponent<Canvas>() : nullptr;
        _links.Structure = c.Structure;
    }
    RectTransform* parent = _links.Parent;
    // The parent's cache knows the canvas above, so no walk to the root.
    Canvas* above = parent ? parent->Computed().Root : _links.Above;
    Canvas* own = _links.Own;
    c.Root = above ? above : own;
    c.RootCanvasObject = own && !above;
    if (c.RootCanvasObject) {
        // A world-space panel is its own size around its pivot, in its local plane.
        if (own->RenderMode() == CanvasRenderMode::WorldSpace)
            c.CanvasRect = {-_pivot.x * _sizeDelta.x, -_pivot.y * _sizeDelta.y, _sizeDelta.x, _sizeDelta.y};
        else
            c.CanvasRect = own->ScreenArea();
    } else {
        const Rect area = parent ? parent->CanvasRect() : ScreenAreaOf(c.Root);
        Vec2 aMin = area.Min() + _anchorMin * area.Size();
        Vec2 aMax = area.Min() + _anchorMax * area.Size();
        Vec2 size = (aMax - aMin) + _sizeDelta;
        Vec2 reference = aMin + (aMax - aMin) * _pivot;
        Vec2 pivotPoint = reference + _anchoredPosition;
        Vec2 min = pivotPoint - size * _pivot;
        c.CanvasRect = {min.x, min.y, size.x, size.y};
    }
    // Without an owner nothing tells when the parent changes: compute every time.
    c.Valid = owner != nullptr;
    _cache = c;
    return _cache;
}

Rect RectTransform::ParentRect() const {
    SceneObject* owner = OwnerPtr();
    if (!owner) return FullScreen();
    if (!Computed().RootCanvasObject)
        if (RectTransform* parent = RectOf(owner->Parent())) return parent->CanvasRect();
    return ScreenAreaOf(Computed().Root);
}

Rect RectTransform::CanvasRect() const { return Computed().CanvasRect; }

Rect RectTransform::ScreenRect() const {
    const Canvas* root = Computed().Root;
    return root ? Scaled(CanvasRect(), root->ScaleFactor()) : CanvasRect();
}

Rect RectTransform::LocalRect() const {
    Rect r = CanvasRect();
    return {-_pivot.x * r.Width, -_pivot.y * r.Height, r.Width, r.Height};
}

Canvas* RectTransform::GetCanvas() const { return Computed().Root; }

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

void RectTransform::SetCanvasPosition(Vec2 position) { Set(_anchoredPosition, _anchoredPosition + (position - CanvasPosition())); }

void RectTransform::CopyPoseFrom(const Transform& other) {
    Transform::CopyPoseFrom(other);
    if (auto* rt = dynamic_cast<const RectTransform*>(&other)) {
        _anchorMin = rt->_anchorMin;
        _anchorMax = rt->_anchorMax;
        _pivot = rt->_pivot;
        _anchoredPosition = rt->_anchoredPosition;
        _sizeDelta = rt->_sizeDelta;
        Changed();
    }
}

}  // namespace Engine
