#pragma once
#include <memory>

#include "Engine/Core/Component.h"
#include "Engine/Di/DiContainer.h"

namespace Engine {

class Scene;

// The dependency-injection scope of one scene. It is a component of the scene
// (on a root object "SceneContext", unless the scene already carries one), so
// the scene owns it and the scope ends with the scene: its container is released
// after every object of the scene has run its destroy step.
class SceneContext : public Component {
    ENGINE_COMPONENT(SceneContext)
public:
    // For a scene that is not live yet (call it from the scene loader's
    // before-activate hook): creates a child container of `parent`, runs the
    // InstallBindings of every component implementing IInstaller in the scene
    // (inactive objects included) in hierarchy order, builds the container, then
    // injects every object of the scene. A failed build throws DiError and leaves
    // the scene without a scope; a scene that already has one throws too.
    static SceneContext& InjectScene(Scene& scene, DiContainer& parent);
    // The context of a scene, or null.
    static SceneContext* Find(const Scene& scene);

    // The scene's container; null until InjectScene has built it.
    DiContainer* Container() const { return _container.get(); }

private:
    std::unique_ptr<DiContainer> _container;
};

}  // namespace Engine
