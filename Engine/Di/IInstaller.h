#pragma once

namespace Engine {

class DiContainer;

// Declares bindings of one scope. Scene installers are components implementing
// this; SceneContext runs them in hierarchy order, ProjectContext in the order given.
class IInstaller {
public:
    virtual ~IInstaller() = default;
    virtual void InstallBindings(DiContainer& container) = 0;
};

}  // namespace Engine
