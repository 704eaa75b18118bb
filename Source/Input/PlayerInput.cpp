/*
 * Builds the game's input actions from the JSON text below and connects handler objects to them.
 * The constructor parses the text, looks up both maps and their actions by name and keeps plain
 * pointers to them, which stay valid only as long as the asset does. Setting callbacks goes
 * through Subscribe, which adds one handler to three events of an action and returns the handles
 * needed to take it off again. Those handles are kept per map, so a later SetCallbacks or Dispose
 * can undo exactly what was added. Dispose relies on order: handlers come off first, then the
 * asset is disabled and released.
 */
#include "Input/PlayerInput.h"

namespace {

// The input map: movement from the keyboard's WASD, a joystick's stick or a
// gamepad's left stick; the UI map is the standard one for pointer and
// navigation devices.
constexpr const char* kJson = R"json({
  "version": 1,
  "name": "PlayerInput",
  "maps": [
    {
      "name": "Player",
      "actions": [
        {"name": "Movement", "type": "Value", "expectedControlType": "Vector2", "processors": "",
         "interactions": "", "initialStateCheck": true}
      ],
      "bindings": [
        {"name": "WASD", "path": "2DVector", "interactions": "", "processors": "", "groups": "",
         "action": "Movement", "isComposite": true, "isPartOfComposite": false},
        {"name": "up", "path": "<Keyboard>/w", "groups": "Keyboard", "action": "Movement",
         "isComposite": false, "isPartOfComposite": true},
        {"name": "down", "path": "<Keyboard>/s", "groups": "Keyboard", "action": "Movement",
         "isComposite": false, "isPartOfComposite": true},
        {"name": "left", "path": "<Keyboard>/a", "groups": "Keyboard", "action": "Movement",
         "isComposite": false, "isPartOfComposite": true},
        {"name": "right", "path": "<Keyboard>/d", "groups": "Keyboard", "action": "Movement",
         "isComposite": false, "isPartOfComposite": true},
        {"name": "", "path": "<Joystick>/stick", "interactions": "", "processors": "", "groups": "Joystick",
         "action": "Movement", "isComposite": false, "isPartOfComposite": false},
        {"name": "", "path": "<Gamepad>/leftStick", "interactions": "", "processors": "StickDeadzone",
         "groups": "Gamepad", "action": "Movement", "isComposite": false, "isPartOfComposite": false}
      ]
    },
    {
      "name": "UI",
      "actions": [
        {"name": "Navigate", "type": "PassThrough", "expectedControlType": "Vector2"},
        {"name": "Submit", "type": "Button", "expectedControlType": "Button"},
        {"name": "Cancel", "type": "Button", "expectedControlType": "Button"},
        {"name": "Point", "type": "PassThrough", "expectedControlType": "Vector2"},
        {"name": "Click", "type": "PassThrough", "expectedControlType": "Button"},
        {"name": "ScrollWheel", "type": "PassThrough", "expectedControlType": "Vector2"},
        {"name": "MiddleClick", "type": "PassThrough", "expectedControlType": "Button"},
        {"name": "RightClick", "type": "PassThrough", "expectedControlType": "Button"},
        {"name": "TrackedDevicePosition", "type": "PassThrough", "expectedControlType": "Vector3"},
        {"name": "TrackedDeviceOrientation", "type": "PassThrough", "expectedControlType": "Quaternion"}
      ],
      "bindings": [
        {"name": "", "path": "<Gamepad>/leftStick", "groups": "Gamepad", "action": "Navigate"},
        {"name": "", "path": "<Joystick>/stick", "groups": "Joystick", "action": "Navigate"},
        {"name": "Arrows", "path": "2DVector", "action": "Navigate", "isComposite": true},
        {"name": "up", "path": "<Keyboard>/upArrow", "groups": "Keyboard&Mouse", "action": "Navigate",
         "isPartOfComposite": true},
        {"name": "down", "path": "<Keyboard>/downArrow", "groups": "Keyboard&Mouse", "action": "Navigate",
         "isPartOfComposite": true},
        {"name": "left", "path": "<Keyboard>/leftArrow", "groups": "Keyboard&Mouse", "action": "Navigate",
         "isPartOfComposite": true},
        {"name": "right", "path": "<Keyboard>/rightArrow", "groups": "Keyboard&Mouse", "action": "Navigate",
         "isPartOfComposite": true},
        {"name": "", "path": "<Keyboard>/enter", "groups": "Keyboard&Mouse", "action": "Submit"},
        {"name": "", "path": "<Gamepad>/buttonSouth", "groups": "Gamepad", "action": "Submit"},
        {"name": "", "path": "<Keyboard>/escape", "groups": "Keyboard&Mouse", "action": "Cancel"},
        {"name": "", "path": "<Gamepad>/buttonEast", "groups": "Gamepad", "action": "Cancel"},
        {"name": "", "path": "<Mouse>/position", "groups": "Keyboard&Mouse", "action": "Point"},
        {"name": "", "path": "<Touchscreen>/touch*/position", "groups": "Touch", "action": "Point"},
        {"name": "", "path": "<Mouse>/leftButton", "groups": "Keyboard&Mouse", "action": "Click"},
        {"name": "", "path": "<Touchscreen>/touch*/press", "groups": "Touch", "action": "Click"},
        {"name": "", "path": "<Mouse>/scroll", "groups": "Keyboard&Mouse", "action": "ScrollWheel"},
        {"name": "", "path": "<Mouse>/middleButton", "groups": "Keyboard&Mouse", "action": "MiddleClick"},
        {"name": "", "path": "<Mouse>/rightButton", "groups": "Keyboard&Mouse", "action": "RightClick"},
        {"name": "", "path": "<XRController>/devicePosition", "groups": "XR", "action": "TrackedDevicePosition"},
        {"name": "", "path": "<XRController>/deviceRotation", "groups": "XR",
         "action": "TrackedDeviceOrientation"}
      ]
    }
  ],
  "controlSchemes": [
    {"name": "Keyboard", "bindingGroup": "Keyboard",
     "devices": [{"devicePath": "<Keyboard>", "isOptional": false, "isOR": false}]},
    {"name": "Joystick", "bindingGroup": "Joystick",
     "devices": [{"devicePath": "<Joystick>", "isOptional": false, "isOR": false}]},
    {"name": "Gamepad", "bindingGroup": "Gamepad",
     "devices": [{"devicePath": "<Gamepad>", "isOptional": false, "isOR": false}]}
  ]
})json";

// The position in this array is a key shared by three places: the constructor stores the action
// found for entry i in _uiActions[i], the UIActions accessors read fixed indices, and SetCallbacks
// pairs entry i with handlers[i]. Index 4, for example, is "Click", Click() and OnClick. A
// reordering in one place alone still compiles but sends events to the wrong handler.
constexpr const char* kUiActions[10] = {"Navigate",    "Submit",      "Cancel",     "Point",
                                        "Click",       "ScrollWheel", "MiddleClick", "RightClick",
                                        "TrackedDevicePosition", "TrackedDeviceOrientation"};

}  // namespace

const char* PlayerInput::Json() { return kJson; }

// The lookups pass true so that a name missing from the text fails here. Once the constructor has
// returned, the accessors can therefore dereference the stored pointers without a check.
PlayerInput::PlayerInput() : _asset(Engine::InputActionAsset::FromJson(kJson)) {
    _player = _asset->FindActionMap("Player", true);
    _playerMovement = _player->FindAction("Movement", true);
    _ui = _asset->FindActionMap("UI", true);
    for (int i = 0; i < 10; ++i) _uiActions[i] = _ui->FindAction(kUiActions[i], true);
}

// Dispose may already have been called by hand; the lists are then empty and _asset is null, so
// this second call changes nothing.
PlayerInput::~PlayerInput() { Dispose(); }

// The handlers must come off while the asset still exists, because each subscription points at an
// action inside it. Releasing the asset first would leave Unsubscribe working on dangling
// pointers.
void PlayerInput::Dispose() {
    Unsubscribe(_playerCallbacks);
    Unsubscribe(_uiCallbacks);
    // By now the handlers are gone, so an event raised by the disabling would no longer reach
    // them. The null check covers a repeated call.
    if (_asset) _asset->Disable();
    _asset.reset();
}

// One handler serves the start, the performing and the cancelling of an action, so it can run
// several times for a single press and has just the context to tell these calls apart. The result
// keeps the action's address, so the action must outlive it.
PlayerInput::Subscription PlayerInput::Subscribe(Engine::InputAction& action,
                                                 std::function<void(const Engine::InputActionContext&)> handler) {
    Subscription s{&action, {}, {}, {}};
    s.Started = action.Started.Add(handler);
    s.Performed = action.Performed.Add(handler);
    // The handler is moved only at its last use; moving it earlier would leave the remaining
    // events with an unspecified, possibly empty function.
    s.Canceled = action.Canceled.Add(std::move(handler));
    return s;
}

// Gives each handle back to the event that issued it; the three handles of a subscription are not
// interchangeable.
void PlayerInput::Unsubscribe(std::vector<Subscription>& subs) {
    for (auto& s : subs) {
        s.Action->Started.Remove(s.Started);
        s.Action->Performed.Remove(s.Performed);
        s.Action->Canceled.Remove(s.Canceled);
    }
    // Emptying the list makes a repeated call harmless, since no handle is removed twice.
    subs.clear();
}

void PlayerInput::PlayerActions::SetCallbacks(IPlayerActions* instance) {
    // Removing first makes this a replacement: setting the same instance twice still gives one
    // call per event, and null ends here with nothing subscribed.
    Unsubscribe(_wrapper->_playerCallbacks);
    if (!instance) return;
    // The lambda keeps the bare instance pointer, so the handler object must stay alive until
    // SetCallbacks is called again or the PlayerInput is disposed of. Subscribing does not enable
    // the map; that is a separate call.
    _wrapper->_playerCallbacks.push_back(
        Subscribe(Movement(), [instance](const Engine::InputActionContext& c) { instance->OnMovement(c); }));
}

void PlayerInput::UIActions::SetCallbacks(IUIActions* instance) {
    Unsubscribe(_wrapper->_uiCallbacks);
    if (!instance) return;
    using Handler = void (IUIActions::*)(const Engine::InputActionContext&);
    // Same order as kUiActions. The calls through these member pointers are virtual, so the
    // overrides of the instance's own class run.
    const Handler handlers[10] = {&IUIActions::OnNavigate,    &IUIActions::OnSubmit,
                                  &IUIActions::OnCancel,      &IUIActions::OnPoint,
                                  &IUIActions::OnClick,       &IUIActions::OnScrollWheel,
                                  &IUIActions::OnMiddleClick, &IUIActions::OnRightClick,
                                  &IUIActions::OnTrackedDevicePosition, &IUIActions::OnTrackedDeviceOrientation};
    for (int i = 0; i < 10; ++i) {
        // The lambda outlives this function and its local table, so it captures a copy of the
        // member pointer and not a reference into handlers.
        Handler h = handlers[i];
        _wrapper->_uiCallbacks.push_back(Subscribe(*_wrapper->_uiActions[i], [instance, h](const Engine::InputActionContext& c) {
            (instance->*h)(c);
        }));
    }
}
