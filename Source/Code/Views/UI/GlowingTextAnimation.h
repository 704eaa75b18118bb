#pragma once
#include "Engine/Core/Behaviour.h"
#include "Engine/Core/MathUtil.h"
#include "Engine/Core/Object.h"
#include "Engine/Tween/Sequence.h"
#include "Engine/UI/Text.h"

// Makes the label on its object fade in and out endlessly (one second each way)
// while it is shown.
class GlowingTextAnimation : public Engine::Behaviour {
    ENGINE_COMPONENT(GlowingTextAnimation)
public:
    const Engine::Color& DefaultColor() const { return _defaultColor; }
    const Engine::Color& ClearColor() const { return _clearColor; }

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    Engine::Ref<Engine::Text> _text;
    Engine::Color _defaultColor{1, 1, 1, 1};
    Engine::Color _clearColor{1, 1, 1, 0};
    Engine::SequenceHandle _glowSequence;
};
