#pragma once
#include "Engine/UI/PointerEventData.h"

namespace Engine {

// Told on every pointer move of a drag that began on this object. Having it is
// what makes an object draggable.
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(const PointerEventData& data) = 0;
};

}  // namespace Engine
