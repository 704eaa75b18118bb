#pragma once
#include "Engine/UI/PointerEventData.h"

namespace Engine {

// Told, on the object that took the drag, when the pointer is released.
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(const PointerEventData& data) = 0;
};

}  // namespace Engine
