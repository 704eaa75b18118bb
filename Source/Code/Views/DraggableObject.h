#pragma once
#include "Engine/Core/Behaviour.h"
#include "Engine/Core/MathUtil.h"

// Remembers where its object stood when it was created, so that it can be put
// back there, and which entity it stands for.
class DraggableObject : public Engine::Behaviour {
    ENGINE_COMPONENT(DraggableObject)
public:
    int Entity() const { return _entity; }
    void SetEntity(int entity) { _entity = entity; }
    Engine::Vec3 OriginalPosition() const { return _originalPosition; }
    void SetOriginalPosition(const Engine::Vec3& position) { _originalPosition = position; }

    // Puts the object back at OriginalPosition.
    void ResetPosition();

protected:
    void OnCreate() override;

private:
    int _entity = -1;
    Engine::Vec3 _originalPosition{0.0f};
};
