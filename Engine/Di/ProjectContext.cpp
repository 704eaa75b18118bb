/*
 * Sets up the application-wide container, either from a given installer list or from installers
 * found on an instantiated template. Both ways go through Build, and scene scopes are then created
 * as children of the same container.
 */
#include "Engine/Di/ProjectContext.h"

#include "Engine/Core/Runtime.h"
#include "Engine/Di/IInstaller.h"
#include "Engine/Di/SceneContext.h"

namespace Engine {

ProjectContext::~ProjectContext() {
    // Its behaviours may still use services in their destroy step.
    if (SceneObject* object = _object.Get()) DestroyImmediate(object);
}

void ProjectContext::Build(const std::vector<IInstaller*>& installers) {
    if (IsBuilt() || _object) DiError::Raise("[ProjectContext] The application scope is built once");
    for (IInstaller* installer : installers) installer->InstallBindings(_container);
    _container.Build();
}

SceneObject* ProjectContext::BuildFromTemplate(const SceneObject& tmpl) {
    Runtime* runtime = Runtime::Current();
    if (!runtime) DiError::Raise("[ProjectContext] Cannot build from template " + tmpl.Name() + ": no runtime is running");
    if (IsBuilt() || _object) DiError::Raise("[ProjectContext] The application scope is built once");
    InstantiateOptions options;
    options.TargetScene = &runtime->PersistentScene();
    // Runs inside Instantiate, before the copy is activated. Build has to come before Inject,
    // because the copy's fields are resolved from the bindings its own installers declare.
    options.BeforeActivate = [this](SceneObject& copy) {
        Build(copy.GetComponentsInChildren<IInstaller>(true));
        _container.Inject(copy);
    };
    SceneObject* copy = runtime->Instantiate(tmpl, options);
    // Stored only after Instantiate returns: the hook calls Build, which raises if _object is
    // already set.
    _object = copy;
    return copy;
}

SceneContext& ProjectContext::InjectScene(Scene& scene) { return SceneContext::InjectScene(scene, _container); }

}  // namespace Engine
