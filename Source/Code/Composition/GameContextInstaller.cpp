/*
 * Fills the game scene's container with session data, three configuration records and the scene
 * objects that are set.
 */
#include "Code/Composition/GameContextInstaller.h"

#include "Code/Composition/ConfigBinding.h"
#include "Code/Data/SessionData.h"
#include "Engine/Core/Log.h"
#include "Engine/Di/DiContainer.h"

void GameContextInstaller::InstallBindings(Engine::DiContainer& container) {
    container.Bind<SessionData>();
    // BindConfig binds an instance even when the record is missing, so these three types can be
    // resolved either way. The two strings only name the culprit in the log.
    BindConfig(container, _zombiesConfig, "GameContextInstaller", "_zombiesConfig");
    BindConfig(container, _puzzleConfig, "GameContextInstaller", "_puzzleConfig");
    BindConfig(container, _placeableItemsConfig, "GameContextInstaller", "_placeableItemsConfig");
    // Everything that writes to the screens skips a missing registry.
    if (_gameUI) container.BindInstance<GameUI>(_gameUI.Get());
    else Engine::Log::Warning("[GameContextInstaller] _gameUI is not set; no screen is updated.");
    if (_gameCameraController) container.BindInstance<GameCameraController>(_gameCameraController.Get());
}
