#pragma once
#include "Engine/Core/Behaviour.h"
#include "Engine/UI/RectTransform.h"

namespace Engine {

// Overrides the size a layout group gives its object. A preferred size below zero
// means "not set": the group keeps the object's own rectangle size in that axis.
class LayoutElement : public Behaviour {
    ENGINE_COMPONENT(LayoutElement)
public:
    void Describe(Fields& f) override {
        f("_ignoreLayout", _ignoreLayout)("_preferredWidth", _preferredWidth)("_preferredHeight", _preferredHeight);
        RectTransform::LayoutInputsChanged();
    }

    bool IgnoreLayout() const { return _ignoreLayout; }
    void SetIgnoreLayout(bool v) {
        _ignoreLayout = v;
        RectTransform::LayoutInputsChanged();
    }
    float PreferredWidth() const { return _preferredWidth; }
    float PreferredHeight() const { return _preferredHeight; }
    void SetPreferredWidth(float w) {
        _preferredWidth = w;
        RectTransform::LayoutInputsChanged();
    }
    void SetPreferredHeight(float h) {
        _preferredHeight = h;
        RectTransform::LayoutInputsChanged();
    }

private:
    bool _ignoreLayout = false;
    float _preferredWidth = -1.0f;
    float _preferredHeight = -1.0f;
};

}  // namespace Engine
