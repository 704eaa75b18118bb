#pragma once
#include "Engine/Core/Behaviour.h"
#include "Engine/Di/IInstaller.h"

#include "Code/Configs/PlaceableItemsConfig.h"
#include "Code/Configs/PuzzleConfig.h"
#include "Code/Configs/ZombiesConfig.h"
#include "Code/Views/GameCameraController.h"
#include "Code/Views/UI/GameUI.h"

// The game scene's scope, made anew with every load of a location's scene.
class GameContextInstaller : public Engine::Behaviour, public Engine::IInstaller {
    ENGINE_COMPONENT(GameContextInstaller)
public:
    void InstallBindings(Engine::DiContainer& container) override;

    void Describe(Engine::Fields& f) override {
        f("_zombiesConfig", _zombiesConfig)("_puzzleConfig", _puzzleConfig)("_placeableItemsConfig",
                                                                            _placeableItemsConfig)("_gameUI",
                                                                                                   _gameUI)(
            "_gameCameraController", _gameCameraController);
    }

private:
    Engine::AssetRef<ZombiesConfig> _zombiesConfig;
    Engine::AssetRef<PuzzleConfig> _puzzleConfig;
    Engine::AssetRef<PlaceableItemsConfig> _placeableItemsConfig;
    // The scene's own screen registry.
    Engine::Ref<GameUI> _gameUI;
    // The battle camera, pointed at the survivors by level set-up.
    Engine::Ref<GameCameraController> _gameCameraController;
};
