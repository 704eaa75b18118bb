#pragma once
#include <set>
#include <string>
#include <vector>

#include "Engine/Core/MathUtil.h"

namespace Engine {

// The pointer (mouse or one touch) as gameplay reads it during a frame.
struct PointerState {
    Vec2 Position{0.0f};     // screen pixels, origin bottom-left
    bool Held = false;
    bool PressedThisFrame = false;
    bool ReleasedThisFrame = false;
};

// One input event from the window or a script, applied at the next frame's input stage.
struct InputEvent {
    enum class Kind { PointerDown, PointerMove, PointerUp, KeyDown, KeyUp } Type;
    Vec2 Position{0.0f};
    std::string Key;  // key name, e.g. "W", "Space", "Escape"
};

// Collects input events and turns them into per-frame state. The runtime's input
// stage calls BeginFrame once per frame: everything queued since the last frame
// becomes this frame's state, so a press and a release in one frame both show.
class Input {
public:
    static Input& Instance();

    void Queue(const InputEvent& e) { _queued.push_back(e); }
    void PointerDown(Vec2 p) { Queue({InputEvent::Kind::PointerDown, p, {}}); }
    void PointerMove(Vec2 p) { Queue({InputEvent::Kind::PointerMove, p, {}}); }
    void PointerUp(Vec2 p) { Queue({InputEvent::Kind::PointerUp, p, {}}); }
    void KeyDown(const std::string& key) { Queue({InputEvent::Kind::KeyDown, {}, key}); }
    void KeyUp(const std::string& key) { Queue({InputEvent::Kind::KeyUp, {}, key}); }

    void BeginFrame();
    void Reset();

    const PointerState& Pointer() const { return _pointer; }
    bool KeyHeld(const std::string& key) const { return _held.count(key) > 0; }
    bool KeyPressedThisFrame(const std::string& key) const { return _pressed.count(key) > 0; }
    bool KeyReleasedThisFrame(const std::string& key) const { return _released.count(key) > 0; }

    // Events applied this frame, in order (the user-interface event system reads them).
    const std::vector<InputEvent>& FrameEvents() const { return _frameEvents; }

private:
    std::vector<InputEvent> _queued;
    std::vector<InputEvent> _frameEvents;
    PointerState _pointer;
    std::set<std::string> _held, _pressed, _released;
};

}  // namespace Engine
