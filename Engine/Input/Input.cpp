#include "Engine/Input/Input.h"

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
    _frameEvents = std::move(_queued);
    _queued.clear();
    for (const auto& e : _frameEvents) {
        switch (e.Type) {
            case InputEvent::Kind::PointerDown:
                _pointer.Position = e.Position;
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
                if (!_held.count(e.Key)) _pressed.insert(e.Key);
                _held.insert(e.Key);
                break;
            case InputEvent::Kind::KeyUp:
                if (_held.erase(e.Key)) _released.insert(e.Key);
                break;
        }
    }
}

void Input::Reset() { *this = Input{}; }

}  // namespace Engine
