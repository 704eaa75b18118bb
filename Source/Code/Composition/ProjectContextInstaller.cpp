/*
 * Fills the application container with the config records, the event and saving services, the
 * saved profile, vibration, sound and rewards. The profile is produced by a factory that asks the
 * container for SavingExtension and loads through it. RewardService is built from bindings made
 * here, so removing one of those breaks it.
 */
#include "Code/Composition/ProjectContextInstaller.h"

#include "Code/Composition/ConfigBinding.h"
#include "Code/Data/GameEvents.h"
#include "Code/Data/SavedData.h"
#include "Code/Data/SavingExtension.h"
#include "Code/Other/RewardService.h"
#include "Code/Other/SoundControl.h"
#include "Code/Other/VibrationManager.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Di/DiContainer.h"

void ProjectContextInstaller::InstallBindings(Engine::DiContainer& container) {
    BindConfig(container, _gridConfig, "ProjectContextInstaller", "_gridConfig");
    BindConfig(container, _levelsConfig, "ProjectContextInstaller", "_levelsConfig");
    BindConfig(container, _turretUpgradesConfig, "ProjectContextInstaller", "_turretUpgradesConfig");
    BindConfig(container, _linksConfig, "ProjectContextInstaller", "_linksConfig");
    container.Bind<GameEvents>();
    container.Bind<SavingExtension>();
    // The lambda captures this, so the installer must still exist whenever the factory runs.
    container.BindFactory<SavedData>([this](Engine::DiContainer& context) { return CreateSavedData(context); });
    container.Bind<VibrationManager>();
    // Without a prefab the error is logged and installation continues, leaving SoundControl
    // unbound here.
    if (auto* prefab = _soundControlPrefab.Get()) container.BindComponentFromTemplate<SoundControl>(*prefab);
    else Engine::Log::Error("[ProjectContextInstaller] _soundControlPrefab is not set.");
    container.BindWithConstructor<RewardService, LevelsConfig*, TurretUpgradesConfig*, SavedData*, SavingExtension*,
                                  GameEvents*>();
}

std::shared_ptr<SavedData> ProjectContextInstaller::CreateSavedData(Engine::DiContainer& context) {
    return context.Resolve<SavingExtension>()->Load();
}
