/*
 * Exercises the dependency scopes of an application and its scenes: a long-lived container in the
 * ProjectContext, and a child container for each injected scene, filled by installers found in
 * that scene's hierarchy. Installers and destructors write to a shared log, and counter-based ids
 * tell instances apart, so the tests can compare order and identity. The order that matters is:
 * build the project context, inject the scene, make it live, and unload it before the project
 * context ends. Further tests cover failing scopes, components copied from templates, and a
 * project context built from a template object.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Engine/Core/Log.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Di/IInstaller.h"
#include "Engine/Di/ProjectContext.h"
#include "Engine/Di/SceneContext.h"

using namespace Engine;

namespace {

// Points at the running fixture's log and is null between tests, so a destructor that runs after
// TearDown, for example during the runtime member's own destruction, writes nothing.
std::vector<std::string>* g_log = nullptr;
void Note(const std::string& line) {
    if (g_log) g_log->push_back(line);
}
// Hub and Session draw from the same counter, so ids are unique across both. In the first test the
// application's Hub takes 1, the first scene's Session 2 and the second scene's Session 3.
int g_nextId = 0;

struct Settings {
    int Volume = 3;
};
struct Hub {
    int Id = ++g_nextId;
};
struct Session {
    int Id = ++g_nextId;
    ~Session() { Note("~Session " + std::to_string(Id)); }
};
struct Board {
    Session* _session = nullptr;
    void InjectFields(Injector& in) { in(_session); }
};

// The application scope's installer, given to the project context as a plain object.
struct AppInstaller : IInstaller {
    // Bound by address, so the container does not own it. The installer has to outlive the project
    // context, which holds in the tests because it is declared first.
    Settings settings;
    void InstallBindings(DiContainer& c) override {
        c.BindInstance(&settings);
        c.Bind<Hub>();
    }
};

// Scene installers: components found in the scene, run in hierarchy order.
class SessionInstaller : public Behaviour, public IInstaller {
    ENGINE_COMPONENT(SessionInstaller)
public:
    void InstallBindings(DiContainer& c) override {
        Note("install Session");
        c.Bind<Session>();
    }
};
class BoardInstaller : public Behaviour, public IInstaller {
    ENGINE_COMPONENT(BoardInstaller)
public:
    void InstallBindings(DiContainer& c) override {
        Note("install Board");
        c.Bind<Board>();
    }
};
// Board asks for a Session in InjectFields, and neither this scope nor the application scope binds
// one, so the build fails while fields are being filled.
class BrokenInstaller : public Behaviour, public IInstaller {
    ENGINE_COMPONENT(BrokenInstaller)
public:
    void InstallBindings(DiContainer& c) override { c.Bind<Board>(); }  // Session is missing
};

// A scene behaviour using both scopes, also in its destroy step.
class SceneView : public Behaviour, public IInjectable {
    ENGINE_COMPONENT(SceneView)
public:
    Session* _session = nullptr;
    Hub* _hub = nullptr;
    DiContainer* _container = nullptr;
    // Stays false until OnCreate. A true value proves that all three pointers were filled before
    // the create step.
    bool ReadyAtCreate = false;
    void InjectFields(Injector& in) override { in(_session)(_hub)(_container); }

protected:
    void OnCreate() override { ReadyAtCreate = _session && _hub && _container; }
    // Reads the Session through the injected pointer, so the scene's container must still hold it
    // while the scene's objects are being destroyed.
    void OnDestroy() override { Note("view destroyed with session " + std::to_string(_session->Id)); }
};

struct ContextTest : ::testing::Test {
    std::vector<std::string> log;
    Runtime runtime;
    // Templates are kept here, outside the scenes the runtime creates. No test makes this scene
    // live, so a template's own component stays uninjected while copies are made from it.
    Scene holder{"Templates", -1};
    void SetUp() override {
        g_log = &log;
        g_nextId = 0;
    }
    void TearDown() override { g_log = nullptr; }

    // A game scene as a loader would build it, not live yet.
    Scene& MakeGameScene(int index) {
        Scene& scene = runtime.CreateScene("Game", index);
        SceneObject* scope = scene.CreateObject("Scope");
        scope->AddComponent<SessionInstaller>();
        // Inner sits below Scope, so hierarchy order runs SessionInstaller before BoardInstaller,
        // which the first test checks in the log.
        scope->AddChild(std::make_unique<SceneObject>("Inner"))->AddComponent<BoardInstaller>();
        SceneObject* view = scene.CreateObject("View");
        // Made inactive before the component is added, so the create step waits until a test
        // activates the object, after injection has filled its fields.
        view->SetActive(false);
        view->AddComponent<SceneView>();
        return scene;
    }
};

// Follows one scene from injection to unload, then loads a second one to show what is renewed and
// what stays. The Session changes with the scene, while the Hub is found in the parent container
// and remains the same object.
TEST_F(ContextTest, EachSceneGetsItsOwnScopeUnderTheApplicationScope) {
    AppInstaller app;
    ProjectContext project;
    project.Build({&app});
    ASSERT_TRUE(project.IsBuilt());
    Hub* hub = project.Container().Resolve<Hub>();
    EXPECT_EQ(project.Container().Resolve<Settings>(), &app.settings);

    Scene& first = MakeGameScene(1);
    SceneContext& context = project.InjectScene(first);
    EXPECT_EQ(log, (std::vector<std::string>{"install Session", "install Board"}));
    EXPECT_EQ(SceneContext::Find(first), &context);
    DiContainer* scope = context.Container();
    ASSERT_NE(scope, nullptr);
    EXPECT_EQ(scope->Parent(), &project.Container());

    // Going live and activating come after InjectScene. The other way round, OnCreate would run
    // with null pointers and leave ReadyAtCreate false.
    first.SetLive(true);
    SceneView* view = first.Find("View")->GetComponent<SceneView>();
    first.Find("View")->SetActive(true);
    EXPECT_TRUE(view->ReadyAtCreate);
    EXPECT_EQ(view->_session, scope->Resolve<Session>());
    EXPECT_EQ(view->_hub, hub);
    EXPECT_EQ(view->_container, scope) << "scene objects get the scene's container";
    EXPECT_EQ(scope->Resolve<Board>()->_session, view->_session);
    // Copied now because unloading the scene destroys the Session that the view points to.
    int firstSession = view->_session->Id;

    log.clear();
    runtime.UnloadScene(first);
    EXPECT_EQ(log, (std::vector<std::string>{"view destroyed with session " + std::to_string(firstSession),
                                             "~Session " + std::to_string(firstSession)}))
        << "the scope outlives every destroy step of its scene, then goes with it";

    Scene& second = MakeGameScene(1);
    DiContainer* nextScope = project.InjectScene(second).Container();
    EXPECT_NE(nextScope->Resolve<Session>()->Id, firstSession);
    EXPECT_EQ(nextScope->Resolve<Hub>(), hub) << "the application scope's instances stay";
    runtime.UnloadScene(second);  // scene scopes end before the application scope
}

TEST_F(ContextTest, AFailingSceneScopeThrowsAndLeavesNoContext) {
    AppInstaller app;
    ProjectContext project;
    project.Build({&app});
    Scene& scene = runtime.CreateScene("Broken", 2);
    scene.CreateObject("Scope")->AddComponent<BrokenInstaller>();
    LogCapture capture;
    EXPECT_THROW(project.InjectScene(scene), DiError);
    // The expected text contains the compiler's demangled spelling of the unnamed namespace, so it
    // depends on the toolchain.
    EXPECT_EQ(capture.Texts(LogLevel::Error),
              std::vector<std::string>{
                  "[DiContainer] No binding for (anonymous namespace)::Session, needed by (anonymous namespace)::Board"});
    EXPECT_EQ(SceneContext::Find(scene), nullptr);

    Scene& good = MakeGameScene(3);
    project.InjectScene(good);
    // Drops the earlier message so that the next check sees just the error of the second
    // InjectScene.
    capture.Clear();
    EXPECT_THROW(project.InjectScene(good), DiError);
    EXPECT_EQ(capture.Texts(LogLevel::Error), std::vector<std::string>{"[SceneContext] Scene Game already has its scope"});
    // The scene's scope is a child container, and a parent destroyed before its child logs an
    // error, so the scene is unloaded while the project context still exists.
    runtime.UnloadScene(good);
}

// A service the template copy calls in its create step.
struct Mixer {
    Settings* _settings = nullptr;
    void InjectFields(Injector& in) { in(_settings); }
};

// Carried by a template bound for the whole run.
class Jukebox : public Behaviour, public IInjectable {
    ENGINE_COMPONENT(Jukebox)
public:
    Settings* _settings = nullptr;
    Hub* _hub = nullptr;
    Mixer* _mixer = nullptr;
    // The value -1 means "not injected"; none of the settings in these tests use it as a volume.
    int VolumeAtCreate = -1;
    bool MixerReadyAtCreate = false;
    void InjectFields(Injector& in) override { in(_settings)(_hub)(_mixer); }

protected:
    void OnCreate() override {
        VolumeAtCreate = _settings ? _settings->Volume : -1;
        // Checks two levels: the Mixer pointer is set, and the Mixer's own field is filled. A
        // Mixer that was constructed but not yet injected would leave this false.
        MixerReadyAtCreate = _mixer && _mixer->_settings;
    }
};

struct JukeboxInstaller : IInstaller {
    Settings settings;
    // Not owned, and dereferenced in InstallBindings, so it must be set before the build.
    const SceneObject* tmpl = nullptr;
    void InstallBindings(DiContainer& c) override {
        c.BindInstance(&settings);
        c.Bind<Mixer>();
        c.BindComponentFromTemplate<Jukebox>(*tmpl);
        c.Bind<Hub>();  // declared after the template, still there when its copy is created
    }
};

TEST_F(ContextTest, TemplateComponentBindingIsKeptAcrossSceneLoads) {
    SceneObject* tmpl = holder.CreateObject("Jukebox");
    // The component sits on a child, so the binding has to search below the template's root, and
    // the copy's owner is Speaker rather than Jukebox.
    tmpl->AddChild(std::make_unique<SceneObject>("Speaker"))->AddComponent<Jukebox>();
    Ref<Jukebox> bound;
    {
        JukeboxInstaller installer;
        installer.settings.Volume = 8;
        installer.tmpl = tmpl;
        ProjectContext project;
        Scene& game = runtime.CreateScene("Game", 1);
        game.SetLive(true);
        // A game scene is active during the build, so the later check for the persistent scene
        // shows that the copy does not land in whichever scene is active.
        runtime.SetActiveScene(&game);
        project.Build({&installer});

        Jukebox* jukebox = project.Container().Resolve<Jukebox>();
        bound = jukebox;
        EXPECT_EQ(jukebox->VolumeAtCreate, 8) << "the copy was injected before its create step";
        EXPECT_TRUE(jukebox->MixerReadyAtCreate) << "services made before the copy are complete when it is created";
        EXPECT_EQ(jukebox->_hub, project.Container().Resolve<Hub>());
        EXPECT_EQ(jukebox->Owner().Name(), "Speaker");
        EXPECT_EQ(jukebox->Owner().GetScene(), &runtime.PersistentScene());
        // Injection filled the copy and left the template's component untouched.
        EXPECT_EQ(tmpl->FindChild("Speaker")->GetComponent<Jukebox>()->_settings, nullptr);

        runtime.UnloadScene(game);
        Scene& next = runtime.CreateScene("Game", 1);
        next.SetLive(true);
        ASSERT_TRUE(bound) << "survives the unload";
        EXPECT_EQ(project.Container().Resolve<Jukebox>(), bound.Get());
        // One Jukebox is found: the template in the holder scene is not counted, and resolving
        // again made no second copy.
        EXPECT_EQ(runtime.FindObjectsOfType<Jukebox>().size(), 1u);
    }
    EXPECT_FALSE(bound) << "the copy goes with the container that bound it";
}

// The missing component is detected by Build, not when the binding is declared, so the declaration
// stays outside the expected throw.
TEST_F(ContextTest, TemplateWithoutTheComponentFailsTheBuild) {
    SceneObject* tmpl = holder.CreateObject("Empty");
    DiContainer container;
    container.BindComponentFromTemplate<Jukebox>(*tmpl);
    LogCapture capture;
    EXPECT_THROW(container.Build(), DiError);
    EXPECT_EQ(capture.Texts(LogLevel::Error),
              std::vector<std::string>{"[DiContainer] Template Empty has no Jukebox component"});
    EXPECT_TRUE(runtime.PersistentScene().Roots().empty()) << "the half-made copy is not left behind";
}

// The application scope's own object, as loaded from the assets.
class AppScopeInstaller : public Behaviour, public IInstaller, public IInjectable {
    ENGINE_COMPONENT(AppScopeInstaller)
public:
    int Volume = 5;
    Hub* _hub = nullptr;
    // True when the container was built and had injected this object before its create step,
    // although the object is itself the installer that supplies the bindings.
    bool HubAtCreate = false;
    void Describe(Fields& f) override { f("Volume", Volume); }
    void InstallBindings(DiContainer& c) override {
        // Shared ownership lets the container keep the settings after this function returns.
        auto settings = std::make_shared<Settings>();
        settings->Volume = Volume;
        c.BindInstance(settings);
        c.Bind<Hub>();
    }
    void InjectFields(Injector& in) override { in(_hub); }

protected:
    void OnCreate() override { HubAtCreate = _hub != nullptr; }
};

// The template's Volume of 9 reaches the copy, whose InstallBindings writes it into Settings.
// Resolving Settings therefore gives 9, not the component's default 5 or the struct's default 3.
TEST_F(ContextTest, ProjectContextBuildsFromATemplateBeforeItsObjectIsCreated) {
    SceneObject* tmpl = holder.CreateObject("ProjectContext");
    tmpl->AddComponent<AppScopeInstaller>()->Volume = 9;
    Ref<SceneObject> object;
    {
        ProjectContext project;
        object = project.BuildFromTemplate(*tmpl);
        ASSERT_TRUE(object);
        EXPECT_TRUE(project.IsBuilt());
        EXPECT_EQ(object->GetScene(), &runtime.PersistentScene());
        EXPECT_EQ(project.ContextObject(), object.Get());
        auto* installer = object->GetComponent<AppScopeInstaller>();
        EXPECT_TRUE(installer->HubAtCreate);
        EXPECT_EQ(installer->_hub, project.Container().Resolve<Hub>());
        EXPECT_EQ(project.Container().Resolve<Settings>()->Volume, 9) << "the copy's installer ran";

        LogCapture capture;
        // The earlier BuildFromTemplate counts as the one build, so a plain Build is refused even
        // with an empty installer list.
        EXPECT_THROW(project.Build({}), DiError);
        EXPECT_EQ(capture.Texts(LogLevel::Error),
                  std::vector<std::string>{"[ProjectContext] The application scope is built once"});
    }
    EXPECT_FALSE(object) << "the context object lives as long as the project context";
}

}  // namespace
