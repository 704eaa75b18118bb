#pragma once
#include <map>

#include "Engine/Core/MathUtil.h"

namespace Engine {
class Input;
}

// Gamepads and joysticks for the windowed game: opens the devices SDL reports
// (also those plugged in later) and turns a gamepad's left stick and a
// joystick's first two axes into stick values of the engine's input, once per frame.
class GamepadInput {
public:
    GamepadInput();
    ~GamepadInput();
    GamepadInput(const GamepadInput&) = delete;
    GamepadInput& operator=(const GamepadInput&) = delete;

    bool Available() const { return _available; }
    // Call after the window has pumped its events.
    void Poll(Engine::Input& input);

private:
    void OpenNewDevices();

    bool _available = false;
    int _knownDevices = -1;
    std::map<int, void*> _controllers;  // instance id -> SDL_GameController
    std::map<int, void*> _joysticks;    // instance id -> SDL_Joystick (not a gamepad)
    Engine::Vec2 _lastGamepad{0.0f}, _lastJoystick{0.0f};
};
