#pragma once
#include "Engine/Core/MathUtil.h"
#include "Engine/Core/Object.h"

namespace Engine {

class SceneObject;

// What a pointer handler learns about the press it belongs to. Positions are
// screen pixels, origin bottom-left.
struct PointerEventData {
    Vec2 Position{0.0f};            // where the pointer is now
    Vec2 Delta{0.0f};               // movement since the previous pointer event of this press
    Vec2 PressPosition{0.0f};       // where the press began
    Ref<SceneObject> PointerPress;  // the object handling the click of this press, if any
    Ref<SceneObject> PointerDrag;   // the object receiving the drag of this press, if any
    Ref<SceneObject> Hit;           // the object of the top-most graphic under the pointer now
    bool Dragging = false;
};

}  // namespace Engine
