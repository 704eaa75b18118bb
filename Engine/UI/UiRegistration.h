#pragma once

namespace Engine {

class ComponentRegistry;

// The user-interface components content files may name: RectTransform (a
// transform subclass), canvases, images, texts, buttons, layout, sliders, masks.
void RegisterUiComponents(ComponentRegistry& registry);

}  // namespace Engine
