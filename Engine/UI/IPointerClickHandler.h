#pragma once
#include "Engine/UI/PointerEventData.h"

namespace Engine {

// Told when a press and its release land on this object (or a child without a
// click handler of its own) and the press did not become a drag.
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& data) = 0;
};

}  // namespace Engine
