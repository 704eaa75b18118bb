/*
 * Works out particles in closed form and turns them into quads. ParticleAt derives position, size
 * and opacity from the index and the elapsed time, so no per-particle state is kept between
 * frames. DrawParticles asks it for the particles of the playing effects and hands the quads to
 * the renderer in index order, not sorted by depth.
 */
#include "Engine/Render/ParticleDrawing.h"

#include <algorithm>
#include <cmath>

#include "Engine/Core/Transform.h"
#include "Engine/Media/ParticleEffect.h"
#include "Engine/Render/Renderer.h"

namespace Engine {

namespace {
constexpr float Gravity = 6.0f;
constexpr float GoldenAngle = 2.3999632f;

// A fixed spread per particle index, so a burst looks the same each time it plays.
float Hash01(int index, int salt) {
    const float v = std::sin(static_cast<float>(index) * 12.9898f + static_cast<float>(salt) * 78.233f) * 43758.547f;
    // Subtracting the floor keeps the result in [0, 1) for negative values too: -3.25 gives 0.75.
    return v - std::floor(v);
}
}  // namespace

ParticleState ParticleAt(const ParticleEffect& effect, int index, float time) {
    const Transform& transform = effect.GetTransform();
    const float duration = std::max(effect.Duration(), 1e-3f);
    // A one-shot effect stays at its end time, where life is 1 and alpha 0, so DrawParticles skips
    // it.
    const float t = effect.Loops() ? std::fmod(time, duration) : std::min(time, duration);
    const float life = t / duration;

    // Directions spread over a cone of about 70 degrees around the forward axis.
    const int count = std::max(effect.Count(), 1);
    // The square root evens out the density: with 4 particles, index 0 gets 0.35 and index 3 gets
    // 0.94.
    const float ring = std::sqrt((static_cast<float>(index) + 0.5f) / static_cast<float>(count));
    const float spread = 1.2f * ring;
    const float around = GoldenAngle * static_cast<float>(index);
    const Vec3 local(std::sin(spread) * std::cos(around), std::sin(spread) * std::sin(around), std::cos(spread));
    const Vec3 direction = Math::Rotate(transform.Rotation(), local);
    const float speed = effect.Speed() * (0.55f + 0.45f * Hash01(index, 1));

    ParticleState state;
    state.Position = transform.Position() + direction * speed * t + Vec3(0.0f, -0.5f * Gravity * t * t, 0.0f);
    // Sizes start at 0.7 to 1.3 times the effect's and shrink to 40% of that.
    state.Size = effect.Size() * (0.7f + 0.6f * Hash01(index, 2)) * (1.0f - 0.6f * life);
    state.Alpha = effect.GetColor().a * (1.0f - life);
    return state;
}

void DrawParticles(Renderer& renderer, const std::vector<ParticleEffect*>& effects, const Mat4& view,
                   const Mat4& viewProjection) {
    // The camera's axes in world space, from the rows of the view matrix.
    const Vec3 right(view[0][0], view[1][0], view[2][0]);
    const Vec3 up(view[0][1], view[1][1], view[2][1]);
    const Vec3 back(view[0][2], view[1][2], view[2][2]);
    for (const ParticleEffect* effect : effects) {
        if (!effect->IsPlaying()) continue;
        const Color& colour = effect->GetColor();
        for (int i = 0; i < effect->Count(); ++i) {
            const ParticleState p = ParticleAt(*effect, i, effect->Elapsed());
            if (p.Alpha <= 0.0f || p.Size <= 0.0f) continue;
            Mat4 model(1.0f);
            model[0] = Vec4(right * p.Size, 0.0f);
            model[1] = Vec4(up * p.Size, 0.0f);
            // The quad's corners have z = 0, so this axis needs no scaling.
            model[2] = Vec4(back, 0.0f);
            model[3] = Vec4(p.Position, 1.0f);
            renderer.DrawQuad(viewProjection * model, Color{colour.r, colour.g, colour.b, p.Alpha});
        }
    }
}

}  // namespace Engine
