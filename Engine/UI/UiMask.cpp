/*
 * Intersects the canvas rectangles of the enabled masks found on the way from an object up to its
 * root.
 */
#include "Engine/UI/UiMask.h"

#include <algorithm>

#include "Engine/Core/SceneObject.h"
#include "Engine/UI/RectTransform.h"

namespace Engine {

std::optional<Rect> UiMask::ClipRectFor(const SceneObject& object) {
    std::optional<Rect> clip;
    for (const SceneObject* o = &object; o; o = o->Parent()) {
        auto* mask = o->GetComponent<UiMask>();
        if (!mask || !mask->Enabled()) continue;
        auto* rt = dynamic_cast<RectTransform*>(&o->GetTransform());
        if (!rt) continue;
        Rect r = rt->CanvasRect();
        if (!clip) {
            clip = r;
            continue;
        }
        float x0 = std::max(clip->X, r.X), y0 = std::max(clip->Y, r.Y);
        float x1 = std::min(clip->X + clip->Width, r.X + r.Width),
              y1 = std::min(clip->Y + clip->Height, r.Y + r.Height);
        // Spans 0..10 and 20..30 give x0 = 20 and x1 = 10, so the width becomes 0 instead of -10.
        // The result still holds a value, which callers must tell apart from no clip.
        clip = Rect{x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
    }
    return clip;
}

}  // namespace Engine
