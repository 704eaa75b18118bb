#include "Engine/UI/UiRenderer.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <optional>
#include <sstream>
#include <string>

#include "Engine/Core/Runtime.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Render/Renderer.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/FontAtlas.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Text.h"
#include "Engine/UI/UiImage.h"
#include "Engine/UI/UiMask.h"

namespace Engine {

namespace {

// Cuts an item down to the clip rectangle, moving its texture coordinates with it.
bool Clip(UiRenderer::DrawItem& item, const std::optional<Rect>& clip) {
    if (!clip) return item.Area.Width > 0.0f && item.Area.Height > 0.0f;
    Rect a = item.Area;
    float x0 = std::max(a.X, clip->X), y0 = std::max(a.Y, clip->Y);
    float x1 = std::min(a.X + a.Width, clip->X + clip->Width), y1 = std::min(a.Y + a.Height, clip->Y + clip->Height);
    if (x1 <= x0 || y1 <= y0 || a.Width <= 0.0f || a.Height <= 0.0f) return false;
    Vec4 uv = item.Uv;
    float du = uv.z - uv.x, dv = uv.w - uv.y;
    // v runs down from the top edge.
    item.Uv = {uv.x + (x0 - a.X) / a.Width * du, uv.y + (a.Y + a.Height - y1) / a.Height * dv,
               uv.x + (x1 - a.X) / a.Width * du, uv.y + (a.Y + a.Height - y0) / a.Height * dv};
    item.Area = {x0, y0, x1 - x0, y1 - y0};
    return true;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    std::string line;
    std::istringstream in(text);
    while (std::getline(in, line)) out.push_back(line);
    if (out.empty()) out.emplace_back();
    return out;
}

}  // namespace

UiRenderer::UiRenderer(Runtime& runtime, std::shared_ptr<FontAtlas> font) : _runtime(runtime), _font(std::move(font)) {}

UiRenderer::~UiRenderer() { Detach(); }

void UiRenderer::Attach(Renderer& renderer) {
    Detach();
    _renderer = &renderer;
    _screenOverlay = renderer.AddOverlay(OverlayPass::Screen, [this](Renderer& r) {
        for (const DrawItem& item : BuildDrawList())
            r.DrawScreenRect(item.Area.Min(), item.Area.Max(), item.Tint, item.Texture, item.Uv,
                             {item.FillDegrees, item.FullUv});
    });
    _worldOverlay = renderer.AddOverlay(OverlayPass::World, [this](Renderer& r) {
        for (const DrawItem& item : BuildWorldDrawList()) {
            // The unit quad scaled to the item and placed in its panel's plane.
            Vec2 c = item.Area.Center();
            Mat4 model = item.Source->Owner().GetTransform().LocalToWorld() *
                         glm::translate(Mat4(1.0f), Vec3(c.x, c.y, 0.0f)) *
                         glm::scale(Mat4(1.0f), Vec3(item.Area.Width, item.Area.Height, 1.0f));
            r.DrawQuad(r.PassProjection() * model, item.Tint, item.Texture, item.Uv, {item.FillDegrees, item.FullUv});
        }
    });
}

void UiRenderer::Detach() {
    if (_renderer) {
        _renderer->RemoveOverlay(OverlayPass::Screen, _screenOverlay);
        _renderer->RemoveOverlay(OverlayPass::World, _worldOverlay);
    }
    _renderer = nullptr;
    _screenOverlay = {};
    _worldOverlay = {};
}

std::vector<UiRenderer::DrawItem> UiRenderer::Build(bool worldSpace) const {
    std::vector<Canvas*> canvases;
    for (Scene* scene : _runtime.LoadedScenes()) {
        scene->ForEachObject([&](SceneObject& o) {
            auto* c = o.GetComponent<Canvas>();
            if (!c || !c->IsActiveAndEnabled() || c->RootCanvas() != c) return;
            if ((c->RenderMode() == CanvasRenderMode::WorldSpace) != worldSpace) return;
            canvases.push_back(c);
        });
    }
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->SortOrder() < b->SortOrder(); });

    std::vector<DrawItem> out;
    const Canvas* source = nullptr;
    auto emit = [&](DrawItem item, const std::optional<Rect>& clip) {
        item.Source = source;
        if (item.Tint.a > 0.0f && Clip(item, clip)) out.push_back(std::move(item));
    };
    auto drawGraphic = [&](Graphic& g) {
        RectTransform* rt = g.GetRectTransform();
        if (!rt) return;
        Rect area = rt->CanvasRect();
        std::optional<Rect> clip = UiMask::ClipRectFor(g.Owner());
        if (auto* image = dynamic_cast<UiImage*>(&g)) {
            if (image->GetFillMethod() != FillMethod::None && image->FillAmount() <= 0.0f) return;
            DrawItem item{area, g.DrawColor(), image->GetSprite().Shared(), {0, 0, 1, 1}};
            item.FillDegrees = image->FilledDegrees();
            emit(item, clip);
        } else if (auto* text = dynamic_cast<Text*>(&g); text && _font) {
            float size = static_cast<float>(text->FontSize());
            auto lines = Lines(text->GetText());
            float lineHeight = _font->LineHeight(size);
            float blockHeight = lineHeight * static_cast<float>(lines.size());
            Vec2 align = AlignmentFraction(text->Alignment());
            float top = area.Y + area.Height - (area.Height - blockHeight) * (1.0f - align.y);
            for (std::size_t i = 0; i < lines.size(); ++i) {
                float width = _font->LineWidth(lines[i], size);
                Vec2 pen{area.X + (area.Width - width) * align.x,
                         top - _font->Ascent(size) - lineHeight * static_cast<float>(i)};
                for (const GlyphQuad& q : _font->LayoutLine(lines[i], size, pen))
                    emit({{q.Min.x, q.Min.y, q.Max.x - q.Min.x, q.Max.y - q.Min.y},
                          g.DrawColor(),
                          _font->AtlasSprite(),
                          q.Uv},
                         clip);
            }
        }
    };
    for (Canvas* canvas : canvases) {
        source = canvas;
        canvas->Owner().ForEachInHierarchy([&](SceneObject& o) {
            if (!o.ActiveInHierarchy()) return;
            for (auto* g : o.GetComponents<Graphic>())
                if (g->IsActiveAndEnabled()) drawGraphic(*g);
        });
    }
    return out;
}

}  // namespace Engine
