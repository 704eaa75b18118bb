/*
 * Folds the canvas groups on an object and its ancestors into one alpha or one yes/no answer. The
 * walk skips disabled groups, and an object without groups keeps the starting value, 1 or true.
 */
#include "Engine/UI/CanvasGroup.h"

#include <algorithm>

#include "Engine/Core/SceneObject.h"

namespace Engine {

namespace {
template <class F>
void ForEachGroup(const SceneObject& object, F&& fn) {
    for (const SceneObject* o = &object; o; o = o->Parent())
        for (auto& c : o->Components())
            if (auto* g = dynamic_cast<const CanvasGroup*>(c.get()); g && g->Enabled()) fn(*g);
}
}  // namespace

void CanvasGroup::SetAlpha(float alpha) { _alpha = std::clamp(alpha, 0.0f, 1.0f); }

float CanvasGroup::EffectiveAlpha(const SceneObject& object) {
    float alpha = 1.0f;
    // Describe exposes _alpha without going through SetAlpha, so the range is enforced here too.
    // Two groups at 0.5 give 0.25.
    ForEachGroup(object, [&](const CanvasGroup& g) { alpha *= std::clamp(g._alpha, 0.0f, 1.0f); });
    return alpha;
}

bool CanvasGroup::AllowsInteraction(const SceneObject& object) {
    bool allowed = true;
    ForEachGroup(object, [&](const CanvasGroup& g) { allowed = allowed && g._interactable; });
    return allowed;
}

bool CanvasGroup::AllowsRaycasts(const SceneObject& object) {
    bool allowed = true;
    ForEachGroup(object, [&](const CanvasGroup& g) { allowed = allowed && g._blocksRaycasts; });
    return allowed;
}

}  // namespace Engine
