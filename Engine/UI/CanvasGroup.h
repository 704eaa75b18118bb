#pragma once
#include "Engine/Core/Behaviour.h"

namespace Engine {

class SceneObject;

// Fades and gates a whole subtree: alpha multiplies into every graphic below,
// a non-interactable group turns its buttons off, and a group that does not block
// raycasts lets the pointer pass through its graphics to whatever lies beneath.
// Nested groups combine (alphas multiply, either flag off wins).
class CanvasGroup : public Behaviour {
    ENGINE_COMPONENT(CanvasGroup)
public:
    void Describe(Fields& f) override {
        f("_alpha", _alpha)("_interactable", _interactable)("_blocksRaycasts", _blocksRaycasts);
    }

    float Alpha() const { return _alpha; }
    void SetAlpha(float alpha);
    bool Interactable() const { return _interactable; }
    void SetInteractable(bool v) { _interactable = v; }
    bool BlocksRaycasts() const { return _blocksRaycasts; }
    void SetBlocksRaycasts(bool v) { _blocksRaycasts = v; }

    // The combined effect of every enabled group on the object and its parents.
    static float EffectiveAlpha(const SceneObject& object);
    static bool AllowsInteraction(const SceneObject& object);
    static bool AllowsRaycasts(const SceneObject& object);

private:
    float _alpha = 1.0f;
    bool _interactable = true;
    bool _blocksRaycasts = true;
};

}  // namespace Engine
