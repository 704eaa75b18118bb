/*
 * Prepares a host to load the game's content. Component types go into the host's registry first,
 * partly through the game's own group functions, then a loader for each configuration record type
 * goes into the asset database. Last come a check that runs whenever the active scene changes and
 * a binding that lets injected code reach the template library.
 */
#include "Code/Composition/GameSetup.h"

#include "Code/Composition/GameContextInstaller.h"
#include "Code/Composition/ProjectContextInstaller.h"
#include "Code/Composition/SceneContextIstaller.h"
#include "Code/Configs/GridConfig.h"
#include "Code/Configs/LevelsConfig.h"
#include "Code/Configs/LinksConfig.h"
#include "Code/Configs/PlaceableItemsConfig.h"
#include "Code/Configs/PuzzleConfig.h"
#include "Code/Configs/TurretUpgradesConfig.h"
#include "Code/Configs/ZombiesConfig.h"
#include "Code/ECS/EcsStartUps/EcsGameStartUp.h"
#include "Code/ECS/Providers/RegisterProviders.h"
#include "Code/Other/SoundControl.h"
#include "Code/Views/LoadingSceneController.h"
#include "Code/Views/UI/RegisterScreens.h"
#include "Code/Views/Turrets/RegisterTurretViews.h"
#include "Engine/Content/AssetDatabase.h"
#include "Engine/Content/ComponentRegistry.h"
#include "Engine/Content/SceneManager.h"
#include "Engine/Content/TemplateLibrary.h"
#include "Engine/Di/ProjectContext.h"
#include "Engine/Host/GameHost.h"

void GameSetup::Register(Engine::GameHost& host) {
    auto& registry = host.Registry();
    registry.Register<ProjectContextInstaller>();
    registry.Register<GameContextInstaller>();
    registry.Register<SceneContextIstaller>();
    registry.Register<EcsGameStartUp>();
    registry.Register<SoundControl>();
    RegisterGameEcsComponents(registry);
    RegisterGameScreens(registry);
    RegisterTurretViews(registry);

    // Configuration records are assets named after their file in Assets/Config/.
    auto& assets = host.Assets();
    // Each record type needs its own loader, though all of them share one folder.
    assets.RegisterRecordLoader<GridConfig>("Config");
    assets.RegisterRecordLoader<LevelsConfig>("Config");
    assets.RegisterRecordLoader<TurretUpgradesConfig>("Config");
    assets.RegisterRecordLoader<LinksConfig>("Config");
    assets.RegisterRecordLoader<ZombiesConfig>("Config");
    assets.RegisterRecordLoader<PuzzleConfig>("Config");
    assets.RegisterRecordLoader<PlaceableItemsConfig>("Config");

    // A scene of the build list that leads nowhere stops the game instead of sitting behind the cover.
    host.GetRuntime().ActiveSceneChanged.Add([&host](Engine::Scene*, Engine::Scene* to) {
        // The new scene can be null, and one whose build index gives no path is not checked. The
        // callback keeps a reference to the host, so the host must outlive every scene change.
        if (to && !host.Scenes().ScenePath(to->BuildIndex()).empty()) LoadingSceneController::LeadsToALevel(*to);
    });

    // Records name their templates; whoever spawns one resolves the name through the library.
    auto& app = host.Project().Container();
    // A template library that is already bound is left in place. The binding is a pointer to the
    // host's own library, not a copy.
    if (!app.HasBinding<Engine::TemplateLibrary>()) app.BindInstance<Engine::TemplateLibrary>(&host.Templates());
}
