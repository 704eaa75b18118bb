#pragma once
#include <cstdint>
#include <vector>

#include "Engine/Core/Behaviour.h"
#include "Engine/UI/AlignmentAnchor.h"
#include "Engine/UI/Rect.h"
#include "Engine/UI/RectOffset.h"

namespace Engine {

class RectTransform;

// Lines its active children up left to right inside its rectangle, minus the
// padding, with `_spacing` pixels between them. Each child keeps its own size
// (or its layout element's preferred size); the row as a whole and each child
// within the row's height are placed by the child alignment. Children that
// ignore layout, are inactive or have no rectangle transform are left alone.
// The layout is applied when the group is enabled and at a late update after
// something it reads changed (its own rectangle, a child's rectangle values, a
// layout element, the hierarchy), or at once through ApplyLayout. Rectangles
// changing elsewhere (an icon dragged across the screen) cost it one comparison
// per child.
class HorizontalLayoutGroup : public Behaviour {
    ENGINE_COMPONENT(HorizontalLayoutGroup)
public:
    void Describe(Fields& f) override {
        f("_padding", _padding)("_spacing", _spacing)("_childAlignment", _childAlignment);
        _appliedVersion = 0;
    }

    const RectOffset& Padding() const { return _padding; }
    void SetPadding(RectOffset p) {
        _padding = p;
        _appliedVersion = 0;
    }
    float Spacing() const { return _spacing; }
    void SetSpacing(float s) {
        _spacing = s;
        _appliedVersion = 0;
    }
    AlignmentAnchor ChildAlignment() const { return _childAlignment; }
    void SetChildAlignment(AlignmentAnchor a) {
        _childAlignment = a;
        _appliedVersion = 0;
    }

    // Sets every laid-out child's anchors to the group's lower-left corner and
    // its anchored position and size delta to its place in the row.
    void ApplyLayout();

protected:
    void OnEnable() override { ApplyLayout(); }
    void OnLateUpdate() override;

private:
    struct Item {
        RectTransform* Rt;
        Vec2 Size;
        std::uint64_t Version = 0;  // the child's values version after the layout wrote them
    };
    // Whether nothing the last layout read has changed since.
    bool StillLaidOut() const;

    std::vector<Item> _items;  // reused from one layout to the next
    // RectTransform::LayoutVersion after the last layout; 0: lay out again.
    std::uint64_t _appliedVersion = 0;
    // What the last layout read besides its children's values.
    RectTransform* _self = nullptr;
    Rect _selfRect;
    std::uint64_t _structure = 0;
    std::uint64_t _inputs = 0;
    RectOffset _padding;
    float _spacing = 0.0f;
    AlignmentAnchor _childAlignment = AlignmentAnchor::UpperLeft;
};

}  // namespace Engine
