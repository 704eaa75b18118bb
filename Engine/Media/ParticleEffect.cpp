/*
 * Runs an effect's clock: Play resets it, OnUpdate advances it by game time, and both a finished
 * run and OnDisable go through Stop, which raises Stopped once per run.
 */
#include "Engine/Media/ParticleEffect.h"

#include "Engine/Core/Runtime.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Core/Time.h"

namespace Engine {

void ParticleEffect::Play() {
    if (!IsActiveAndEnabled()) return;
    _playing = true;
    _elapsed = 0.0f;
}

void ParticleEffect::Stop() {
    if (!_playing) return;
    // Cleared before the event, so a handler that calls Stop again doesn't raise it twice.
    _playing = false;
    Stopped.Invoke();
}

void ParticleEffect::OnEnable() {
    if (_playOnEnable) Play();
}

// Particles of a hidden effect vanish with it.
void ParticleEffect::OnDisable() { Stop(); }

void ParticleEffect::OnUpdate() {
    if (!_playing) return;
    _elapsed += Time::DeltaTime();
    if (_loop || _elapsed < _duration) return;
    Stop();
    // Only an effect that ran out gets here, not one ended by a direct Stop. A Stopped handler may
    // already have destroyed it, hence the test.
    if (_destroyWhenDone && !IsDestroyed() && Runtime::Current()) Runtime::Current()->Destroy(OwnerPtr());
}

}  // namespace Engine
