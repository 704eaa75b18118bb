#pragma once
#include "Engine/Core/Fields.h"
#include "Engine/Core/MathUtil.h"
#include "Engine/Core/Object.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Media/AudioClip.h"

namespace Engine {

enum class FeedbackStepKind {
    Sound,     // a one-shot clip on the sound-effects track
    Music,     // a clip as the music, looping or not
    Shake,     // shakes the target's local position
    ScalePop,  // grows the target's local scale by Scale and back
};

template <>
inline const EnumNames* EnumNamesOf<FeedbackStepKind>() {
    static const EnumNames names{{{"Sound", 0}, {"Music", 1}, {"Shake", 2}, {"ScalePop", 3}}};
    return &names;
}

// One step of a feedback sequence. Every step has a kind and a start delay;
// the other fields belong to some kinds only and are ignored by the rest.
struct FeedbackStep {
    FeedbackStepKind Kind = FeedbackStepKind::Sound;
    float Delay = 0.0f;  // real seconds after Play

    AssetRef<AudioClip> Clip;  // Sound, Music
    bool Loop = true;          // Music

    Ref<Transform> Target;  // Shake, ScalePop
    float Duration = 0.3f;  // Shake, ScalePop: real seconds
    Vec3 Strength{0.2f};    // Shake: largest offset per axis
    int Vibrato = 10;       // Shake: swings per second
    float Scale = 1.2f;     // ScalePop: factor at the top of the pop

    void Describe(Fields& f) {
        f("Kind", Kind)("Delay", Delay)("Clip", Clip)("Loop", Loop)("Target", Target)("Duration", Duration)(
            "Strength", Strength)("Vibrato", Vibrato)("Scale", Scale);
    }
};

}  // namespace Engine
