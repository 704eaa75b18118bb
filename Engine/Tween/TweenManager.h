#pragma once
#include <vector>

#include "Engine/Core/Event.h"
#include "Engine/Tween/Tween.h"

namespace Engine {

class Runtime;

// Owns the running tweens of one runtime and advances them once per frame, at
// the tweens stage: game-time tweens by the scaled delta, real-time tweens by
// the unscaled one.
//
// Tweens advance in creation order, so when several drive one value the
// newest writes last each frame. A tween created while the manager advances
// (from a callback) first advances in the next frame.
//
// The newest manager is the current one, which the tween helpers register
// with; destroying it makes the previous one current again. Destroy it before
// the runtime it is attached to.
class TweenManager {
public:
    TweenManager();
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    static TweenManager* Current();
    // Registers with the current manager; with none the tween is dropped with an error.
    static void AddToCurrent(const TweenHandle& tween);

    // Advances every frame at FrameStage::Tweens with the frame's Time deltas.
    void Attach(Runtime& runtime);
    void Detach();

    void Advance(float scaledDelta, float unscaledDelta);
    void Add(const TweenHandle& tween);

    // Kills the running tweens of a target, those inside sequences included
    // (the sequences go on without them); returns how many were killed.
    int KillTweensOf(const TweenTarget& target, bool complete = false);
    int KillAll(bool complete = false);

private:
    std::vector<TweenHandle> _tweens;
    Runtime* _runtime = nullptr;
    EventHandle _hook;
    TweenManager* _previous = nullptr;
    bool _advancing = false;
};

// Shorthand for the current manager's KillTweensOf; 0 without one.
int KillTweensOf(const TweenTarget& target, bool complete = false);

}  // namespace Engine
