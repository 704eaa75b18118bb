/*
 * Turns JSON text into maps of named input actions, and turns key and stick state into a
 * two-dimensional value and events for those actions. FromJson builds an asset that owns its maps,
 * which own their actions, and AddBinding translates a binding's text once into a ReadyBinding.
 * Enable registers an action with the Input singleton, Update takes the value from Evaluate and
 * raises Started, Performed or Canceled, and Disable unregisters it. _bindings and _ready are
 * parallel lists, so an index must mean the same binding in both.
 */
#include "Engine/Input/InputActions.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <nlohmann/json.hpp>

#include "Engine/Input/Input.h"

namespace Engine {

namespace {

std::string Lower(std::string s) {
    // The cast to unsigned char matters: std::tolower is undefined for a negative char value.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// "<Keyboard>/w" -> ("keyboard", "w").
bool SplitPath(const std::string& path, std::string& device, std::string& control) {
    if (path.size() < 3 || path[0] != '<') return false;
    const auto close = path.find('>');
    // Requires a '/' directly after the '>'. A path that ends at that slash passes here and is
    // refused below for its empty control.
    if (close == std::string::npos || close + 1 >= path.size() || path[close + 1] != '/') return false;
    // Only the device is lowercased, so "<Keyboard>" and "<keyboard>" match alike while the
    // control keeps its case for the look-up.
    device = Lower(path.substr(1, close - 1));
    control = path.substr(close + 2);
    return !control.empty();
}

// The key name the window reports for a keyboard control ("w" -> "W", "space" -> "Space").
std::string KeyName(const std::string& control) {
    if (control.size() == 1) return std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(control[0]))));
    // Only the first letter is raised, so "leftShift" becomes "LeftShift". The control must not be
    // empty, which SplitPath has already ensured.
    std::string name = control;
    name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    return name;
}

float Magnitude(Vec2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }

Vec2 ReadControl(const Input& input, const InputAction::ReadyBinding& binding) {
    // A key gives (1, 0) or (0, 0), a stick its own two axes. A binding whose path was not
    // recognised has kind None and reads as zero, so it can't win in Evaluate.
    switch (binding.Kind) {
        case InputAction::ReadyBinding::Device::Keyboard:
            return Vec2(input.KeyHeld(binding.Control) ? 1.0f : 0.0f, 0.0f);
        case InputAction::ReadyBinding::Device::Stick:
            return input.Stick(binding.Control);
        case InputAction::ReadyBinding::Device::None:
            break;
    }
    return Vec2(0.0f);
}

Vec2 ApplyDeadzones(Vec2 value, const std::vector<Vec2>& deadzones) {
    // Zones are chained: the output of one is the input of the next, so their order matters.
    for (const Vec2& zone : deadzones) value = ApplyStickDeadzone(value, zone.x, zone.y);
    return value;
}

}  // namespace

Vec2 ApplyStickDeadzone(Vec2 value, float min, float max) {
    const float m = Magnitude(value);
    // The second test matters when min is negative: a zero vector would otherwise reach the
    // division by m below.
    if (m <= min || m <= 0.0f) return Vec2(0.0f);
    // Rescales the length so that it starts from 0 at min and reaches 1 at max. With min 0.2 and
    // max 0.8, a length of 0.5 gives 0.3 / 0.6 = 0.5, and 0.9 is capped at 1. When max is not
    // above min, anything past min counts as full length, which also avoids dividing by zero.
    const float scaled = max > min ? std::min((m - min) / (max - min), 1.0f) : 1.0f;
    // Dividing by m makes the vector unit length, so the direction is kept and only the length
    // changes.
    return value * (scaled / m);
}

std::vector<Vec2> StickDeadzones(const std::string& processors) {
    std::vector<Vec2> zones;
    std::size_t at = 0;
    while (at < processors.size()) {
        std::size_t end = processors.find(';', at);
        if (end == std::string::npos) end = processors.size();
        const std::string one = processors.substr(at, end - at);
        // Moves on before the name test, so the continue below can't loop on the same entry.
        at = end + 1;
        const std::string name = one.substr(0, one.find('('));
        if (name != "StickDeadzone") continue;
        float min = 0.125f, max = 0.925f;
        const auto open = one.find('(');
        if (open != std::string::npos) {
            // For "StickDeadzone(min=0.2,max=0.9)" the '(' is at 13 and the ')' at 29, so 15
            // characters are taken: "min=0.2,max=0.9". Without a ')' the count is huge and substr
            // stops at the end of the text.
            std::string args = one.substr(open + 1, one.find(')') - open - 1);
            std::size_t p = 0;
            while (p < args.size()) {
                std::size_t q = args.find(',', p);
                if (q == std::string::npos) q = args.size();
                const std::string kv = args.substr(p, q - p);
                p = q + 1;
                const auto eq = kv.find('=');
                if (eq == std::string::npos) continue;
                try {
                    const float v = std::stof(kv.substr(eq + 1));
                    // Keys are compared exactly, so a space before "min" or "max" makes the pair
                    // count for nothing and the default stays.
                    if (kv.substr(0, eq) == "min") min = v;
                    else if (kv.substr(0, eq) == "max") max = v;
                } catch (const std::exception&) {
                    // A bad number keeps the default.
                }
            }
        }
        zones.emplace_back(min, max);
    }
    return zones;
}

Vec2 ApplyProcessors(Vec2 value, const std::string& processors) { return ApplyDeadzones(value, StickDeadzones(processors)); }

// ---- InputAction ----

InputAction::InputAction(std::string name, std::string type, std::string controlType, bool initialStateCheck)
    : _name(std::move(name)),
      _type(std::move(type)),
      _controlType(std::move(controlType)),
      _initialStateCheck(initialStateCheck) {}

// An action destroyed while enabled is unregistered here, and Canceled is raised from inside the
// destructor if it was in progress.
InputAction::~InputAction() { Disable(); }

void InputAction::AddBinding(InputBinding binding) {
    ReadyBinding ready;
    std::string device, control;
    // A path that does not split, or names another device, leaves the kind at None. The binding is
    // still stored, as a composite's own entry needs no control.
    if (SplitPath(binding.Path, device, control)) {
        if (device == "keyboard") {
            ready.Kind = ReadyBinding::Device::Keyboard;
            ready.Control = KeyName(control);
        } else if (device == "gamepad" || device == "joystick") {
            ready.Kind = ReadyBinding::Device::Stick;
            // "<Gamepad>/leftStick" becomes "Gamepad/leftStick": the prefix is rebuilt with fixed
            // capitals because the device name was lowercased.
            ready.Control = (device == "gamepad" ? "Gamepad/" : "Joystick/") + control;
        }
    }
    // The binding's name doubles as its direction inside a composite, in any letter case.
    const std::string role = Lower(binding.Name);
    if (role == "up") ready.Part = ReadyBinding::Role::Up;
    else if (role == "down") ready.Part = ReadyBinding::Role::Down;
    else if (role == "left") ready.Part = ReadyBinding::Role::Left;
    else if (role == "right") ready.Part = ReadyBinding::Role::Right;
    ready.Deadzones = StickDeadzones(binding.Processors);
    // Both lists grow together here. Adding to one alone would shift the pairing that Evaluate
    // relies on.
    _bindings.push_back(std::move(binding));
    _ready.push_back(std::move(ready));
    // Drops the cached evaluation, as the new binding can change the value even though no key or
    // stick has moved.
    _evaluatedAt = 0;
}

void InputAction::Enable() {
    // A second call must not reset the progress of a running action or register it twice.
    if (_enabled) return;
    _enabled = true;
    _firstUpdate = true;
    _inProgress = false;
    _value = Vec2(0.0f);
    Input::Instance().AddAction(this);
}

void InputAction::Disable() {
    if (!_enabled) return;
    _enabled = false;
    Input::Instance().RemoveAction(this);
    if (_inProgress) {
        // State is cleared before the event, so a handler that reads the action finds it disabled,
        // at rest and zero, and a nested Disable returns at once.
        _inProgress = false;
        _value = Vec2(0.0f);
        InputActionContext ctx{this, _value};
        Canceled.Invoke(ctx);
    }
    _value = Vec2(0.0f);
}

Vec2 InputAction::Evaluate(const Input& input) const {
    Vec2 best(0.0f);
    float bestMagnitude = 0.0f;
    auto consider = [&](Vec2 v) {
        const float m = Magnitude(v);
        // Strictly greater, so on a tie the binding added earlier wins.
        if (m > bestMagnitude) {
            best = v;
            bestMagnitude = m;
        }
    };
    for (std::size_t i = 0; i < _bindings.size(); ++i) {
        const InputBinding& b = _bindings[i];
        // Parts are read by the composite in front of them. A part with no composite before it
        // adds nothing.
        if (b.IsPartOfComposite) continue;
        if (b.IsComposite) {
            Vec2 v(0.0f);
            std::size_t j = i + 1;
            // The parts of a composite are the unbroken run of part entries right after it, so the
            // order in which bindings are added is significant.
            for (; j < _bindings.size() && _bindings[j].IsPartOfComposite; ++j) {
                const ReadyBinding& part = _ready[j];
                // A part is read as pressed or not through x alone, with 0.5 as the threshold.
                // Opposite directions held together cancel out.
                const float pressed = ReadControl(input, part).x > 0.5f ? 1.0f : 0.0f;
                switch (part.Part) {
                    case ReadyBinding::Role::Up: v.y += pressed; break;
                    case ReadyBinding::Role::Down: v.y -= pressed; break;
                    case ReadyBinding::Role::Left: v.x -= pressed; break;
                    case ReadyBinding::Role::Right: v.x += pressed; break;
                    case ReadyBinding::Role::None: break;
                }
            }
            // Digital and normalised: a diagonal is as long as a straight press.
            const float m = Magnitude(v);
            // Up and right give (1, 1) with length 1.414, which becomes about (0.707, 0.707). The
            // test also keeps a zero vector away from the division.
            if (m > 1.0f) v /= m;
            // The dead zones come from the composite's own entry; those set on its parts are not
            // applied.
            consider(ApplyDeadzones(v, _ready[i].Deadzones));
            // Steps to the last part read, so the loop's own increment lands on the next binding.
            i = j - 1;
            continue;
        }
        consider(ApplyDeadzones(ReadControl(input, _ready[i]), _ready[i].Deadzones));
    }
    return best;
}

void InputAction::Update(const Input& input) {
    // Bindings read only keys and sticks: while neither changed the value is what it was.
    if (_evaluatedAt != input.KeysAndSticksVersion()) {
        _evaluated = Evaluate(input);
        _evaluatedAt = input.KeysAndSticksVersion();
    }
    const Vec2 now = _evaluated;
    const bool first = _firstUpdate;
    _firstUpdate = false;
    // Without an initial state check a control held at enable counts only once it changes.
    if (first && !_initialStateCheck) {
        _value = now;
        _inProgress = false;
        if (Magnitude(now) > 0.0f) return;
    }
    const bool active = Magnitude(now) > 0.0f;
    if (!_inProgress && active) {
        _inProgress = true;
        // The value is stored before the events go out, so ReadVec2 inside a handler agrees with
        // the context.
        _value = now;
        InputActionContext ctx{this, _value};
        Started.Invoke(ctx);
        Performed.Invoke(ctx);
    } else if (_inProgress && active) {
        // A held control with a steady value raises nothing further.
        if (now != _value) {
            _value = now;
            InputActionContext ctx{this, _value};
            Performed.Invoke(ctx);
        }
    } else if (_inProgress && !active) {
        _inProgress = false;
        _value = Vec2(0.0f);
        InputActionContext ctx{this, _value};
        Canceled.Invoke(ctx);
    } else {
        _value = now;
    }
}

// ---- InputActionMap ----

InputAction& InputActionMap::AddAction(std::unique_ptr<InputAction> action) {
    _actions.push_back(std::move(action));
    // An action added to a map that is already enabled starts at once. The returned reference
    // survives growth of the list, since the list holds pointers.
    if (_enabled) _actions.back()->Enable();
    return *_actions.back();
}

InputAction* InputActionMap::FindAction(const std::string& name, bool throwIfNotFound) const {
    // The match is exact and the first one wins, so a later action with the same name can't be
    // reached by name.
    for (const auto& a : _actions)
        if (a->Name() == name) return a.get();
    if (throwIfNotFound) throw InputActionError("Cannot find action '" + name + "' in map '" + _name + "'");
    return nullptr;
}

void InputActionMap::Enable() {
    _enabled = true;
    // Safe to repeat, because an action that is already enabled returns early.
    for (auto& a : _actions) a->Enable();
}

void InputActionMap::Disable() {
    _enabled = false;
    for (auto& a : _actions) a->Disable();
}

// ---- InputActionAsset ----

std::unique_ptr<InputActionAsset> InputActionAsset::FromJson(const std::string& text) {
    using nlohmann::json;
    json root;
    try {
        root = json::parse(text);
    } catch (const json::parse_error& e) {
        throw InputActionError(std::string("Input map text is not JSON: ") + e.what());
    }
    auto str = [](const json& o, const char* key, const std::string& where) -> std::string {
        // Operator[] on a const json object requires the key to exist, so absence is handled
        // first. A missing key gives an empty string; a value of the wrong type is an error.
        if (!o.contains(key)) return {};
        if (!o[key].is_string()) throw InputActionError(where + "." + key + " must be a string");
        return o[key].get<std::string>();
    };
    auto flag = [](const json& o, const char* key, const std::string& where) -> bool {
        if (!o.contains(key)) return false;
        if (!o[key].is_boolean()) throw InputActionError(where + "." + key + " must be true or false");
        return o[key].get<bool>();
    };
    if (!root.is_object()) throw InputActionError("Input map text must be an object");
    // The asset stays local until the end, so a throw partway releases what was built and the
    // caller gets a whole asset or none.
    auto asset = std::make_unique<InputActionAsset>();
    asset->_name = str(root, "name", "$");
    if (root.contains("maps")) {
        if (!root["maps"].is_array()) throw InputActionError("$.maps must be an array");
        for (std::size_t m = 0; m < root["maps"].size(); ++m) {
            const json& jm = root["maps"][m];
            const std::string where = "$.maps[" + std::to_string(m) + "]";
            if (!jm.is_object()) throw InputActionError(where + " must be an object");
            auto map = std::make_unique<InputActionMap>(str(jm, "name", where));
            if (jm.contains("actions")) {
                for (std::size_t a = 0; a < jm["actions"].size(); ++a) {
                    const json& ja = jm["actions"][a];
                    const std::string w = where + ".actions[" + std::to_string(a) + "]";
                    if (!ja.is_object()) throw InputActionError(w + " must be an object");
                    map->AddAction(std::make_unique<InputAction>(str(ja, "name", w), str(ja, "type", w),
                                                                 str(ja, "expectedControlType", w),
                                                                 flag(ja, "initialStateCheck", w)));
                }
            }
            // Actions have to be in the map before this loop, as a binding is attached by looking
            // its action up. The order of the two keys in the text does not matter.
            if (jm.contains("bindings")) {
                for (std::size_t b = 0; b < jm["bindings"].size(); ++b) {
                    const json& jb = jm["bindings"][b];
                    const std::string w = where + ".bindings[" + std::to_string(b) + "]";
                    if (!jb.is_object()) throw InputActionError(w + " must be an object");
                    InputBinding binding;
                    binding.Name = str(jb, "name", w);
                    binding.Path = str(jb, "path", w);
                    binding.Groups = str(jb, "groups", w);
                    binding.Processors = str(jb, "processors", w);
                    binding.Action = str(jb, "action", w);
                    binding.IsComposite = flag(jb, "isComposite", w);
                    binding.IsPartOfComposite = flag(jb, "isPartOfComposite", w);
                    // Looked up without throwing, so that the error below can name the place in
                    // the JSON.
                    InputAction* action = map->FindAction(binding.Action);
                    if (!action)
                        throw InputActionError(w + ".action: map '" + map->Name() + "' has no action '" +
                                               binding.Action + "'");
                    // Bindings reach an action in text order, which keeps composite parts behind
                    // their composite.
                    action->AddBinding(std::move(binding));
                }
            }
            asset->_maps.push_back(std::move(map));
        }
    }
    if (root.contains("controlSchemes")) {
        for (std::size_t s = 0; s < root["controlSchemes"].size(); ++s) {
            const json& js = root["controlSchemes"][s];
            const std::string w = "$.controlSchemes[" + std::to_string(s) + "]";
            if (!js.is_object()) throw InputActionError(w + " must be an object");
            InputControlScheme scheme;
            scheme.Name = str(js, "name", w);
            scheme.BindingGroup = str(js, "bindingGroup", w);
            // Devices are optional, and entries that are not objects are passed over.
            if (js.contains("devices"))
                for (const json& d : js["devices"])
                    if (d.is_object()) scheme.Devices.push_back(str(d, "devicePath", w));
            asset->_schemes.push_back(std::move(scheme));
        }
    }
    return asset;
}

InputActionMap* InputActionAsset::FindActionMap(const std::string& name, bool throwIfNotFound) const {
    for (const auto& m : _maps)
        if (m->Name() == name) return m.get();
    if (throwIfNotFound) throw InputActionError("Cannot find action map '" + name + "' in '" + _name + "'");
    return nullptr;
}

InputAction* InputActionAsset::FindAction(const std::string& nameOrPath, bool throwIfNotFound) const {
    const auto slash = nameOrPath.find('/');
    // "Player/Move" looks for "Move" in map "Player" only. The split is at the first slash, and
    // both look-ups return null so that a failure is reported below with the full path.
    if (slash != std::string::npos) {
        if (auto* map = FindActionMap(nameOrPath.substr(0, slash)))
            if (auto* a = map->FindAction(nameOrPath.substr(slash + 1))) return a;
    } else {
        // Without a slash, maps are searched in order and the first hit is returned.
        for (const auto& m : _maps)
            if (auto* a = m->FindAction(nameOrPath)) return a;
    }
    if (throwIfNotFound) throw InputActionError("Cannot find action '" + nameOrPath + "' in '" + _name + "'");
    return nullptr;
}

const InputControlScheme* InputActionAsset::FindControlScheme(const std::string& name) const {
    for (const auto& s : _schemes)
        if (s.Name == name) return &s;
    return nullptr;
}

void InputActionAsset::Enable() {
    for (auto& m : _maps) m->Enable();
}

void InputActionAsset::Disable() {
    for (auto& m : _maps) m->Disable();
}

}  // namespace Engine
