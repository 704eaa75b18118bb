#pragma once
#include "Engine/UI/PointerEventData.h"

namespace Engine {

// Told once, on the object that takes the drag (the one with the IDragHandler),
// when the press has moved past the drag threshold.
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(const PointerEventData& data) = 0;
};

}  // namespace Engine
