/*
 * Turns a runtime's canvases into flat lists of textured rectangles and draws them from two
 * overlay callbacks. Attach hooks the callbacks into a renderer; each one calls Build for its own
 * kind of canvas, then draws the items in list order, so later items land on top. Build picks and
 * sorts the canvas batches, turns each graphic into items and passes them through Clip. Both
 * callbacks refill the same item list, so its contents hold only until the next pass.
 */
#include "Engine/UI/UiRenderer.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <optional>
#include <string>

#include "Engine/Core/Runtime.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Render/Renderer.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/CanvasRegistry.h"
#include "Engine/UI/FontAtlas.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Text.h"
#include "Engine/UI/UiImage.h"
#include "Engine/UI/UiMask.h"

namespace Engine {

namespace {

// Cuts an item down to the clip rectangle, moving its texture coordinates with it.
bool Clip(UiRenderer::DrawItem& item, const std::optional<Rect>& clip) {
    // With no mask the item stays as it is, but one without a positive width and height is still
    // dropped.
    if (!clip) return item.Area.Width > 0.0f && item.Area.Height > 0.0f;
    Rect a = item.Area;
    float x0 = std::max(a.X, clip->X), y0 = std::max(a.Y, clip->Y);
    float x1 = std::min(a.X + a.Width, clip->X + clip->Width), y1 = std::min(a.Y + a.Height, clip->Y + clip->Height);
    // Rectangles that only touch count as no overlap. The size tests also keep the divisions below
    // from dividing by zero.
    if (x1 <= x0 || y1 <= y0 || a.Width <= 0.0f || a.Height <= 0.0f) return false;
    Vec4 uv = item.Uv;
    // Area's y runs up while v runs down, so a cut at the top moves the first v. An area 10 high
    // with v 0 to 1, clipped to its lower 5, keeps v 0.5 to 1.
    float du = uv.z - uv.x, dv = uv.w - uv.y;
    // v runs down from the top edge.
    item.Uv = {uv.x + (x0 - a.X) / a.Width * du, uv.y + (a.Y + a.Height - y1) / a.Height * dv,
               uv.x + (x1 - a.X) / a.Width * du, uv.y + (a.Y + a.Height - y0) / a.Height * dv};
    item.Area = {x0, y0, x1 - x0, y1 - y0};
    return true;
}

}  // namespace

UiRenderer::UiRenderer(Runtime& runtime, std::shared_ptr<FontAtlas> font) : _runtime(runtime), _font(std::move(font)) {}

UiRenderer::~UiRenderer() { Detach(); }

void UiRenderer::Attach(Renderer& renderer) {
    // Attaching again first drops the earlier callbacks, so nothing is drawn twice.
    Detach();
    _renderer = &renderer;
    _screenOverlay = renderer.AddOverlay(OverlayPass::Screen, [this](Renderer& r) {
        Build(false, _items);
        for (const DrawItem& item : _items)
            r.DrawScreenRect(item.Area.Min(), item.Area.Max(), item.Tint, item.Texture, item.Uv,
                             {item.FillDegrees, item.FullUv});
    });
    _worldOverlay = renderer.AddOverlay(OverlayPass::World, [this](Renderer& r) {
        Build(true, _items);
        for (const DrawItem& item : _items) {
            // The unit quad scaled to the item and placed in its panel's plane.
            Vec2 c = item.Area.Center();
            // Read from right to left: the quad is scaled to the item's size, moved to its centre,
            // then carried into the world by the root canvas's transform.
            Mat4 model = item.Source->Owner().GetTransform().LocalToWorld() *
                         glm::translate(Mat4(1.0f), Vec3(c.x, c.y, 0.0f)) *
                         glm::scale(Mat4(1.0f), Vec3(item.Area.Width, item.Area.Height, 1.0f));
            r.DrawQuad(r.PassProjection() * model, item.Tint, item.Texture, item.Uv, {item.FillDegrees, item.FullUv});
        }
    });
}

void UiRenderer::Detach() {
    // The callbacks capture this object, so they must go before it does. The renderer is held by
    // plain pointer and has to be alive here; a second call finds null and removes nothing.
    if (_renderer) {
        _renderer->RemoveOverlay(OverlayPass::Screen, _screenOverlay);
        _renderer->RemoveOverlay(OverlayPass::World, _worldOverlay);
    }
    _renderer = nullptr;
    _screenOverlay = {};
    _worldOverlay = {};
}

void UiRenderer::Build(bool worldSpace, std::vector<DrawItem>& out) const {
    // Root canvases that are enabled, by sort order, ties in hierarchy order.
    const auto& batches = CanvasRegistry::Batches(_runtime);
    std::vector<const CanvasRegistry::Batch*>& canvases = _canvases;
    canvases.clear();
    for (const auto& batch : batches) {
        if (batch.Root != batch.Outer) continue;  // the root canvas itself is disabled
        if ((batch.Root->RenderMode() == CanvasRenderMode::WorldSpace) != worldSpace) continue;
        canvases.push_back(&batch);
    }
    // The sort must be stable: canvases with equal sort order keep the order in which the registry
    // lists them.
    std::stable_sort(canvases.begin(), canvases.end(), [](const CanvasRegistry::Batch* a, const CanvasRegistry::Batch* b) {
        return a->Root->SortOrder() < b->Root->SortOrder();
    });

    out.clear();
    const Canvas* source = nullptr;
    // Pixels per canvas unit of the batch: screen-space items are emitted in pixels.
    float scale = 1.0f;
    // The item is taken by value because Clip rewrites its area and texture coordinates. Fully
    // transparent items are dropped before clipping.
    auto emit = [&](DrawItem item, const std::optional<Rect>& clip) {
        item.Source = source;
        if (item.Tint.a > 0.0f && Clip(item, clip)) out.push_back(std::move(item));
    };
    auto drawGraphic = [&](Graphic& g) {
        RectTransform* rt = g.GetRectTransform();
        if (!rt) return;
        const Rect area = Scaled(rt->CanvasRect(), scale);
        std::optional<Rect> clip = UiMask::ClipRectFor(g.Owner());
        // The mask's rectangle gets the same scale as the graphic's, so that both are in one unit
        // when Clip compares them.
        if (clip) clip = Scaled(*clip, scale);
        if (auto* image = dynamic_cast<UiImage*>(&g)) {
            // An empty fill draws nothing; the amount is ignored when the image has no fill
            // method.
            if (image->GetFillMethod() != FillMethod::None && image->FillAmount() <= 0.0f) return;
            DrawItem item{area, g.DrawColor(), image->GetSprite().Shared(), {0, 0, 1, 1}};
            item.FillDegrees = image->FilledDegrees();
            emit(item, clip);
        } else if (auto* text = dynamic_cast<Text*>(&g); text && _font) {
            const Color tint = g.DrawColor();
            // Layout gets the area already scaled, plus the scale itself, and each glyph quad
            // becomes an item clipped on its own.
            for (const GlyphQuad& q : text->Layout(*_font, area, scale))
                emit({{q.Min.x, q.Min.y, q.Max.x - q.Min.x, q.Max.y - q.Min.y}, tint, _font->AtlasSprite(), q.Uv}, clip);
        }
    };
    for (const CanvasRegistry::Batch* batch : canvases) {
        source = batch->Root;
        // World-space items stay in canvas units, since the model matrix sizes them later. Source
        // and scale are captured by reference, so both must be set before the batch's graphics are
        // drawn.
        scale = worldSpace ? 1.0f : source->ScaleFactor();
        for (Graphic* g : batch->Graphics) drawGraphic(*g);
    }
}

}  // namespace Engine
