/*
 * Keeps the list of running tweens and drives them from a runtime's frame stage. New tweens enter
 * through AddToCurrent, Advance steps them by index, and finished ones leave the list only at the
 * end of Advance. Kills just mark tweens dead, so indexes stay valid while callbacks add or kill
 * others. Managers form a chain through the previous pointer, with the newest as the current one.
 */
#include "Engine/Tween/TweenManager.h"

#include <algorithm>

#include "Engine/Core/Log.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Core/Time.h"

namespace Engine {

namespace {
TweenManager* s_current = nullptr;
}  // namespace

TweenManager::TweenManager() : _previous(s_current) { s_current = this; }

TweenManager::~TweenManager() {
    // The hook captures this manager, so it must go before the manager does.
    Detach();
    // Quietly: no callbacks while the game is torn down. Releasing also breaks
    // callbacks that hold handles to their own tween.
    auto tweens = std::move(_tweens);
    for (auto& tween : tweens) tween->Release();
    // A manager that is not the current one leaves the current pointer alone.
    if (s_current == this) s_current = _previous;
}

TweenManager* TweenManager::Current() { return s_current; }

void TweenManager::AddToCurrent(const TweenHandle& tween) {
    if (s_current) {
        s_current->Add(tween);
        return;
    }
    Log::Error("Tween created without a running TweenManager; it will not play.");
    // Marks the tween dead, so the caller gets a valid handle whose IsActive reads false.
    tween->Release();
}

void TweenManager::Attach(Runtime& runtime) {
    // Removes an earlier hook first; otherwise a second Attach would advance the tweens twice per
    // frame.
    Detach();
    _runtime = &runtime;
    _hook = runtime.AddStageHook(FrameStage::Tweens, [this] { Advance(Time::DeltaTime(), Time::UnscaledDeltaTime()); });
}

void TweenManager::Detach() {
    if (_runtime) _runtime->RemoveStageHook(FrameStage::Tweens, _hook);
    _runtime = nullptr;
    _hook = {};
}

void TweenManager::Add(const TweenHandle& tween) {
    if (tween && tween->IsActive()) _tweens.push_back(tween);
}

void TweenManager::Advance(float scaledDelta, float unscaledDelta) {
    // A callback that calls back into Advance would step tweens twice and erase entries under the
    // outer loop.
    if (_advancing) {
        Log::Error("TweenManager.Advance called while it is advancing.");
        return;
    }
    _advancing = true;
    TweenManager* previous = s_current;
    // Tweens created by callbacks join the manager being advanced, even when another one is
    // current outside this call.
    s_current = this;
    // Only the tweens that exist now; the list may grow while callbacks run.
    std::size_t count = _tweens.size();
    for (std::size_t i = 0; i < count; ++i) {
        TweenHandle tween = _tweens[i];  // keeps it alive through its own callbacks
        if (tween->_parent) continue;    // a sequence owns it now
        tween->Advance(tween->IsRealTime() ? unscaledDelta : scaledDelta);
    }
    // Also drops tweens that joined a sequence after they were registered, since the sequence
    // advances them.
    std::erase_if(_tweens, [](const TweenHandle& t) { return t->_parent || !t->IsActive(); });
    s_current = previous;
    _advancing = false;
}

int TweenManager::KillTweensOf(const TweenTarget& target, bool complete) {
    const void* key = target.Key();
    if (!key) return 0;
    int killed = 0;
    // Indexes: a completion callback may create tweens.
    std::size_t count = _tweens.size();
    for (std::size_t i = 0; i < count; ++i) {
        TweenHandle tween = _tweens[i];
        // Children are skipped here because KillMatching on their sequence reaches them; visiting
        // both would handle them twice.
        if (!tween->_parent) killed += tween->KillMatching(key, complete);
    }
    return killed;
}

int TweenManager::KillAll(bool complete) {
    int killed = 0;
    std::size_t count = _tweens.size();
    for (std::size_t i = 0; i < count; ++i) {
        TweenHandle tween = _tweens[i];
        // Dead tweens can linger until the next Advance, and must not be counted.
        if (tween->_parent || !tween->IsActive()) continue;
        tween->Kill(complete);
        ++killed;
    }
    return killed;
}

int KillTweensOf(const TweenTarget& target, bool complete) {
    auto* manager = TweenManager::Current();
    return manager ? manager->KillTweensOf(target, complete) : 0;
}

}  // namespace Engine
