/*
 * Drives a group of systems by asking each object, through dynamic_cast, which step interfaces it
 * implements. Add makes that check for run steps once and keeps the pointer, so Run casts nothing
 * per frame, while Init and Destroy cast as they go. Two flags, each set before the steps it
 * guards, make Init and Destroy take effect at most once.
 */
#include "Engine/Ecs/Systems.h"

#include <cassert>
#include <utility>

namespace Engine::Ecs {

Systems::Systems(World& world, void* shared) : _world(&world), _shared(shared) {}

Systems& Systems::Add(std::unique_ptr<IEcsSystem> system) {
    assert(system && "adding a null system");
    assert(!_initialized && "systems are added before Init");
    // The plain pointer stays valid when _systems grows, since that moves the owning pointers and
    // not the systems.
    if (auto* run = dynamic_cast<IEcsRunSystem*>(system.get())) _runSystems.push_back(run);
    _systems.push_back(std::move(system));
    return *this;
}

void Systems::Init() {
    assert(!_initialized && "the group is already initialised");
    if (_initialized || _destroyed) return;
    _initialized = true;
    for (auto& system : _systems)
        if (auto* init = dynamic_cast<IEcsInitSystem*>(system.get())) init->Init(*this);
}

void Systems::Run() {
    if (!_initialized || _destroyed) return;
    for (IEcsRunSystem* system : _runSystems) {
        system->Run(*this);
        // A run step may destroy the group; the steps after it must not run.
        if (_destroyed) return;
    }
}

void Systems::Destroy() {
    if (_destroyed) return;
    _destroyed = true;
    // Nothing to undo for a group whose init steps never ran.
    if (_initialized)
        for (auto it = _systems.rbegin(); it != _systems.rend(); ++it)
            if (auto* destroy = dynamic_cast<IEcsDestroySystem*>(it->get())) destroy->Destroy(*this);
    // Moved out so a listener that adds another does not disturb the loop.
    auto listeners = std::move(_destroyedListeners);
    _destroyedListeners.clear();
    for (auto& listener : listeners) listener();
}

void Systems::AddDestroyedListener(std::function<void()> listener) {
    _destroyedListeners.push_back(std::move(listener));
}

}  // namespace Engine::Ecs
