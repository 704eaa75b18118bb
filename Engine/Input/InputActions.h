#pragma once
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "Engine/Core/Event.h"
#include "Engine/Core/MathUtil.h"

namespace Engine {

class Input;
class InputAction;

// What a callback of an action sees.
struct InputActionContext {
    InputAction* Action = nullptr;
    Vec2 Value{0.0f};
    Vec2 ReadVec2() const { return Value; }
};

// One binding of an action: a control path ("<Keyboard>/w", "<Gamepad>/leftStick",
// "<Joystick>/stick"), or a composite ("2DVector") whose parts follow it.
struct InputBinding {
    std::string Name;
    std::string Path;
    std::string Groups;      // control schemes, ';'-separated
    std::string Processors;  // e.g. "StickDeadzone(min=0.2,max=0.9)"
    std::string Action;
    bool IsComposite = false;
    bool IsPartOfComposite = false;
};

// A control scheme names the device kinds a way of playing needs.
struct InputControlScheme {
    std::string Name;
    std::string BindingGroup;
    std::vector<std::string> Devices;  // "<Keyboard>", "<Gamepad>", ...
};

// Thrown by the look-ups that must find a name, and by a bad map text.
class InputActionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A value action with a two-dimensional value (other value types read their x).
// While enabled it is evaluated once per frame, right after the input stage has
// applied the frame's events: the value is the largest among its bindings.
// Leaving zero raises Started then Performed; a change while non-zero raises
// Performed; returning to zero raises Canceled. With an initial state check the
// first evaluation after Enable reports a control already held.
class InputAction {
public:
    InputAction(std::string name, std::string type, std::string controlType, bool initialStateCheck);
    ~InputAction();
    InputAction(const InputAction&) = delete;
    InputAction& operator=(const InputAction&) = delete;

    const std::string& Name() const { return _name; }
    const std::string& Type() const { return _type; }
    const std::string& ExpectedControlType() const { return _controlType; }
    bool InitialStateCheck() const { return _initialStateCheck; }
    const std::vector<InputBinding>& Bindings() const { return _bindings; }
    void AddBinding(InputBinding binding);

    void Enable();
    void Disable();
    bool Enabled() const { return _enabled; }
    Vec2 ReadVec2() const { return _value; }
    // Whether the value is away from zero (the action is in progress).
    bool InProgress() const { return _inProgress; }

    // The value its bindings give from the input state now.
    Vec2 Evaluate(const Input& input) const;
    // Called by Input once per frame while enabled.
    void Update(const Input& input);

    Event<const InputActionContext&> Started;
    Event<const InputActionContext&> Performed;
    Event<const InputActionContext&> Canceled;

    // A binding read once, when added, so the per-frame evaluation only looks controls up.
    struct ReadyBinding {
        enum class Device { None, Keyboard, Stick } Kind = Device::None;
        std::string Control;  // the key name, or the stick's "Gamepad/..." / "Joystick/..." name
        enum class Role { None, Up, Down, Left, Right } Part = Role::None;
        std::vector<Vec2> Deadzones;  // (min, max) of each stick dead zone, in order
    };

private:
    std::string _name, _type, _controlType;
    bool _initialStateCheck = false;
    std::vector<InputBinding> _bindings;
    std::vector<ReadyBinding> _ready;  // one per binding
    // The last evaluation and the input state it was made from (0: none yet).
    Vec2 _evaluated{0.0f};
    std::uint64_t _evaluatedAt = 0;
    bool _enabled = false;
    bool _inProgress = false;
    bool _firstUpdate = false;
    Vec2 _value{0.0f};
};

class InputActionMap {
public:
    explicit InputActionMap(std::string name) : _name(std::move(name)) {}
    const std::string& Name() const { return _name; }
    const std::vector<std::unique_ptr<InputAction>>& Actions() const { return _actions; }
    InputAction& AddAction(std::unique_ptr<InputAction> action);
    // Null, or InputActionError when `throwIfNotFound`.
    InputAction* FindAction(const std::string& name, bool throwIfNotFound = false) const;
    void Enable();
    void Disable();
    bool Enabled() const { return _enabled; }

private:
    std::string _name;
    std::vector<std::unique_ptr<InputAction>> _actions;
    bool _enabled = false;
};

// Action maps built from a JSON text:
//   {"name": "...", "maps": [{"name": "...", "actions": [{"name", "type", "expectedControlType",
//    "initialStateCheck"}], "bindings": [{"name", "path", "groups", "processors", "action",
//    "isComposite", "isPartOfComposite"}]}], "controlSchemes": [{"name", "bindingGroup",
//    "devices": [{"devicePath"}]}]}
// A binding naming an action the map does not have is an error.
class InputActionAsset {
public:
    static std::unique_ptr<InputActionAsset> FromJson(const std::string& text);

    const std::string& Name() const { return _name; }
    const std::vector<std::unique_ptr<InputActionMap>>& Maps() const { return _maps; }
    const std::vector<InputControlScheme>& ControlSchemes() const { return _schemes; }
    InputActionMap* FindActionMap(const std::string& name, bool throwIfNotFound = false) const;
    // "Map/Action" or an action name searched in every map.
    InputAction* FindAction(const std::string& nameOrPath, bool throwIfNotFound = false) const;
    const InputControlScheme* FindControlScheme(const std::string& name) const;
    void Enable();
    void Disable();

private:
    std::string _name;
    std::vector<std::unique_ptr<InputActionMap>> _maps;
    std::vector<InputControlScheme> _schemes;
};

// The processors a binding may name: a stick dead zone with its defaults.
Vec2 ApplyStickDeadzone(Vec2 value, float min = 0.125f, float max = 0.925f);
Vec2 ApplyProcessors(Vec2 value, const std::string& processors);
// The (min, max) of each stick dead zone a processor list names, in order; other processors are left out.
std::vector<Vec2> StickDeadzones(const std::string& processors);

}  // namespace Engine
