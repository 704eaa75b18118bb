#pragma once
#include <memory>
#include <vector>

#include "Engine/Core/Event.h"
#include "Engine/Core/MathUtil.h"
#include "Engine/UI/CanvasRegistry.h"
#include "Engine/UI/Rect.h"

namespace Engine {

class Canvas;
class FontAtlas;
class Renderer;
class Runtime;
class Sprite;

// Draws the canvases of a runtime through the renderer's overlay passes: the
// screen-space ones (overlay and camera canvases alike, in pixels: a scaled
// canvas's units are multiplied out) in the Screen pass, world-space panels in
// the World pass with the scene's depth. Within a pass: canvases by sort order,
// then hierarchy order (parents first, later siblings over earlier ones). Images
// draw their sprite (or a plain rectangle) tinted by their colour and the canvas
// groups' alpha, clipped by masks; text labels draw through the font atlas,
// aligned in their rectangle, one line per '\n'. A radial fill draws the part of
// its image swept clockwise from the top.
class UiRenderer {
public:
    struct DrawItem {
        Rect Area;  // screen pixels, or a world-space panel's local plane
        Color Tint;
        std::shared_ptr<const Sprite> Texture;
        Vec4 Uv{0, 0, 1, 1};
        const Canvas* Source = nullptr;  // the root canvas
        float FillDegrees = 360.0f;      // a radial fill's sweep, clockwise from the top
        Vec4 FullUv{0, 0, 1, 1};         // the whole image's texture rectangle, before any clipping
    };

    UiRenderer(Runtime& runtime, std::shared_ptr<FontAtlas> font);
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    void Attach(Renderer& renderer);
    void Detach();

    // What the next Screen pass will draw, in order.
    std::vector<DrawItem> BuildDrawList() const {
        std::vector<DrawItem> out;
        Build(false, out);
        return out;
    }
    // What the next World pass will draw, in order.
    std::vector<DrawItem> BuildWorldDrawList() const {
        std::vector<DrawItem> out;
        Build(true, out);
        return out;
    }

private:
    void Build(bool worldSpace, std::vector<DrawItem>& out) const;

    Runtime& _runtime;
    std::shared_ptr<FontAtlas> _font;
    Renderer* _renderer = nullptr;
    EventHandle _screenOverlay;
    EventHandle _worldOverlay;
    // Reused from frame to frame.
    std::vector<DrawItem> _items;
    mutable std::vector<const CanvasRegistry::Batch*> _canvases;
};

}  // namespace Engine
