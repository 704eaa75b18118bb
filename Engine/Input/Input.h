#pragma once
#include <cstdint>
#include <map>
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
    enum class Kind { PointerDown, PointerMove, PointerUp, KeyDown, KeyUp, Stick } Type;
    Vec2 Position{0.0f};  // Stick: the stick's value, each axis -1..1
    std::string Key;      // key name, e.g. "W", "Space", "Escape"; Stick: "Gamepad/leftStick", "Joystick/stick"
};

class InputAction;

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
    // A stick of a gamepad or joystick moved to `value`; it keeps that value until the next one.
    void StickMoved(const std::string& control, Vec2 value) { Queue({InputEvent::Kind::Stick, value, control}); }

    void BeginFrame();
    void Reset();

    const PointerState& Pointer() const { return _pointer; }
    bool KeyHeld(const std::string& key) const { return _held.count(key) > 0; }
    bool KeyPressedThisFrame(const std::string& key) const { return _pressed.count(key) > 0; }
    bool KeyReleasedThisFrame(const std::string& key) const { return _released.count(key) > 0; }
    // The stick's last value; (0, 0) for a stick never moved.
    Vec2 Stick(const std::string& control) const;
    // Changes whenever a key or stick changes (and differs between any two input
    // states ever made), so what is read from keys and sticks alone can be kept until it does.
    std::uint64_t KeysAndSticksVersion() const { return _keysAndSticksVersion; }

    // Enabled input actions, evaluated at the end of each BeginFrame in the order they were enabled.
    void AddAction(InputAction* action);
    void RemoveAction(InputAction* action);

    // Events applied this frame, in order (the user-interface event system reads them).
    const std::vector<InputEvent>& FrameEvents() const { return _frameEvents; }

private:
    std::vector<InputEvent> _queued;
    std::vector<InputEvent> _frameEvents;
    PointerState _pointer;
    std::set<std::string> _held, _pressed, _released;
    std::map<std::string, Vec2> _sticks;
    inline static std::uint64_t s_lastVersion = 0;
    std::uint64_t _keysAndSticksVersion = ++s_lastVersion;
    std::vector<InputAction*> _actions;
    std::vector<InputAction*> _actionsScratch;  // the list as it was when this frame's evaluation began
};

}  // namespace Engine
