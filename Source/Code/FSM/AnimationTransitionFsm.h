#pragma once
#include <map>
#include <stdexcept>
#include <utility>
#include <vector>

// A layered state machine for animation: each layer holds one state, taken from
// the states registered by key. TState is a handle whose default value is the
// empty state (a pointer or shared pointer).
//
// A key that was never registered, or a layer outside [0, layers), throws
// std::out_of_range and changes nothing.
template <class TKey, class TState>
class AnimationTransitionFsm {
public:
    AnimationTransitionFsm() = default;

    // The state of each layer; its length is the number of layers.
    const std::vector<TState>& State() const { return _state; }
    // The key of the state most recently put on any layer.
    const TKey& CurrentStateKey() const { return _currentStateKey; }

    // Starts over with `layers` empty layers; a negative count throws std::invalid_argument.
    void Init(int layers) {
        if (layers < 0) throw std::invalid_argument("negative number of animation layers");
        _state = std::vector<TState>(static_cast<std::size_t>(layers));
    }

    // Registering a key twice throws std::invalid_argument.
    void AddState(const TKey& key, TState state) {
        if (!_states.emplace(key, std::move(state)).second)
            throw std::invalid_argument("animation state key registered twice");
    }

    // Puts the key's state on the layer, whatever was there.
    void ChangeState(const TKey& key, int stateLayer) {
        TState& slot = Layer(stateLayer);
        const TState& state = _states.at(key);
        slot = state;
        _currentStateKey = key;
    }

    // Puts the key's state on the layer only when the layer is empty; an occupied
    // layer keeps its state and the current key stays as it was.
    void SetState(const TKey& key, int stateLayer) {
        TState& slot = Layer(stateLayer);
        if (slot) return;
        const TState& state = _states.at(key);
        _currentStateKey = key;
        slot = state;
    }

    // The layer's state; empty when it has none.
    TState GetState(int stateLayer) const { return _state.at(Index(stateLayer)); }

    TKey GetKey() const { return _currentStateKey; }

private:
    static std::size_t Index(int stateLayer) {
        if (stateLayer < 0) throw std::out_of_range("animation layer below 0");
        return static_cast<std::size_t>(stateLayer);
    }
    TState& Layer(int stateLayer) { return _state.at(Index(stateLayer)); }

    std::vector<TState> _state;
    TKey _currentStateKey{};
    std::map<TKey, TState> _states;
    std::map<TKey, float> _clipTime;  // kept for clip lengths; nothing fills it yet
};
