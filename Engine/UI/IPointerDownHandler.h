#pragma once
#include "Engine/UI/PointerEventData.h"

namespace Engine {

// Told when the pointer is pressed over this object or a child without a
// down handler of its own.
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& data) = 0;
};

}  // namespace Engine
