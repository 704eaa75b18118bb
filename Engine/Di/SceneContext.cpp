/*
 * Creates the container of one scene and attaches it to a component in that scene. Installers are
 * collected first, then run against a child container, which is built, stored in the context and
 * used to inject the scene.
 */
#include "Engine/Di/SceneContext.h"

#include <vector>

#include "Engine/Core/Scene.h"
#include "Engine/Di/IInstaller.h"

namespace Engine {

// The walk visits every object, so the null check keeps the first context found instead of a later
// one.
SceneContext* SceneContext::Find(const Scene& scene) {
    SceneContext* found = nullptr;
    scene.ForEachObject([&](SceneObject& o) {
        if (!found) found = o.GetComponent<SceneContext>();
    });
    return found;
}

SceneContext& SceneContext::InjectScene(Scene& scene, DiContainer& parent) {
    SceneContext* context = Find(scene);
    if (context && context->_container)
        DiError::Raise("[SceneContext] Scene " + scene.Name() + " already has its scope");

    std::vector<IInstaller*> installers;
    scene.ForEachObject([&](SceneObject& o) {
        for (auto& c : o.Components())
            if (auto* installer = dynamic_cast<IInstaller*>(c.get())) installers.push_back(installer);
    });
    // Held locally until built: if an installer or Build throws, the child container is freed and
    // the scene is left unchanged by this function.
    auto container = parent.CreateChild();
    for (IInstaller* installer : installers) installer->InstallBindings(*container);
    container->Build();

    if (!context) {
        // Last root, so it is freed after the scene's other objects.
        SceneObject* holder = scene.AddRoot(std::make_unique<SceneObject>("SceneContext"));
        context = holder->AddComponent<SceneContext>();
    }
    context->_container = std::move(container);
    context->_container->InjectScene(scene);
    return *context;
}

}  // namespace Engine
