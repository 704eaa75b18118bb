/*
 * Turns queued input events into the state of one frame. Events wait in _queued until BeginFrame
 * clears the last frame's press and release marks, applies the events in order and then updates
 * the registered actions. Held keys and stick values carry over between frames.
 */
#include "Engine/Input/Input.h"

#include <algorithm>

#include "Engine/Input/InputActions.h"

namespace Engine {

Input& Input::Instance() {
    static Input input;
    return input;
}

void Input::BeginFrame() {
    _pointer.PressedThisFrame = false;
    _pointer.ReleasedThisFrame = false;
    _pressed.clear();
    _released.clear();
    // Swapped, not moved: both lists keep their storage, so queueing allocates nothing once warm.
    _frameEvents.swap(_queued);
    _queued.clear();
    for (const auto& e : _frameEvents) {
        switch (e.Type) {
            case InputEvent::Kind::PointerDown:
                _pointer.Position = e.Position;
                // A second down while held moves the pointer but is no new press.
                if (!_pointer.Held) _pointer.PressedThisFrame = true;
                _pointer.Held = true;
                break;
            case InputEvent::Kind::PointerMove: _pointer.Position = e.Position; break;
            case InputEvent::Kind::PointerUp:
                _pointer.Position = e.Position;
                if (_pointer.Held) _pointer.ReleasedThisFrame = true;
                _pointer.Held = false;
                break;
            case InputEvent::Kind::KeyDown:
                // Repeated downs of a held key change nothing, not even the version. A down and up
                // in one frame leave the key pressed and released, but not held.
                if (!_held.count(e.Key)) {
                    _pressed.insert(e.Key);
                    _held.insert(e.Key);
                    _keysAndSticksVersion = ++s_lastVersion;
                }
                break;
            case InputEvent::Kind::KeyUp:
                if (_held.erase(e.Key)) {
                    _released.insert(e.Key);
                    _keysAndSticksVersion = ++s_lastVersion;
                }
                break;
            case InputEvent::Kind::Stick:
                _sticks[e.Key] = e.Position;
                _keysAndSticksVersion = ++s_lastVersion;
                break;
        }
    }
    // Actions see the state this frame's events made; a handler may enable or disable actions.
    _actionsScratch.assign(_actions.begin(), _actions.end());
    // An earlier handler may have removed an action in the copy, so each pointer is looked up in
    // the live list before use. One added meanwhile waits for the next frame.
    for (InputAction* action : _actionsScratch)
        if (std::find(_actions.begin(), _actions.end(), action) != _actions.end()) action->Update(*this);
}

Vec2 Input::Stick(const std::string& control) const {
    auto it = _sticks.find(control);
    return it == _sticks.end() ? Vec2(0.0f) : it->second;
}

void Input::AddAction(InputAction* action) {
    if (std::find(_actions.begin(), _actions.end(), action) == _actions.end()) _actions.push_back(action);
}

void Input::RemoveAction(InputAction* action) {
    _actions.erase(std::remove(_actions.begin(), _actions.end(), action), _actions.end());
}

// Actions stay registered: they belong to their owners, who disable them.
void Input::Reset() {
    // Set aside because the assignment below overwrites the list. The fresh Input also draws a new
    // version from the static counter, so values cached before the reset are seen as stale.
    auto actions = std::move(_actions);
    *this = Input{};
    _actions = std::move(actions);
}

}  // namespace Engine
