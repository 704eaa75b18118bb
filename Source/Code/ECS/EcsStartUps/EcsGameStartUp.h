#pragma once
#include <memory>

#include "Engine/Core/Behaviour.h"
#include "Engine/Di/IInjectable.h"
#include "Engine/Ecs/Systems.h"
#include "Engine/Ecs/World.h"

class SoundControl;
namespace Engine {
class DiContainer;
}

// Owns the scene's ECS world and fixes the order of its systems. The update
// group's list below is the one place that says in which order the systems of a
// frame run; everything that relies on that order is written against it.
class EcsGameStartUp : public Engine::Behaviour, public Engine::IInjectable {
    ENGINE_COMPONENT(EcsGameStartUp)
public:
    void InjectFields(Engine::Injector& in) override;

    Engine::Ecs::World* GetWorld() const { return _world.get(); }
    Engine::Ecs::Systems* InitSystems() const { return _initSystems.get(); }
    Engine::Ecs::Systems* UpdateSystems() const { return _updateSystems.get(); }
    Engine::Ecs::Systems* FixedUpdateSystems() const { return _fixedUpdateSystems.get(); }

    void AddInitSystems();
    void AddUpdateSystems();
    void AddFixedUpdateSystems();

protected:
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    template <class T>
    void AddSystem(Engine::Ecs::Systems& group);

    std::unique_ptr<Engine::Ecs::World> _world;
    Engine::DiContainer* _container = nullptr;
    SoundControl* _soundControl = nullptr;  // held for the run, never read
    std::unique_ptr<Engine::Ecs::Systems> _initSystems;
    std::unique_ptr<Engine::Ecs::Systems> _updateSystems;
    std::unique_ptr<Engine::Ecs::Systems> _fixedUpdateSystems;
};
