#pragma once
#include <vector>

#include "Engine/Core/MathUtil.h"

namespace Engine {

class ParticleEffect;
class Renderer;

// Where particle `index` of an effect is `time` seconds after it started, how
// big and how opaque: a burst thrown out in a cone around the effect's forward
// axis and pulled down, shrinking and fading over the effect's duration.
struct ParticleState {
    Vec3 Position{0.0f};
    float Size = 0.0f;
    float Alpha = 0.0f;
};
ParticleState ParticleAt(const ParticleEffect& effect, int index, float time);

// Draws the playing ones of the given effects as camera-facing quads, blended,
// depth-tested against the scene.
void DrawParticles(Renderer& renderer, const std::vector<ParticleEffect*>& effects, const Mat4& view,
                   const Mat4& viewProjection);

}  // namespace Engine
