#pragma once
#include <memory>

#include "Engine/Core/Behaviour.h"
#include "Engine/Di/IInstaller.h"

#include "Code/Configs/GridConfig.h"
#include "Code/Configs/LevelsConfig.h"
#include "Code/Configs/LinksConfig.h"
#include "Code/Configs/TurretUpgradesConfig.h"

class SavedData;
namespace Engine {
class DiContainer;
}

// The application scope: shared for the whole run and kept across scene loads.
class ProjectContextInstaller : public Engine::Behaviour, public Engine::IInstaller {
    ENGINE_COMPONENT(ProjectContextInstaller)
public:
    void InstallBindings(Engine::DiContainer& container) override;
    // The saved profile comes from the persistence service the container already made.
    std::shared_ptr<SavedData> CreateSavedData(Engine::DiContainer& context);

    void Describe(Engine::Fields& f) override {
        f("_gridConfig", _gridConfig)("_levelsConfig", _levelsConfig)("_turretUpgradesConfig", _turretUpgradesConfig)(
            "_linksConfig", _linksConfig)("_soundControlPrefab", _soundControlPrefab);
    }

private:
    Engine::AssetRef<GridConfig> _gridConfig;
    Engine::AssetRef<LevelsConfig> _levelsConfig;
    Engine::AssetRef<TurretUpgradesConfig> _turretUpgradesConfig;
    Engine::AssetRef<LinksConfig> _linksConfig;
    Engine::Ref<Engine::SceneObject> _soundControlPrefab;
};
