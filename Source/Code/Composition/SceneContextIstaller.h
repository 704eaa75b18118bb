#pragma once
#include "Engine/Core/Behaviour.h"
#include "Engine/Di/IInstaller.h"

// The scope of a scene that needs no bindings of its own.
class SceneContextIstaller : public Engine::Behaviour, public Engine::IInstaller {
    ENGINE_COMPONENT(SceneContextIstaller)
public:
    void InstallBindings(Engine::DiContainer&) override {}
};
