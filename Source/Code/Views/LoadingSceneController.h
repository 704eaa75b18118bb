#pragma once
#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Event.h"
#include "Engine/Di/IInjectable.h"
#include "Engine/Tasks/Task.h"

class LevelsConfig;
class SavedData;
namespace Engine {
class Scene;
}

// The loading scene's one job: load the game scene of the saved location in
// the background behind the cover, activate it, then uncover the screen. Each
// visit of the loading scene starts at most one load.
class LoadingSceneController : public Engine::Behaviour, public Engine::IInjectable {
    ENGINE_COMPONENT(LoadingSceneController)
public:
    void Describe(Engine::Fields& f) override { f("_loadingSceneIndex", _loadingSceneIndex); }
    void InjectFields(Engine::Injector& in) override;

    void OnActiveSceneChanged(Engine::Scene* from, Engine::Scene* to);
    static bool LoadStarted() { return s_loadStarted; }
    // A scene the game arrives in must go on to a level: hold a loading controller or a
    // level's start-up. Otherwise says so, asks the host to stop and returns false.
    static bool LeadsToALevel(Engine::Scene& scene);

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    Engine::Task LoadSequence();

    int _loadingSceneIndex = 0;
    SavedData* _saved = nullptr;
    LevelsConfig* _levels = nullptr;
    Engine::EventHandle _sceneChanged;
    bool _subscribed = false;
    static bool s_loadStarted;
};
