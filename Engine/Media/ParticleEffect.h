#pragma once
#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Event.h"
#include "Engine/Core/MathUtil.h"

namespace Engine {

// A burst or stream of particles. The effect's clock is what the game relies
// on: Play starts it, Stop ends it, and an effect that does not loop stops by
// itself once its duration has passed on game time. The look (count, size,
// speed, colour) is authored for the renderer, which draws an effect while it
// plays.
class ParticleEffect : public Behaviour {
    ENGINE_COMPONENT(ParticleEffect)
public:
    static constexpr double MaxCount = 10000;  // particles of one effect

    void Describe(Fields& f) override {
        f("_duration", _duration)("_loop", _loop)("_playOnEnable", _playOnEnable)("_destroyWhenDone", _destroyWhenDone)
            .Within("_count", _count, -Unbounded, MaxCount)("_size", _size)("_speed", _speed)("_color", _color);
    }

    // Restarts from the beginning when already playing. An effect whose object
    // is not active in the hierarchy cannot play, so this does nothing there.
    void Play();
    void Stop();
    bool IsPlaying() const { return _playing; }
    // Game seconds since the last Play.
    float Elapsed() const { return _elapsed; }

    float Duration() const { return _duration; }
    void SetDuration(float seconds) { _duration = seconds; }
    bool Loops() const { return _loop; }
    void SetLoop(bool loop) { _loop = loop; }
    void SetPlayOnEnable(bool play) { _playOnEnable = play; }
    void SetDestroyWhenDone(bool destroy) { _destroyWhenDone = destroy; }
    int Count() const { return _count; }
    float Size() const { return _size; }
    float Speed() const { return _speed; }
    const Color& GetColor() const { return _color; }

    // Raised when the effect stops, by Stop or on its own.
    Event<> Stopped;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

private:
    float _duration = 1.0f;
    bool _loop = false;
    bool _playOnEnable = false;
    // An effect instantiated for one burst removes its object when it ends.
    bool _destroyWhenDone = false;
    int _count = 12;
    float _size = 0.2f;
    float _speed = 2.0f;
    Color _color = Color::White();

    bool _playing = false;
    float _elapsed = 0.0f;
};

}  // namespace Engine
