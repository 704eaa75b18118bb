#pragma once
#include <cstdint>
#include <optional>

#include "Engine/Core/Behaviour.h"
#include "Engine/Core/MathUtil.h"

namespace Engine {

class Canvas;
class RectTransform;

// Something drawn on a canvas: a coloured rectangle at its object's rectangle
// transform. Graphics marked as raycast targets are what the pointer hits.
class Graphic : public Behaviour {
public:
    Color GetColor() const { return _color; }
    void SetColor(Color c) { _color = c; }
    // A tint over the colour that the graphic's owner sets for its state (a button:
    // normal, pressed, disabled); white leaves the colour as it is. Kept apart from
    // the colour, which content and tweens own.
    Color StateTint() const { return _stateTint; }
    void SetStateTint(Color c) { _stateTint = c; }
    bool RaycastTarget() const { return _raycastTarget; }
    void SetRaycastTarget(bool v) { _raycastTarget = v; }

    // Null when the object has no rectangle transform.
    RectTransform* GetRectTransform() const;
    // A screen point in one canvas's space, remembered across the graphics of a
    // hit test (a world-space canvas's point costs a ray and a plane).
    struct CanvasPointMemo {
        const Canvas* Root = nullptr;
        std::optional<Vec2> Point;
        bool Known = false;
    };
    // The nearest canvas on the object or a parent; null when outside every canvas.
    Canvas* GetCanvas() const;
    // Whether a screen point hits this graphic: active, enabled, a raycast target,
    // inside a canvas, not under a group that lets raycasts through, and inside
    // the rectangle.
    bool HitTest(Vec2 screen) const;
    // The same, reusing the canvas point of earlier graphics of the same canvas.
    bool HitTest(Vec2 screen, CanvasPointMemo& memo) const;
    // The colour times the state tint, with the alpha of the canvas groups above folded in.
    Color DrawColor() const;

protected:
    void DescribeGraphic(Fields& f) { f("_color", _color)("_raycastTarget", _raycastTarget); }

private:
    Color _color = Color::White();
    Color _stateTint = Color::White();
    bool _raycastTarget = true;
    // GetCanvas as of a structure version (enabled flags and parents are part of it).
    mutable Canvas* _canvas = nullptr;
    mutable std::uint64_t _canvasVersion = 0;
    // An object keeps the transform it was made with: looked up once.
    mutable RectTransform* _rectTransform = nullptr;
    mutable const SceneObject* _rectTransformOwner = nullptr;
};

}  // namespace Engine
