/*
 * Copies the movement action's value into _direction through callbacks that are attached only
 * while the component is enabled.
 */
#include "Code/Views/InputReader.h"

void InputReader::OnCreate() { _playerInput = std::make_unique<PlayerInput>(); }

void InputReader::OnEnable() {
    if (!_playerInput) return;
    _playerInput->Enable();
    Engine::InputAction& movement = _playerInput->Player().Movement();
    auto store = [this](const Engine::InputActionContext& c) { _direction = c.ReadVec2(); };
    // Start and change both store the vector; cancel stores zero, so releasing the input stops the
    // movement value.
    _started = movement.Started.Add(store);
    _performed = movement.Performed.Add(store);
    _canceled = movement.Canceled.Add([this](const Engine::InputActionContext&) { _direction = Engine::Vec2(0.0f); });
    _subscribed = true;
}

void InputReader::OnDisable() {
    // The flag keeps handles that were never added from being removed.
    if (!_playerInput || !_subscribed) return;
    _playerInput->Disable();
    Engine::InputAction& movement = _playerInput->Player().Movement();
    movement.Started.Remove(_started);
    movement.Performed.Remove(_performed);
    movement.Canceled.Remove(_canceled);
    _subscribed = false;
}
