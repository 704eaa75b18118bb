#pragma once
#include "Engine/UI/PointerEventData.h"

namespace Engine {

// Told when a press that began on this object ends, wherever the pointer is then.
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& data) = 0;
};

}  // namespace Engine
