#include "Engine/Host/GameHost.h"

#include "Engine/Content/AssetDatabase.h"
#include "Engine/Content/ComponentRegistry.h"
#include "Engine/Content/SceneManager.h"
#include "Engine/Content/TemplateLibrary.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Random.h"
#include "Engine/Core/Time.h"
#include "Engine/Di/DiError.h"
#include "Engine/Di/IInstaller.h"
#include "Engine/Di/ProjectContext.h"
#include "Engine/Host/EngineModules.h"
#include "Engine/Input/Input.h"
#include "Engine/Input/InputScript.h"
#include "Engine/Media/SdlAudioBackend.h"
#include "Engine/Media/SilentAudioBackend.h"
#include "Engine/Media/RecordingHaptics.h"
#include "Engine/Media/MediaServices.h"
#include "Engine/Navigation/NavigationWorld.h"
#include "Engine/Physics/LayerTable.h"
#include "Engine/Physics/PhysicsWorld.h"
#include "Engine/Platform/JsonLinesAnalytics.h"
#include "Engine/Platform/PlatformServices.h"
#include "Engine/Platform/PreferenceStore.h"
#include "Engine/Platform/RecordingAnalytics.h"
#include "Engine/Platform/RecordingUrlOpener.h"
#include "Engine/Platform/SystemUrlOpener.h"
#include "Engine/Render/IFrameRenderer.h"
#include "Engine/Tasks/TaskScheduler.h"
#include "Engine/Tween/TweenManager.h"
#include "Engine/UI/EventSystem.h"

namespace Engine {

GameHost::GameHost(HostOptions options) : _options(std::move(options)) {
    if (_options.Seed) Random::Seed(*_options.Seed);
    else Random::SeedFromTime();

    // Media first: services made at boot (vibration) ask the device once, when constructed.
    if (_options.SilentAudio) _audio = std::make_unique<SilentAudioBackend>();
    else _audio = SdlAudioBackend::OpenOrSilent();
    _haptics = std::make_unique<RecordingHaptics>();
    MediaServices::SetAudio(_audio.get());
    MediaServices::SetHaptics(_haptics.get());

    _runtime = std::make_unique<Runtime>();
    Input::Instance().Reset();
    _runtime->AddStageHook(FrameStage::Input, [] { Input::Instance().BeginFrame(); });
    // User-interface events read the pointer state the hook above has just made.
    _uiEvents = std::make_unique<EventSystem>();
    _uiEvents->Attach(*_runtime);

    _tasks = std::make_unique<TaskScheduler>();
    _tasks->MakeCurrent();
    _runtime->AddStageHook(FrameStage::Tasks,
                           [this] { _tasks->Advance(Time::TimeSinceStart(), Time::RealTimeSinceStart(), Time::FrameCount()); });
    _tweens = std::make_unique<TweenManager>();
    _tweens->Attach(*_runtime);
    _runtime->AddStageHook(FrameStage::Render, [this] {
        if (_renderer) _renderer->RenderFrame(*_runtime);
    });
    _physics = std::make_unique<PhysicsWorld>();
    _physics->Attach(*_runtime);
    _navigation = std::make_unique<NavigationWorld>();
    _navigation->Attach(*_runtime);

    _dataDir = _options.DataDir.empty() ? PreferenceStore::DefaultDataDir(_options.AppName) : _options.DataDir;
    _preferences = std::make_unique<PreferenceStore>(_dataDir);
    if (_options.RecordAnalytics) _analytics = std::make_unique<RecordingAnalytics>();
    else _analytics = std::make_unique<JsonLinesAnalytics>(_dataDir / JsonLinesAnalytics::FileName);
    if (_options.RecordUrls) _urlOpener = std::make_unique<RecordingUrlOpener>();
    else _urlOpener = std::make_unique<SystemUrlOpener>();
    PlatformServices::SetPreferences(_preferences.get());
    PlatformServices::SetAnalytics(_analytics.get());
    PlatformServices::SetUrlOpener(_urlOpener.get());

    _assets = _options.AssetsDir.empty() ? std::make_unique<AssetDatabase>()
                                         : std::make_unique<AssetDatabase>(_options.AssetsDir);
    // The layer table is physics'; content reads an object's layer name through it.
    _physics->SetAssets(_assets.get());
    _assets->SetLayerNames([physics = _physics.get()](std::string_view name) {
        return physics->Layers().NameToLayer(name);
    });
    _registry = std::make_unique<ComponentRegistry>();
    RegisterEngineComponents(*_registry);
    RegisterEngineAssetLoaders(*_assets);
    _templates = std::make_unique<TemplateLibrary>(*_assets, *_registry);
    _scenes = std::make_unique<SceneManager>(*_runtime, *_assets, *_templates, *_registry);
    _project = std::make_unique<ProjectContext>();
    // Scene objects are injected from the scene's scope before their create and enable steps.
    _scenes->SetBeforeActivate([this](Scene& scene) {
        if (!_project->IsBuilt()) return;
        // A binding the scene cannot resolve (already logged with its type) leaves its
        // objects unfilled: the DiError escapes the frame and stops the game before
        // the scene goes live.
        _project->InjectScene(scene);
    });
    // A scene of the build list that cannot be built leaves nothing to play (the loading
    // scene would uncover an empty screen, a restart would stay covered): stop.
    _scenes->SetLoadFailed([this](int buildIndex) {
        const std::string file = _scenes->ScenePath(buildIndex);
        _stopped = true;
        _stopReason = "a scene could not be loaded";
        Log::Error("[GameHost] " + (file.empty() ? "Build index " + std::to_string(buildIndex) : AssetDatabase::DisplayPath(file)) +
                   " could not be loaded: the game cannot go on and stops.");
    });
}

GameHost::~GameHost() {
    // Scene scopes end before the application scope, which ends before the runtime.
    _scenes.reset();
    std::vector<Scene*> gameScenes;
    for (auto& s : _runtime->Scenes())
        if (s.get() != &_runtime->PersistentScene()) gameScenes.push_back(s.get());
    for (auto* s : gameScenes) _runtime->UnloadScene(*s);
    // Tasks, tweens, physics and navigation hook into the runtime's frame, so they go before it.
    _tasks.reset();
    _tweens.reset();
    _assets->SetLayerNames({});
    _physics.reset();
    _navigation.reset();
    _uiEvents.reset();
    _project.reset();
    _runtime.reset();
    _templates.reset();
    MediaServices::SetAudio(nullptr);
    MediaServices::SetHaptics(nullptr);
    PlatformServices::SetPreferences(nullptr);
    PlatformServices::SetAnalytics(nullptr);
    PlatformServices::SetUrlOpener(nullptr);
}

Input& GameHost::GetInput() { return Input::Instance(); }

bool GameHost::Boot(int firstScene) {
    if (_options.ProjectContextTemplate.empty()) {
        _project->Build({});
    } else if (!BuildApplicationScope()) {
        // A named application template that is missing, refused or empty would leave
        // every scene without its services: stop before the first scene instead.
        _stopped = true;
        _stopReason = "no application scope";
        Log::Error("[GameHost] The game cannot go on without it and stops.");
        return false;
    }
    if (_scenes->SceneCount() == 0) {
        if (_options.ProjectContextTemplate.empty()) {
            Log::Info("[GameHost] The build list is empty.");
            return true;
        }
        // An application with its services but no scene has nothing to show, for ever.
        _stopped = true;
        _stopReason = "no scene to load";
        Log::Error("[GameHost] " + AssetDatabase::DisplayPath("Scenes/BuildList.json") +
                   " lists no scene: the game cannot go on and stops.");
        return false;
    }
    const bool loaded = _scenes->LoadScene(firstScene);
    TakeStopRequest();
    return loaded && !_stopped;
}

void GameHost::TakeStopRequest() {
    if (_stopped || !_runtime->StopRequested()) return;
    _stopped = true;
    _stopReason = _runtime->StopRequestReason();
}

bool GameHost::BuildApplicationScope() {
    const std::string relative = "Templates/" + _options.ProjectContextTemplate + ".json";
    auto path = _assets->ResolvePath(relative);
    if (!path) {
        Log::Error(path.Error);
        return false;
    }
    if (!std::filesystem::exists(path.Full)) {
        Log::Error("[GameHost] " + AssetDatabase::DisplayPath(relative) + " is missing: the application scope has no installers.");
        return false;
    }
    const SceneObject* tmpl = _templates->Get(_options.ProjectContextTemplate);
    if (!tmpl) return false;  // the template library has logged why
    if (tmpl->GetComponentsInChildren<IInstaller>(true).empty()) {
        Log::Error("[GameHost] " + AssetDatabase::DisplayPath(relative) + " holds no installer: the application scope would be empty.");
        return false;
    }
    try {
        _project->BuildFromTemplate(*tmpl);
    } catch (const DiError&) {
        Log::Error("[GameHost] The application scope could not be built.");
        return false;
    }
    return true;
}

void GameHost::SetScript(std::unique_ptr<InputScript> script) { _script = std::move(script); }

void GameHost::Step(float dt) {
    if (_stopped) return;
    try {
        if (_script) _script->FeedFrame(Input::Instance());
        _runtime->Step(dt);
    } catch (const DiError& e) {
        // The missing binding is already in the log, naming the type and who needed it.
        _stopped = true;
        _stopReason = e.what();
        Log::Error("[GameHost] The game cannot go on without it and stops.");
    } catch (const std::exception& e) {
        _stopped = true;
        _stopReason = e.what();
        Log::Error(std::string("[GameHost] The game stops: ") + e.what());
    }
    TakeStopRequest();
    ++_frames;
}

}  // namespace Engine
