#pragma once
#include <optional>

#include "Engine/Core/Behaviour.h"
#include "Engine/UI/Rect.h"

namespace Engine {

class SceneObject;

// Clips everything below its object to its object's rectangle: children outside
// it are neither drawn nor hit. Nested masks clip to their overlap. (Named apart
// from the entity filter's mask.)
class UiMask : public Behaviour {
    ENGINE_COMPONENT(UiMask)
public:
    // The overlap of every enabled mask on the object's parents (and on the object
    // itself); empty when nothing clips it. An empty overlap has zero size.
    static std::optional<Rect> ClipRectFor(const SceneObject& object);
};

}  // namespace Engine
