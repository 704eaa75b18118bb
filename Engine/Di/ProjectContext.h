#pragma once
#include <vector>

#include "Engine/Core/Object.h"
#include "Engine/Di/DiContainer.h"

namespace Engine {

class IInstaller;
class SceneContext;

// The application scope: the root container, built once before the first scene
// and kept for the whole run. The app owns it and makes every scene's scope a
// child of it. Destroying it destroys its context object first, then releases
// the container.
class ProjectContext {
public:
    ProjectContext() = default;
    ~ProjectContext();
    ProjectContext(const ProjectContext&) = delete;
    ProjectContext& operator=(const ProjectContext&) = delete;

    // Runs the installers' InstallBindings in the order given, then builds.
    void Build(const std::vector<IInstaller*>& installers);
    // Instantiates `tmpl` (e.g. the application scope's template from the assets)
    // into the persistent scene. Before the copy's create step its installer
    // components run in hierarchy order, the container is built, and the copy
    // itself is injected. Returns the copy, kept as long as this context.
    SceneObject* BuildFromTemplate(const SceneObject& tmpl);

    bool IsBuilt() const { return _container.IsBuilt(); }
    DiContainer& Container() { return _container; }
    SceneObject* ContextObject() const { return _object.Get(); }

    // Builds and injects a scene's scope as a child of this one (see SceneContext).
    SceneContext& InjectScene(Scene& scene);

private:
    DiContainer _container;
    Ref<SceneObject> _object;
};

}  // namespace Engine
