/*
 * Builds one endless colour sequence at creation and leaves it paused; enabling the object plays
 * it, disabling pauses it and destruction kills it.
 */
#include "Code/Views/UI/GlowingTextAnimation.h"

#include "Engine/Core/SceneObject.h"
#include "Engine/Tween/ValueTweens.h"

void GlowingTextAnimation::OnCreate() {
    _text = Owner().GetComponent<Engine::Text>();
    Engine::Text* text = _text.Get();
    // Without a label no sequence exists, which is why the other hooks test both handles.
    if (!text) return;
    _defaultColor = text->GetColor();
    _clearColor = _defaultColor;
    _clearColor.a = 0.0f;
    auto get = [text] { return text->GetColor(); };
    auto set = [text](const Engine::Color& c) { text->SetColor(c); };
    _glowSequence = Engine::Sequence::Create();
    _glowSequence->Append(Engine::TweenColor(text, get, set, _defaultColor, 1.0f))
        .Append(Engine::TweenColor(text, get, set, _clearColor, 1.0f))
        .SetLoops(-1);
    _glowSequence->Pause();
}

void GlowingTextAnimation::OnEnable() {
    // Start invisible, because the sequence's first step fades towards the default colour.
    if (_text) _text->SetColor(_clearColor);
    if (_glowSequence) _glowSequence->Play();
}

void GlowingTextAnimation::OnDisable() {
    if (_glowSequence) _glowSequence->Pause();
}

void GlowingTextAnimation::OnDestroy() {
    if (_glowSequence) _glowSequence->Kill();
    _glowSequence.reset();
}
