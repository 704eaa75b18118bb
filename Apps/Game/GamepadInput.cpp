/*
 * Opens every device SDL lists and keeps its handle in one of two maps, gamepads apart from plain
 * joysticks, keyed by SDL's instance id. A poll first looks for new devices, then drops detached
 * ones and picks the strongest stick of each kind. The engine's input hears of a value only when
 * it differs from the one of the poll before. The maps own the handles: each is closed when its
 * device detaches or, at the latest, in the destructor.
 */
#include "GamepadInput.h"

#include <SDL.h>

#include "Engine/Core/Log.h"
#include "Engine/Input/Input.h"

namespace {
// SDL gives -32768..32767 with y growing downwards; the game wants -1..1 with y up.
Engine::Vec2 StickValue(Sint16 x, Sint16 y) {
    // The negative side has one step more, so each sign has its own divisor: -32768 gives exactly
    // -1 and 32767 exactly 1.
    auto norm = [](Sint16 v) { return v < 0 ? static_cast<float>(v) / 32768.0f : static_cast<float>(v) / 32767.0f; };
    return {norm(x), -norm(y)};
}
}  // namespace

GamepadInput::GamepadInput() {
    _available = SDL_InitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER) == 0;
    if (!_available) Engine::Log::Warning(std::string("[App] No gamepad or joystick input: ") + SDL_GetError());
}

GamepadInput::~GamepadInput() {
    for (auto& [id, c] : _controllers) SDL_GameControllerClose(static_cast<SDL_GameController*>(c));
    for (auto& [id, j] : _joysticks) SDL_JoystickClose(static_cast<SDL_Joystick*>(j));
    if (_available) SDL_QuitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER);
}

void GamepadInput::OpenNewDevices() {
    const int count = SDL_NumJoysticks();
    if (count == _knownDevices) return;
    _knownDevices = count;
    for (int i = 0; i < count; ++i) {
        // The index i shifts as devices come and go; the instance id stays with a device while it
        // is connected, so the maps use that.
        const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(i);
        if (_controllers.count(id) || _joysticks.count(id)) continue;
        if (SDL_IsGameController(i)) {
            if (auto* c = SDL_GameControllerOpen(i)) _controllers[id] = c;
        } else if (auto* j = SDL_JoystickOpen(i)) {
            _joysticks[id] = j;
        }
    }
}

void GamepadInput::Poll(Engine::Input& input) {
    if (!_available) return;
    OpenNewDevices();
    Engine::Vec2 pad(0.0f), stick(0.0f);
    for (auto it = _controllers.begin(); it != _controllers.end();) {
        auto* c = static_cast<SDL_GameController*>(it->second);
        if (!SDL_GameControllerGetAttached(c)) {
            SDL_GameControllerClose(c);
            it = _controllers.erase(it);
            // An unplug and a plug-in between two polls can leave the count unchanged; -1 matches
            // no real count and forces a new scan.
            _knownDevices = -1;
            continue;
        }
        const Engine::Vec2 v = StickValue(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTX),
                                          SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTY));
        if (glm::length(v) > glm::length(pad)) pad = v;
        ++it;
    }
    for (auto it = _joysticks.begin(); it != _joysticks.end();) {
        auto* j = static_cast<SDL_Joystick*>(it->second);
        if (!SDL_JoystickGetAttached(j)) {
            SDL_JoystickClose(j);
            it = _joysticks.erase(it);
            _knownDevices = -1;
            continue;
        }
        if (SDL_JoystickNumAxes(j) >= 2) {
            const Engine::Vec2 v = StickValue(SDL_JoystickGetAxis(j, 0), SDL_JoystickGetAxis(j, 1));
            if (glm::length(v) > glm::length(stick)) stick = v;
        }
        ++it;
    }
    // Only changes are queued; the input keeps a stick's last value.
    if (pad != _lastGamepad) input.StickMoved("Gamepad/leftStick", pad);
    if (stick != _lastJoystick) input.StickMoved("Joystick/stick", stick);
    _lastGamepad = pad;
    _lastJoystick = stick;
}
