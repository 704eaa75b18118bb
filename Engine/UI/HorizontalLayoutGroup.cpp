#include "Engine/UI/HorizontalLayoutGroup.h"

#include <vector>

#include "Engine/Core/SceneObject.h"
#include "Engine/UI/LayoutElement.h"
#include "Engine/UI/RectTransform.h"

namespace Engine {

void HorizontalLayoutGroup::OnLateUpdate() {
    // Nothing a layout reads has changed since the last one.
    if (_appliedVersion == RectTransform::LayoutVersion()) return;
    // Something changed, but maybe not here.
    if (_appliedVersion != 0 && StillLaidOut()) {
        _appliedVersion = RectTransform::LayoutVersion();
        return;
    }
    ApplyLayout();
}

bool HorizontalLayoutGroup::StillLaidOut() const {
    // The structure covers children added, removed, reordered, (de)activated and
    // layout elements enabled or disabled; the inputs their preferred sizes.
    if (_structure != SceneObject::StructureVersion() || _inputs != RectTransform::LayoutInputsVersion()) return false;
    if (!_self || !(_self->CanvasRect() == _selfRect)) return false;
    for (const Item& item : _items)
        if (item.Rt->ValuesVersion() != item.Version) return false;
    return true;
}

void HorizontalLayoutGroup::ApplyLayout() {
    auto* self = dynamic_cast<RectTransform*>(&Owner().GetTransform());
    _self = self;
    _structure = SceneObject::StructureVersion();
    _inputs = RectTransform::LayoutInputsVersion();
    std::vector<Item>& items = _items;
    items.clear();
    if (!self) return;
    for (auto& child : Owner().Children()) {
        if (!child->ActiveSelf()) continue;
        auto* rt = dynamic_cast<RectTransform*>(&child->GetTransform());
        if (!rt) continue;
        Vec2 size = rt->Size();
        if (auto* le = child->GetComponent<LayoutElement>(); le && le->Enabled()) {
            if (le->IgnoreLayout()) continue;
            if (le->PreferredWidth() >= 0.0f) size.x = le->PreferredWidth();
            if (le->PreferredHeight() >= 0.0f) size.y = le->PreferredHeight();
        }
        items.push_back({rt, size});
    }
    Rect area = self->CanvasRect();
    _selfRect = area;
    if (items.empty()) {
        _appliedVersion = RectTransform::LayoutVersion();
        return;
    }

    float innerWidth = area.Width - static_cast<float>(_padding.Left + _padding.Right);
    float innerHeight = area.Height - static_cast<float>(_padding.Top + _padding.Bottom);
    float rowWidth = _spacing * static_cast<float>(items.size() - 1);
    for (auto& item : items) rowWidth += item.Size.x;
    Vec2 align = AlignmentFraction(_childAlignment);

    // Positions relative to the group's lower-left corner, where the children are anchored.
    float x = static_cast<float>(_padding.Left) + (innerWidth - rowWidth) * align.x;
    for (auto& item : items) {
        float y = static_cast<float>(_padding.Bottom) + (innerHeight - item.Size.y) * align.y;
        Vec2 pivot = item.Rt->Pivot();
        item.Rt->SetAnchors(Vec2(0.0f), Vec2(0.0f));
        item.Rt->SetSizeDelta(item.Size);
        item.Rt->SetAnchoredPosition(Vec2(x, y) + item.Size * pivot);
        item.Version = item.Rt->ValuesVersion();
        x += item.Size.x + _spacing;
    }
    // Read after writing: the group's own writes are part of what it has seen.
    _appliedVersion = RectTransform::LayoutVersion();
}

}  // namespace Engine
