#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "Engine/Ecs/IEcsDestroySystem.h"
#include "Engine/Ecs/IEcsInitSystem.h"
#include "Engine/Ecs/IEcsRunSystem.h"
#include "Engine/Ecs/IEcsSystem.h"

namespace Engine::Ecs {

class World;

// An ordered group of systems over one world. The group owns its systems
// (std::unique_ptr) and frees them with the group object; the world and
// the shared object belong to the caller and must outlive the group.
//
// Init calls every init step in the order the systems were added, Run every run
// step in that order, Destroy every destroy step from the last added to the
// first. Run does nothing before Init or after Destroy (also when a run step
// destroys the group, the remaining run steps are skipped); Destroy before Init
// runs no destroy steps. The destructor does not call Destroy: the owner
// decides when destroy steps run, while the world they touch is still there.
class Systems {
public:
    explicit Systems(World& world, void* shared = nullptr);
    Systems(const Systems&) = delete;
    Systems& operator=(const Systems&) = delete;

    // Systems are added before Init.
    Systems& Add(std::unique_ptr<IEcsSystem> system);
    void Init();
    void Run();
    void Destroy();

    World& GetWorld() const { return *_world; }
    // The object given at construction, as the type it was given as.
    template <class T>
    T* GetShared() const {
        return static_cast<T*>(_shared);
    }
    const std::vector<std::unique_ptr<IEcsSystem>>& GetAllSystems() const { return _systems; }
    bool IsInitialized() const { return _initialized; }
    bool IsDestroyed() const { return _destroyed; }
    // Called once at the end of Destroy (also for a group that was never
    // initialised), in the order added; lets an owner's teardown order be observed.
    void AddDestroyedListener(std::function<void()> listener);

private:
    World* _world;
    void* _shared;
    std::vector<std::unique_ptr<IEcsSystem>> _systems;
    std::vector<IEcsRunSystem*> _runSystems;
    std::vector<std::function<void()>> _destroyedListeners;
    bool _initialized = false;
    bool _destroyed = false;
};

}  // namespace Engine::Ecs
