#pragma once
#include <cstdint>
#include <optional>

#include "Engine/Core/Transform.h"
#include "Engine/UI/Rect.h"

namespace Engine {

class Canvas;

// The transform of a user-interface object: a rectangle placed relative to the
// parent's rectangle. Anchors and pivot are fractions (0..1) of the parent's
// rectangle and of this one; the anchored position is the pivot's offset in
// pixels from the anchor reference point (the anchors' corners blended by the
// pivot); the size delta is how much bigger than the anchors' span this one is.
// Positions and sizes are canvas units: pixels, or on a scaled canvas the units
// of its reference resolution (see CanvasScaler).
// Rotation and scale of the transform do not affect the rectangle.
class RectTransform : public Transform {
    ENGINE_COMPONENT(RectTransform)
public:
    void Describe(Fields& f) override;

    Vec2 AnchorMin() const { return _anchorMin; }
    Vec2 AnchorMax() const { return _anchorMax; }
    Vec2 Pivot() const { return _pivot; }
    Vec2 AnchoredPosition() const { return _anchoredPosition; }
    Vec2 SizeDelta() const { return _sizeDelta; }
    // Setting a value it already has changes nothing (and invalidates nothing).
    void SetAnchorMin(Vec2 v) { Set(_anchorMin, v); }
    void SetAnchorMax(Vec2 v) { Set(_anchorMax, v); }
    void SetAnchors(Vec2 min, Vec2 max) {
        Set(_anchorMin, min);
        Set(_anchorMax, max);
    }
    void SetPivot(Vec2 v) { Set(_pivot, v); }
    void SetAnchoredPosition(Vec2 v) { Set(_anchoredPosition, v); }
    void SetSizeDelta(Vec2 v) { Set(_sizeDelta, v); }

    // The rectangle this one is laid out in: the parent's rectangle, or the whole
    // screen (in its canvas's units) for a root or for an object whose parent has
    // no rectangle transform.
    Rect ParentRect() const;
    // The computed rectangle in its canvas's space: the screen (origin bottom-left)
    // in canvas units on a screen-space canvas, pixels outside every canvas, the
    // panel's local plane on a world-space canvas.
    Rect CanvasRect() const;
    // The computed rectangle in screen pixels on a screen-space canvas or outside
    // every canvas; on a world-space canvas, which has no flat place on the
    // screen, the same as CanvasRect.
    Rect ScreenRect() const;
    // The computed rectangle relative to the pivot (its lower-left corner is -pivot * size).
    Rect LocalRect() const;
    Vec2 Size() const { return CanvasRect().Size(); }
    // The root canvas above (or on) this object; null outside every canvas.
    Canvas* GetCanvas() const;
    // A screen point in this rectangle's canvas space (see Canvas::ScreenToCanvasPoint).
    std::optional<Vec2> ScreenToCanvasPoint(Vec2 screen) const;
    bool ContainsScreenPoint(Vec2 screen) const;
    // A screen point relative to this rectangle's pivot, in canvas units.
    std::optional<Vec2> ScreenToLocalPoint(Vec2 screen) const;
    // Where the screen point meets this rectangle's canvas in the world (see
    // Canvas::ScreenToWorldPoint); none when a world-space canvas's plane is missed.
    std::optional<Vec3> ScreenPointToWorldPointInRectangle(Vec2 screen) const;

    // Where the pivot sits in canvas space. Setting it moves the rectangle by
    // changing the anchored position only, so the anchors and size stay.
    Vec2 CanvasPosition() const;
    void SetCanvasPosition(Vec2 position);

    void CopyPoseFrom(const Transform& other) override;

    // Changes whenever any rectangle's values change (and with the hierarchy's
    // structure): layout groups skip their work while it stands still.
    static std::uint64_t LayoutVersion() { return s_layoutVersion + SceneObjectStructureVersion(); }
    // Something rectangles are laid out from changed outside a rectangle (a layout
    // element's preferred size, say).
    static void LayoutInputsChanged() {
        ++s_layoutVersion;
        ++s_layoutInputsVersion;
    }
    // Changes with LayoutInputsChanged only.
    static std::uint64_t LayoutInputsVersion() { return s_layoutInputsVersion; }
    // Changes whenever this rectangle's own values change, so a layout group can
    // tell its own children's changes from changes elsewhere.
    std::uint64_t ValuesVersion() const { return _valuesVersion; }

private:
    // The computed rectangle and what it depends on besides this object's values
    // and its parent's rectangle: the hierarchy's structure and the screen size.
    // A change of this object's values marks it and every rectangle below stale.
    struct Cache {
        Rect CanvasRect;
        Canvas* Root = nullptr;       // GetCanvas()
        bool RootCanvasObject = false;  // a root canvas spans the screen (or is a world-space panel)
        std::uint64_t Structure = 0;
        int ScreenWidth = 0, ScreenHeight = 0;
        bool Valid = false;
    };
    static std::uint64_t SceneObjectStructureVersion();
    template <class T>
    void Set(T& field, const T& value) {
        if (field == value) return;
        field = value;
        Changed();
    }
    void Changed();
    void MarkStale();
    bool Fresh() const;
    const Cache& Computed() const;

    struct Links {
        RectTransform* Parent = nullptr;  // the parent's rectangle transform
        Canvas* Above = nullptr;          // the outermost canvas above, when the parent has no rectangle
        Canvas* Own = nullptr;            // a canvas on this object
        std::uint64_t Structure = 0;
    };
    mutable Cache _cache;
    mutable Links _links;
    inline static std::uint64_t s_layoutVersion = 0;
    inline static std::uint64_t s_layoutInputsVersion = 0;
    std::uint64_t _valuesVersion = 0;

    Vec2 _anchorMin{0.5f, 0.5f};
    Vec2 _anchorMax{0.5f, 0.5f};
    Vec2 _pivot{0.5f, 0.5f};
    Vec2 _anchoredPosition{0.0f, 0.0f};
    Vec2 _sizeDelta{100.0f, 100.0f};
};

}  // namespace Engine
