/*
 * Tracks which named state is current and times the blend out of the old one. Play and CrossFade
 * both check the name and go through Enter, which resets the clocks; OnUpdate then advances them
 * until the transition ends.
 */
#include "Engine/Media/Animator.h"

#include <algorithm>

#include "Engine/Core/Log.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Core/Time.h"

namespace Engine {

bool Animator::HasState(const std::string& state) const {
    return std::find(_states.begin(), _states.end(), state) != _states.end();
}

bool Animator::Accepts(const std::string& state) const {
    if (!state.empty() && (_states.empty() || HasState(state))) return true;
    Log::Warning("Animator on '" + Name() + "': no state '" + state + "'");
    return false;
}

void Animator::Play(const std::string& state) {
    if (!Accepts(state)) return;
    Enter(state, 0.0f);
}

void Animator::CrossFade(const std::string& state, float normalizedDuration) {
    if (!Accepts(state)) return;
    if (state == _current) return;
    // A duration of 0.25 with a state length of 2 gives 0.5 seconds.
    Enter(state, std::max(0.0f, normalizedDuration) * std::max(0.0f, _stateLength));
}

void Animator::Enter(const std::string& state, float transitionSeconds) {
    const bool changed = state != _current;
    // No old state is kept on a restart, an instant switch or the first entry, so none of these
    // counts as a transition.
    _previous = changed && transitionSeconds > 0.0f && !_current.empty() ? _current : std::string();
    _current = state;
    _stateTime = 0.0f;
    _transitionTime = 0.0f;
    _transitionLength = _previous.empty() ? 0.0f : transitionSeconds;
    // Raised last, so handlers see the new state fully set.
    if (changed) StateChanged.Invoke(_current);
}

float Animator::TransitionProgress() const {
    if (!IsInTransition() || _transitionLength <= 0.0f) return 1.0f;
    return std::min(1.0f, _transitionTime / _transitionLength);
}

void Animator::OnCreate() {
    if (!_current.empty()) return;  // a state was set before the object first became active
    const std::string& entry = !_entryState.empty() ? _entryState : (_states.empty() ? _entryState : _states.front());
    if (!entry.empty()) Play(entry);
}

void Animator::OnUpdate() {
    const float dt = Time::DeltaTime();
    _stateTime += dt;
    if (!IsInTransition()) return;
    _transitionTime += dt;
    // An empty _previous is what marks the transition as over.
    if (_transitionTime >= _transitionLength) _previous.clear();
}

}  // namespace Engine
