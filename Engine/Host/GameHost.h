#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Engine/Core/Runtime.h"

namespace Engine {

class AssetDatabase;
class ComponentRegistry;
class TemplateLibrary;
class SceneManager;
class TaskScheduler;
class TweenManager;
class PhysicsWorld;
class NavigationWorld;
class ProjectContext;
class PreferenceStore;
class IAnalytics;
class IUrlOpener;
class Input;
class InputScript;
class IAudioBackend;
class RecordingHaptics;
class IFrameRenderer;
class EventSystem;

struct HostOptions {
    std::filesystem::path AssetsDir;  // empty: the source tree's Assets/
    std::filesystem::path DataDir;    // empty: the user's data folder; the profile and analytics live here
    std::string AppName = "roof-defence";
    std::optional<std::uint64_t> Seed;  // the game never seeds; tests and reproducible runs may
    // Template whose installers make the application scope, built at Boot; empty: no application scope.
    std::string ProjectContextTemplate = "ProjectContext";
    bool RecordAnalytics = false;  // keep analytics calls in memory instead of a file (tests)
    bool RecordUrls = false;       // record opened links instead of launching a browser (tests)
    bool SilentAudio = false;      // never open an audio device (tests)
};

// Puts the engine's modules together around one runtime: time, input, tasks,
// tweens, content, scenes, dependency injection and platform services. The app
// and the test kit both run the game through it, so headless runs are the real game.
class GameHost {
public:
    explicit GameHost(HostOptions options = {});
    ~GameHost();
    GameHost(const GameHost&) = delete;
    GameHost& operator=(const GameHost&) = delete;

    // Builds the application scope and loads the build list's first scene.
    // Returns false, stopped, when no scene could be loaded or the named
    // application template is missing, refused, holds no installer or fails to build.
    bool Boot(int firstScene = 0);

    // One frame: scripted input for this frame, then the runtime's frame. A
    // failure that escapes the frame (a service the game needs is not bound, or
    // any other exception) is logged once and stops the game: later steps do
    // nothing, and the app exits with an error instead of aborting.
    void Step(float dt);
    bool Stopped() const { return _stopped; }
    const std::string& StopReason() const { return _stopReason; }
    void SetScript(std::unique_ptr<InputScript> script);
    // Draws the scene at every frame's render stage (a window or an offscreen
    // target); null detaches. The host does not own it.
    void AttachRenderer(IFrameRenderer* renderer) { _renderer = renderer; }
    IFrameRenderer* AttachedRenderer() const { return _renderer; }
    long long FrameCount() const { return _frames; }

    Runtime& GetRuntime() { return *_runtime; }
    Input& GetInput();
    TaskScheduler& Tasks() { return *_tasks; }
    TweenManager& Tweens() { return *_tweens; }
    PhysicsWorld& GetPhysics() { return *_physics; }
    NavigationWorld& GetNavigation() { return *_navigation; }
    AssetDatabase& Assets() { return *_assets; }
    ComponentRegistry& Registry() { return *_registry; }
    TemplateLibrary& Templates() { return *_templates; }
    SceneManager& Scenes() { return *_scenes; }
    ProjectContext& Project() { return *_project; }
    PreferenceStore& Preferences() { return *_preferences; }
    IAnalytics& Analytics() { return *_analytics; }
    IUrlOpener& UrlOpener() { return *_urlOpener; }
    IAudioBackend& Audio() { return *_audio; }
    RecordingHaptics& Haptics() { return *_haptics; }
    EventSystem& UiEvents() { return *_uiEvents; }
    const HostOptions& Options() const { return _options; }
    const std::filesystem::path& DataDir() const { return _dataDir; }

private:
    bool BuildApplicationScope();
    void TakeStopRequest();

    HostOptions _options;
    std::filesystem::path _dataDir;
    std::unique_ptr<IAudioBackend> _audio;
    std::unique_ptr<RecordingHaptics> _haptics;
    std::unique_ptr<Runtime> _runtime;
    std::unique_ptr<EventSystem> _uiEvents;
    std::unique_ptr<TaskScheduler> _tasks;
    std::unique_ptr<TweenManager> _tweens;
    std::unique_ptr<PhysicsWorld> _physics;
    std::unique_ptr<NavigationWorld> _navigation;
    std::unique_ptr<PreferenceStore> _preferences;
    std::unique_ptr<IAnalytics> _analytics;
    std::unique_ptr<IUrlOpener> _urlOpener;
    std::unique_ptr<AssetDatabase> _assets;
    std::unique_ptr<ComponentRegistry> _registry;
    std::unique_ptr<TemplateLibrary> _templates;
    std::unique_ptr<SceneManager> _scenes;
    std::unique_ptr<ProjectContext> _project;
    std::unique_ptr<InputScript> _script;
    long long _frames = 0;
    IFrameRenderer* _renderer = nullptr;
    bool _stopped = false;
    std::string _stopReason;
};

}  // namespace Engine
