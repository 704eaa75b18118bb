#pragma once
#include "Code/Enums/WireShape.h"
#include "Code/Views/PlaceableBehaviour.h"
#include "Engine/Core/Object.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Core/Transform.h"

// The placeable behaviour of a wire: shows one of its four shape models at a
// right-angle turn. The wire-shape system picks the shape from the neighbours.
class WireBehaviour : public PlaceableBehaviour {
    ENGINE_COMPONENT(WireBehaviour)
public:
    // What is turned about the vertical axis; the wire's own transform when unset.
    Engine::Ref<Engine::Transform> RotateRoot;
    Engine::Ref<Engine::SceneObject> StraightGO;
    Engine::Ref<Engine::SceneObject> CornerGO;
    Engine::Ref<Engine::SceneObject> TJunctionGO;
    Engine::Ref<Engine::SceneObject> CrossGO;
    // Degrees added to every turn of a model, for one not authored to the convention.
    float StraightOffsetY = 0.0f;
    float CornerOffsetY = 0.0f;
    float TJunctionOffsetY = 0.0f;
    float CrossOffsetY = 0.0f;

    void Describe(Engine::Fields& f) override;

    // Shows the shape's model at rotY plus the shape's base angle plus the model's offset.
    void SetShape(WireShape shape, float rotY);
    // Activates `model`, deactivates the other three and turns RotateRoot to the snapped rotY.
    void Show(const Engine::Ref<Engine::SceneObject>& model, float rotY);
    void ShowStraight(float rotY) { Show(StraightGO, StraightOffsetY + rotY); }
    void ShowCorner(float rotY) { Show(CornerGO, CornerOffsetY + rotY); }
    void ShowTJunction(float rotY) { Show(TJunctionGO, TJunctionOffsetY + rotY); }
    void ShowCross(float rotY) { Show(CrossGO, CrossOffsetY + rotY); }

    // The nearest of 0, 90, 180 and 270 degrees; the earlier one on a tie.
    static float SnapToRightAngle(float y);
};
