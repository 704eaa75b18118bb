#pragma once
#include <string>
#include <vector>

#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Event.h"

namespace Engine {

// The animation state of an object, by name. There is no skeleton: what the
// game relies on is which state is current and when it changes; a renderer
// may read the transition to blend poses.
//
// The authored states list the names this animator knows; when the list is
// empty any name is accepted. Durations of cross-fades are normalised to the
// authored state length (0.25 fades over a quarter of it).
class Animator : public Behaviour {
    ENGINE_COMPONENT(Animator)
public:
    void Describe(Fields& f) override {
        f("_states", _states)("_entryState", _entryState)("_stateLength", _stateLength);
    }

    const std::vector<std::string>& States() const { return _states; }
    void SetStates(std::vector<std::string> states) { _states = std::move(states); }
    bool HasState(const std::string& state) const;

    // Switches at once; playing the current state again restarts its time.
    // An unknown state is refused with a warning.
    void Play(const std::string& state);
    // Switches to `state` now and blends out of the old one over
    // `normalizedDuration` state lengths (0 or less: at once). Fading to the
    // state already current, or already being faded to, changes nothing.
    void CrossFade(const std::string& state, float normalizedDuration);

    // Empty until the first state is entered (the entry state on creation).
    const std::string& CurrentState() const { return _current; }
    // The state being faded out of; empty outside a transition.
    const std::string& PreviousState() const { return _previous; }
    bool IsInTransition() const { return !_previous.empty(); }
    // 0 at the start of a transition, 1 at its end and outside one.
    float TransitionProgress() const;
    // Game seconds since the current state was entered.
    float StateTime() const { return _stateTime; }

    // Raised with the new state's name each time the current state changes.
    Event<std::string> StateChanged;

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    bool Accepts(const std::string& state) const;
    void Enter(const std::string& state, float transitionSeconds);

    std::vector<std::string> _states;
    std::string _entryState;  // empty: the first listed state
    float _stateLength = 1.0f;

    std::string _current;
    std::string _previous;
    float _stateTime = 0.0f;
    float _transitionTime = 0.0f;
    float _transitionLength = 0.0f;
};

}  // namespace Engine
