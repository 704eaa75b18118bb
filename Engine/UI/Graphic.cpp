#include "Engine/UI/Graphic.h"

#include "Engine/Core/SceneObject.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/CanvasGroup.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/UiMask.h"

namespace Engine {

RectTransform* Graphic::GetRectTransform() const { return dynamic_cast<RectTransform*>(&Owner().GetTransform()); }

Canvas* Graphic::GetCanvas() const {
    for (SceneObject* o = &Owner(); o; o = o->Parent())
        if (auto* c = o->GetComponent<Canvas>(); c && c->Enabled()) return c;
    return nullptr;
}

bool Graphic::HitTest(Vec2 screen) const {
    if (!_raycastTarget || !IsActiveAndEnabled()) return false;
    RectTransform* rt = GetRectTransform();
    if (!rt || !GetCanvas()) return false;
    if (!CanvasGroup::AllowsRaycasts(Owner())) return false;
    auto p = rt->ScreenToCanvasPoint(screen);
    if (!p) return false;
    if (auto clip = UiMask::ClipRectFor(Owner()); clip && !clip->Contains(*p)) return false;
    return rt->CanvasRect().Contains(*p);
}

Color Graphic::DrawColor() const {
    Color c = _color;
    c.a *= CanvasGroup::EffectiveAlpha(Owner());
    return c;
}

}  // namespace Engine
