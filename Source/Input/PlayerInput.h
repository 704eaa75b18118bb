/*
 * Owns one input asset and gives access to it through two small view objects, returned by Player()
 * and UI(), which hold nothing but a pointer back to their PlayerInput. Callers enable the whole
 * asset or a single map, then either read actions directly or register a handler object. Pointers
 * and subscriptions live in the PlayerInput, so a temporary view is enough to enable a map or set
 * callbacks, and the effect outlasts the view.
 */
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "Engine/Input/InputActions.h"

// The game's input map and typed access to its two maps, Player and UI. The
// map is embedded as JSON text; construction fails with an InputActionError
// when a map or action it names is missing from that text.
class PlayerInput {
public:
    // The embedded map text.
    static const char* Json();

    PlayerInput();
    ~PlayerInput();
    // Deleting the copies also leaves the class without move operations, so a PlayerInput keeps
    // the address that its views hold in _wrapper.
    PlayerInput(const PlayerInput&) = delete;
    PlayerInput& operator=(const PlayerInput&) = delete;

    Engine::InputActionAsset& Asset() { return *_asset; }
    void Enable() { _asset->Enable(); }
    void Disable() { _asset->Disable(); }
    // Disables every map and lets the asset go; the accessors must not be used afterwards.
    void Dispose();
    // Answers null once the asset has been released, even when throwIfNotFound is true, because
    // the lookup is then not reached.
    Engine::InputAction* FindAction(const std::string& nameOrPath, bool throwIfNotFound = false) const {
        return _asset ? _asset->FindAction(nameOrPath, throwIfNotFound) : nullptr;
    }
    // The names in these three lookups must match the controlSchemes entries of the embedded text.
    const Engine::InputControlScheme* KeyboardScheme() const { return _asset->FindControlScheme("Keyboard"); }
    const Engine::InputControlScheme* JoystickScheme() const { return _asset->FindControlScheme("Joystick"); }
    const Engine::InputControlScheme* GamepadScheme() const { return _asset->FindControlScheme("Gamepad"); }

    // Handlers of the Player map, one per action.
    class IPlayerActions {
    public:
        virtual ~IPlayerActions() = default;
        // Called when the action starts, is performed and is canceled, not just once per input.
        virtual void OnMovement(const Engine::InputActionContext& context) = 0;
    };
    // A view of the Player map, cheap to copy and valid only while its PlayerInput lives and has
    // not been disposed of.
    class PlayerActions {
    public:
        explicit PlayerActions(PlayerInput& wrapper) : _wrapper(&wrapper) {}
        Engine::InputAction& Movement() const { return *_wrapper->_playerMovement; }
        Engine::InputActionMap& Get() const { return *_wrapper->_player; }
        void Enable() { Get().Enable(); }
        void Disable() { Get().Disable(); }
        bool Enabled() const { return Get().Enabled(); }
        // Replaces the handlers set before; null removes them.
        void SetCallbacks(IPlayerActions* instance);

    private:
        PlayerInput* _wrapper;
    };
    // Makes a new view on each call, yet all of them act on the same map: Player().Enable() is
    // seen by a view taken earlier.
    PlayerActions Player() { return PlayerActions(*this); }

    // Handlers of the UI map, one per action.
    class IUIActions {
    public:
        virtual ~IUIActions() = default;
        virtual void OnNavigate(const Engine::InputActionContext&) = 0;
        virtual void OnSubmit(const Engine::InputActionContext&) = 0;
        virtual void OnCancel(const Engine::InputActionContext&) = 0;
        virtual void OnPoint(const Engine::InputActionContext&) = 0;
        virtual void OnClick(const Engine::InputActionContext&) = 0;
        virtual void OnScrollWheel(const Engine::InputActionContext&) = 0;
        virtual void OnMiddleClick(const Engine::InputActionContext&) = 0;
        virtual void OnRightClick(const Engine::InputActionContext&) = 0;
        virtual void OnTrackedDevicePosition(const Engine::InputActionContext&) = 0;
        virtual void OnTrackedDeviceOrientation(const Engine::InputActionContext&) = 0;
    };
    class UIActions {
    public:
        explicit UIActions(PlayerInput& wrapper) : _wrapper(&wrapper) {}
        Engine::InputActionMap& Get() const { return *_wrapper->_ui; }
        // The indices here and below are positions in kUiActions in the source file; a new action
        // needs its entry, its accessor and its handler at the same index.
        Engine::InputAction& Navigate() const { return *_wrapper->_uiActions[0]; }
        Engine::InputAction& Submit() const { return *_wrapper->_uiActions[1]; }
        Engine::InputAction& Cancel() const { return *_wrapper->_uiActions[2]; }
        Engine::InputAction& Point() const { return *_wrapper->_uiActions[3]; }
        Engine::InputAction& Click() const { return *_wrapper->_uiActions[4]; }
        Engine::InputAction& ScrollWheel() const { return *_wrapper->_uiActions[5]; }
        Engine::InputAction& MiddleClick() const { return *_wrapper->_uiActions[6]; }
        Engine::InputAction& RightClick() const { return *_wrapper->_uiActions[7]; }
        Engine::InputAction& TrackedDevicePosition() const { return *_wrapper->_uiActions[8]; }
        Engine::InputAction& TrackedDeviceOrientation() const { return *_wrapper->_uiActions[9]; }
        void Enable() { Get().Enable(); }
        void Disable() { Get().Disable(); }
        bool Enabled() const { return Get().Enabled(); }
        // The handlers belong to the PlayerInput, so setting them through one view replaces those
        // set through another; null just removes them.
        void SetCallbacks(IUIActions* instance);

    private:
        PlayerInput* _wrapper;
    };
    UIActions UI() { return UIActions(*this); }

private:
    // What is needed to undo one Subscribe call: the action, not owned, and a handle for each of
    // its three events.
    struct Subscription {
        Engine::InputAction* Action;
        Engine::EventHandle Started, Performed, Canceled;
    };
    static void Unsubscribe(std::vector<Subscription>& subs);
    static Subscription Subscribe(Engine::InputAction& action,
                                  std::function<void(const Engine::InputActionContext&)> handler);

    // Sole owner of the maps and actions that the plain pointers below refer to.
    std::unique_ptr<Engine::InputActionAsset> _asset;
    Engine::InputActionMap* _player = nullptr;
    Engine::InputAction* _playerMovement = nullptr;
    Engine::InputActionMap* _ui = nullptr;
    Engine::InputAction* _uiActions[10] = {};
    // Kept apart from the UI list so that replacing the handlers of one map leaves the other's in
    // place.
    std::vector<Subscription> _playerCallbacks;
    std::vector<Subscription> _uiCallbacks;
};
