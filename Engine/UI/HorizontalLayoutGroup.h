#pragma once
#include "Engine/Core/Behaviour.h"
#include "Engine/UI/AlignmentAnchor.h"
#include "Engine/UI/RectOffset.h"

namespace Engine {

// Lines its active children up left to right inside its rectangle, minus the
// padding, with `_spacing` pixels between them. Each child keeps its own size
// (or its layout element's preferred size); the row as a whole and each child
// within the row's height are placed by the child alignment. Children that
// ignore layout, are inactive or have no rectangle transform are left alone.
// The layout is applied when the group is enabled and at every late update, or
// at once through ApplyLayout.
class HorizontalLayoutGroup : public Behaviour {
    ENGINE_COMPONENT(HorizontalLayoutGroup)
public:
    void Describe(Fields& f) override {
        f("_padding", _padding)("_spacing", _spacing)("_childAlignment", _childAlignment);
    }

    const RectOffset& Padding() const { return _padding; }
    void SetPadding(RectOffset p) { _padding = p; }
    float Spacing() const { return _spacing; }
    void SetSpacing(float s) { _spacing = s; }
    AlignmentAnchor ChildAlignment() const { return _childAlignment; }
    void SetChildAlignment(AlignmentAnchor a) { _childAlignment = a; }

    // Sets every laid-out child's anchors to the group's lower-left corner and
    // its anchored position and size delta to its place in the row.
    void ApplyLayout();

protected:
    void OnEnable() override { ApplyLayout(); }
    void OnLateUpdate() override { ApplyLayout(); }

private:
    RectOffset _padding;
    float _spacing = 0.0f;
    AlignmentAnchor _childAlignment = AlignmentAnchor::UpperLeft;
};

}  // namespace Engine
