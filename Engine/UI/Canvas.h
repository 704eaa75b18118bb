#pragma once
#include <optional>

#include "Engine/Cameras/Camera.h"
#include "Engine/Core/Behaviour.h"
#include "Engine/Core/MathUtil.h"
#include "Engine/UI/Rect.h"

namespace Engine {

// How a canvas is placed:
//   ScreenSpaceOverlay  drawn over everything; its rectangle is the whole screen.
//   ScreenSpaceCamera   laid out like an overlay (the whole screen), placed in the
//                       world at `_planeDistance` in front of its camera.
//   WorldSpace          a flat panel in the world: its own rectangle (size delta
//                       around the pivot) lies in its transform's local X/Y plane.
enum class CanvasRenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

template <>
const EnumNames* EnumNamesOf<CanvasRenderMode>();

// The root of a user interface. Rectangles below it are computed in canvas space:
// for the screen-space modes the screen (origin bottom-left) in canvas units, which
// are pixels unless a CanvasScaler on the root scales them; for a world-space one
// the canvas's local plane. Canvases with a higher sort order are drawn,
// and hit, on top of lower ones; a canvas nested in another takes its root's
// mode and order.
class Canvas : public Behaviour {
    ENGINE_COMPONENT(Canvas)
public:
    ~Canvas() override;

    void Describe(Fields& f) override {
        f("_renderMode", _renderMode)("_sortOrder", _sortOrder)("_worldCamera", _worldCamera)("_planeDistance",
                                                                                              _planeDistance);
        Reordered();
    }

    CanvasRenderMode RenderMode() const { return _renderMode; }
    void SetRenderMode(CanvasRenderMode m) {
        if (_renderMode == m) return;
        _renderMode = m;
        Reordered();
    }
    int SortOrder() const { return _sortOrder; }
    void SetSortOrder(int order) {
        if (_sortOrder == order) return;
        _sortOrder = order;
        Reordered();
    }
    Camera* WorldCamera() const { return _worldCamera.Get(); }
    void SetWorldCamera(Camera* camera) { _worldCamera = camera; }
    float PlaneDistance() const { return _planeDistance; }
    void SetPlaneDistance(float d) { _planeDistance = d; }

    // The outermost canvas above (or on) this one's object.
    Canvas* RootCanvas();
    const Canvas* RootCanvas() const;
    // The camera that turns screen points into rays for this canvas: its own
    // camera, else the main one. Null for an overlay canvas.
    Camera* EventCamera() const;

    // Screen pixels per canvas unit: the root's enabled CanvasScaler's factor on a
    // screen-space canvas, else 1.
    float ScaleFactor() const;
    // The whole screen in this (root) canvas's units (a screen-space canvas's rectangle).
    Rect ScreenArea() const;
    // A screen point in this (root) canvas's space; none when a world-space canvas
    // has no camera or the pointer's ray misses its plane.
    std::optional<Vec2> ScreenToCanvasPoint(Vec2 screen) const;
    // The world point where a screen point meets this canvas: (x, y, 0) for an
    // overlay, the camera plane's point for a camera canvas (an overlay without a
    // camera), the panel's point for a world-space canvas.
    std::optional<Vec3> ScreenToWorldPoint(Vec2 screen) const;

protected:
    // Enabled canvases are what the event system and the renderer look at (see CanvasRegistry).
    void OnEnable() override;
    void OnDisable() override;

private:
    // Mode and order decide rectangles and draw and hit order, which are cached
    // against the hierarchy's structure version.
    static void Reordered();

    CanvasRenderMode _renderMode = CanvasRenderMode::ScreenSpaceOverlay;
    int _sortOrder = 0;
    Ref<Camera> _worldCamera;
    float _planeDistance = 100.0f;
};

}  // namespace Engine
