/*
 * Turns a wire shape into one visible model and a yaw. SetShape pairs the shape with a model and a
 * base angle, adds the caller's turn and that model's offset, and passes the sum to Show, which
 * switches the models and applies the angle after SnapToRightAngle. The offset is added before
 * snapping, so it counts towards a quarter turn and cannot act as a fine adjustment.
 */
#include "Code/Views/WireBehaviour.h"

#include <cmath>

#include "Engine/Core/MathUtil.h"
#include "Engine/Core/TransformUtil.h"

void WireBehaviour::Describe(Engine::Fields& f) {
    f("RotateRoot", RotateRoot)("StraightGO", StraightGO)("CornerGO", CornerGO)("TJunctionGO", TJunctionGO)(
        "CrossGO", CrossGO)("StraightOffsetY", StraightOffsetY)("CornerOffsetY", CornerOffsetY)(
        "TJunctionOffsetY", TJunctionOffsetY)("CrossOffsetY", CrossOffsetY);
}

void WireBehaviour::SetShape(WireShape shape, float rotY) {
    switch (shape) {
        case WireShape::StraightEW: return Show(StraightGO, rotY + 90.0f + StraightOffsetY);
        case WireShape::CornerNE: return Show(CornerGO, rotY + 0.0f + CornerOffsetY);
        case WireShape::CornerSE: return Show(CornerGO, rotY + 90.0f + CornerOffsetY);
        case WireShape::CornerSW: return Show(CornerGO, rotY + 180.0f + CornerOffsetY);
        case WireShape::CornerNW: return Show(CornerGO, rotY + 270.0f + CornerOffsetY);
        case WireShape::TeeN: return Show(TJunctionGO, rotY + 0.0f + TJunctionOffsetY);
        case WireShape::TeeE: return Show(TJunctionGO, rotY + 90.0f + TJunctionOffsetY);
        case WireShape::TeeS: return Show(TJunctionGO, rotY + 180.0f + TJunctionOffsetY);
        case WireShape::TeeW: return Show(TJunctionGO, rotY + 270.0f + TJunctionOffsetY);
        case WireShape::Cross: return Show(CrossGO, rotY + 0.0f + CrossOffsetY);
        // A shape without a case of its own gets the straight model with no base angle.
        default: return Show(StraightGO, rotY + 0.0f + StraightOffsetY);
    }
}

void WireBehaviour::Show(const Engine::Ref<Engine::SceneObject>& model, float rotY) {
    // The fallback is stored, so RotateRoot stays set for later calls.
    if (!RotateRoot) RotateRoot = &GetTransform();
    Engine::SceneObject* shown = model.Get();
    // An unset model leaves shown null, and then every assigned model is switched off.
    for (const Engine::Ref<Engine::SceneObject>* candidate : {&StraightGO, &CornerGO, &TJunctionGO, &CrossGO})
        if (Engine::SceneObject* object = candidate->Get()) object->SetActive(object == shown);
    Engine::SetWorldYaw(*RotateRoot, SnapToRightAngle(rotY));
}

float WireBehaviour::SnapToRightAngle(float y) {
    float r = std::fmod(y, 360.0f);
    if (r < 0.0f) r += 360.0f;
    float best = 0.0f;
    float bestDistance = 1e9f;
    // At 350 the candidate 0 gives -350, wrapped to 10, and beats 270 at 80. At 315 both 0 and 270
    // are 45 away, and the strict comparison keeps 0.
    for (float candidate : {0.0f, 90.0f, 180.0f, 270.0f}) {
        // The shortest signed angle, wrapped into (-180, 180].
        float d = std::fmod(candidate - r, 360.0f);
        if (d <= -180.0f) d += 360.0f;
        if (d > 180.0f) d -= 360.0f;
        const float distance = std::fabs(d);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = candidate;
        }
    }
    return best;
}
