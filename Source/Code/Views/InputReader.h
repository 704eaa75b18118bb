#pragma once
#include <memory>

#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Event.h"
#include "Engine/Core/MathUtil.h"
#include "Input/PlayerInput.h"

// Keeps the last movement value of the game's input map while enabled.
class InputReader : public Engine::Behaviour {
    ENGINE_COMPONENT(InputReader)
public:
    Engine::Vec2 Direction() const { return _direction; }

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Engine::Vec2 _direction{0.0f};
    std::unique_ptr<PlayerInput> _playerInput;
    Engine::EventHandle _started, _performed, _canceled;
    bool _subscribed = false;
};
