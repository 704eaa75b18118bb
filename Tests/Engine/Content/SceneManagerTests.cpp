/*
 * Checks that a scene switch is prepared first and carried out at the end of a frame, for
 * immediate and asynchronous loads, and that failed loads leave the running scene alone.
 * SceneFixture joins a runtime and a scene manager to the fixture content; a test then requests a
 * load and drives it with Rt.Step. Probe components and the scene-change handler write to one
 * static journal, so the order of destroy, activate and create steps can be compared as a whole.
 * The fixture clears that journal when it is built, since it outlives a single test.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "Engine/Content/SceneManager.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Runtime.h"
#include "Tests/Engine/Content/ContentTestKit.h"

namespace ContentTests {
namespace {

// Writes its lifecycle steps to a journal the test reads.
class Probe : public Behaviour {
    ENGINE_COMPONENT(Probe)
public:
    static std::vector<std::string>& Journal() {
        static std::vector<std::string> journal;
        return journal;
    }

protected:
    void OnCreate() override { Journal().push_back("create " + Name()); }
    void OnStart() override { Journal().push_back("start " + Name()); }
    void OnDestroy() override { Journal().push_back("destroy " + Name()); }
};

// Switches scenes from inside its own update, as a button handler would.
class Switcher : public Behaviour {
    ENGINE_COMPONENT(Switcher)
public:
    SceneManager* Manager = nullptr;
    int Target = 1;
    bool Requested = false;
    std::string AfterRequest;

protected:
    void OnUpdate() override {
        // One successful request is enough. A refused one leaves Requested false, so the next
        // update tries again.
        if (Requested) return;
        Requested = Manager->LoadScene(Target);
        AfterRequest = Name() + " still here";  // must be safe: the switch waits for the end of the frame
    }
};

// The base is built first, so the content exists before the manager refers to it. Rt stands before
// Manager, so the manager is destroyed while the runtime is still there.
struct SceneFixture : ContentFixture {
    Runtime Rt;
    std::unique_ptr<SceneManager> Manager;
    std::vector<std::string> Changes;

    SceneFixture() {
        // Scene content names Probe, so it must be known before a scene loads.
        Registry.Register<Probe>();
        Registry.Register<Switcher>();
        Manager = std::make_unique<SceneManager>(Rt, Assets, Templates, Registry);
        Rt.ActiveSceneChanged.Add([this](Scene* old, Scene* now) {
            // Either side can be null: the first activation has no old scene, and a single load
            // has already destroyed it by the time this runs.
            Changes.push_back((old ? old->Name() : "none") + " -> " + (now ? now->Name() : "none"));
            Probe::Journal().push_back("active " + (now ? now->Name() : "none"));
        });
        // Tearing down an earlier test's scenes can leave destroy entries behind.
        Probe::Journal().clear();
    }
};

TEST(SceneManager, ReadsTheBuildList) {
    SceneFixture f;
    EXPECT_EQ(f.Manager->SceneCount(), 3);
    EXPECT_EQ(f.Manager->ScenePath(1), "Scenes/Game.json");
    EXPECT_EQ(f.Manager->ScenePath(3), "");
    EXPECT_EQ(f.Manager->ActiveSceneBuildIndex(), -1);
}

TEST(SceneManager, LoadSceneSwitchesAtTheEndOfTheFrame) {
    SceneFixture f;
    LogCapture log;
    ASSERT_TRUE(f.Manager->LoadScene(0));
    EXPECT_EQ(f.Manager->ActiveSceneBuildIndex(), -1);
    EXPECT_TRUE(Probe::Journal().empty()) << "built, but not live before the frame ends";
    f.Rt.Step(0.02f);
    EXPECT_EQ(f.Manager->ActiveSceneBuildIndex(), 0);
    ASSERT_NE(f.Rt.ActiveScene(), nullptr);
    EXPECT_EQ(f.Rt.ActiveScene()->Name(), "Loading");
    EXPECT_TRUE(f.Rt.ActiveScene()->IsLive());
    // The scene is announced as active before its components are created, so a handler can't count
    // on OnCreate having run. OnStart waits for the next step.
    EXPECT_EQ(Probe::Journal(), (std::vector<std::string>{"active Loading", "create Splash"}));
    f.Rt.Step(0.02f);
    EXPECT_EQ(Probe::Journal().back(), "start Splash");
    EXPECT_TRUE(log.Entries().empty()) << log.Texts().front();
}

TEST(SceneManager, SingleLoadReplacesScenesButKeepsSurvivors) {
    SceneFixture f;
    ASSERT_TRUE(f.Manager->LoadScene(0));
    f.Rt.Step(0.02f);
    Scene* loading = f.Rt.ActiveScene();
    // Refs turn empty when their object is destroyed, so they can be tested after the switch,
    // where a plain pointer would dangle.
    Ref<SceneObject> splash(loading->Find("Splash"));
    Ref<SceneObject> keeper(loading->CreateObject("Keeper"));
    keeper->AddComponent<Muzzle>();
    f.Rt.SurviveLoads(*keeper);
    // A second live scene outside the build list, to show that the load clears more than the
    // active scene.
    Scene& extra = f.Rt.CreateScene("Extra", -1);
    extra.SetLive(true);
    Ref<SceneObject> stray(extra.CreateObject("Stray"));

    std::vector<std::string> seenBeforeActivate;
    f.Manager->SetBeforeActivate([&](Scene& scene) {
        Probe::Journal().push_back("before " + scene.Name());
        EXPECT_FALSE(scene.IsLive());
        EXPECT_FALSE(splash) << "old scenes are gone before the new one is handed over";
        scene.ForEachObject([&](SceneObject& o) { seenBeforeActivate.push_back(o.Name()); });
    });
    Probe::Journal().clear();
    ASSERT_TRUE(f.Manager->LoadScene(1));
    f.Rt.Step(0.02f);

    EXPECT_EQ(f.Manager->ActiveSceneBuildIndex(), 1);
    EXPECT_FALSE(splash);
    EXPECT_FALSE(stray);
    ASSERT_TRUE(keeper);
    EXPECT_TRUE(keeper->ActiveInHierarchy());
    // Surviving means the same component goes on living: a second OnCreate would make this 2.
    EXPECT_EQ(keeper->GetComponent<Muzzle>()->Creates, 1);
    EXPECT_EQ(f.Rt.Scenes().size(), 2u);  // the game scene and the persistent one
    // The second entry starts with none, not Loading, because the old scene is destroyed before
    // the new one is announced.
    EXPECT_EQ(f.Changes, (std::vector<std::string>{"none -> Loading", "none -> Game"}));
    // The old scene still runs the whole frame in which the switch was asked for.
    const std::vector<std::string> journal = {"start Splash", "destroy Splash", "before Game",
                                              "active Game",  "create Panel",   "create Tower"};
    EXPECT_EQ(Probe::Journal(), journal);
    EXPECT_EQ(seenBeforeActivate.front(), "Canvas");
    // Muzzle is a nested object of the placed tower, so placed templates are already expanded when
    // the callback walks the scene.
    EXPECT_NE(std::find(seenBeforeActivate.begin(), seenBeforeActivate.end(), "Muzzle"), seenBeforeActivate.end());
}

TEST(SceneManager, SceneReferencesAndPlacedTemplatesResolve) {
    SceneFixture f;
    LogCapture log;
    ASSERT_TRUE(f.Manager->LoadScene(1));
    f.Rt.Step(0.02f);
    EXPECT_TRUE(log.Entries().empty()) << log.Texts().front();
    Scene* game = f.Rt.ActiveScene();
    ASSERT_NE(game, nullptr);
    SceneObject* wiring = game->Find("Wiring");
    SceneObject* tower = game->Find("Tower");
    ASSERT_TRUE(wiring && tower);
    auto* w = wiring->GetComponent<FieldKinds>();
    EXPECT_EQ(w->Target.Get(), game->Find("Canvas/Panel"));
    // The scene object refers into a placed copy, which works only if the copy exists before
    // references are resolved.
    EXPECT_EQ(w->Barrel.Get(), tower->FindChild("Body/Muzzle")->GetComponent<Muzzle>());
    EXPECT_EQ(w->Self.Get(), wiring);

    // The placed copy: overridden pose and name, its own references remapped, a component added.
    EXPECT_EQ(tower->GetTransform().LocalPosition(), Vec3(5, 0, 0));
    EXPECT_EQ(tower->GetTransform().LocalScale(), Vec3(2, 2, 2));
    auto* k = tower->GetComponent<FieldKinds>();
    EXPECT_EQ(k->Barrel.Get(), tower->FindChild("Body/Muzzle")->GetComponent<Muzzle>());
    EXPECT_EQ(k->Projectile.Get(), f.Templates.Get("Bullet"));
    EXPECT_NE(tower->GetComponent<Probe>(), nullptr);
    EXPECT_EQ(k->Creates, 1);
    // Placing a template makes a copy live and leaves the template itself uncreated.
    EXPECT_FALSE(f.Templates.Get("AllFields")->GetComponent<FieldKinds>()->IsCreated());
}

TEST(SceneManager, LoadSceneFromAnUpdateLetsTheCallerFinish) {
    SceneFixture f;
    ASSERT_TRUE(f.Manager->LoadScene(0));
    f.Rt.Step(0.02f);
    auto* switcher = f.Rt.ActiveScene()->Find("Splash")->AddComponent<Switcher>();
    switcher->Manager = f.Manager.get();
    Ref<Switcher> alive(switcher);
    f.Rt.Step(0.02f);  // starts it
    f.Rt.Step(0.02f);  // its update asks for the switch
    EXPECT_FALSE(alive);
    EXPECT_EQ(f.Manager->ActiveSceneBuildIndex(), 1);
}

TEST(SceneManager, AsyncLoadHoldsAtNinetyPercentUntilAllowed) {
    SceneFixture f;
    ASSERT_TRUE(f.Manager->LoadScene(0));
    f.Rt.Step(0.02f);
    f.Changes.clear();

    auto load = f.Manager->LoadSceneAsync(1);
    ASSERT_NE(load, nullptr);
    // Set before any step, or the load would activate as soon as it is ready.
    load->SetAllowActivation(false);
    int completed = 0;
    load->Completed.Add([&] { ++completed; });
    EXPECT_FLOAT_EQ(load->Progress(), 0.0f);
    float last = 0.0f;
    // Six frames give preparation time to finish; progress may pause but must not fall, and the
    // old scene stays active throughout.
    for (int frame = 0; frame < 6; ++frame) {
        f.Rt.Step(0.02f);
        EXPECT_GE(load->Progress(), last);
        last = load->Progress();
        EXPECT_FALSE(load->IsDone());
        EXPECT_EQ(f.Manager->ActiveSceneBuildIndex(), 0);
    }
    // 0.9 stands for fully prepared; the last tenth comes with activation.
    EXPECT_FLOAT_EQ(load->Progress(), 0.9f);
    EXPECT_TRUE(f.Changes.empty());
    EXPECT_TRUE(f.Rt.ActiveScene()->Find("Splash")->ActiveInHierarchy());

    load->SetAllowActivation(true);
    EXPECT_FALSE(load->IsDone()) << "activation waits for the end of a frame";
    f.Rt.Step(0.02f);
    EXPECT_TRUE(load->IsDone());
    EXPECT_TRUE(load->Succeeded());
    EXPECT_FLOAT_EQ(load->Progress(), 1.0f);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(f.Manager->ActiveSceneBuildIndex(), 1);
    EXPECT_EQ(f.Changes, std::vector<std::string>{"none -> Game"});
}

TEST(SceneManager, AsyncLoadAllowedFromTheStartActivatesOnceReady) {
    SceneFixture f;
    auto load = f.Manager->LoadSceneAsync(1);
    int frames = 0;
    while (!load->IsDone() && frames < 10) {
        f.Rt.Step(0.02f);
        ++frames;
        // Progress jumps to 1 on completion, so the limit of 0.9 holds only for unfinished loads.
        // The small margin absorbs float rounding.
        if (!load->IsDone()) {
            EXPECT_LT(load->Progress(), 0.9f + 1e-6f);
        }
    }
    EXPECT_TRUE(load->Succeeded());
    EXPECT_GT(frames, 1) << "preparation is spread over frames";
    EXPECT_EQ(f.Manager->ActiveSceneBuildIndex(), 1);
}

TEST(SceneManager, ANewerLoadReplacesAPendingOne) {
    SceneFixture f;
    auto first = f.Manager->LoadSceneAsync(1);
    // Held back so that it is still pending after the steps below.
    first->SetAllowActivation(false);
    f.Rt.Step(0.02f);
    f.Rt.Step(0.02f);
    LogCapture log;
    ASSERT_TRUE(f.Manager->LoadScene(0));
    // The replaced load ends at once, without a step, so nobody waits on it forever.
    EXPECT_TRUE(first->IsDone());
    EXPECT_FALSE(first->Succeeded());
    EXPECT_EQ(log.Texts(),
              std::vector<std::string>{"The pending load of Assets/Scenes/Game.json was replaced by a load "
                                       "of Assets/Scenes/Loading.json."});
    f.Rt.Step(0.02f);
    EXPECT_EQ(f.Manager->ActiveSceneBuildIndex(), 0);
    EXPECT_EQ(f.Rt.Scenes().size(), 2u);
}

TEST(SceneManager, BadIndicesAndBadFilesAreReportedAndChangeNothing) {
    SceneFixture f;
    ASSERT_TRUE(f.Manager->LoadScene(0));
    f.Rt.Step(0.02f);
    LogCapture log;

    EXPECT_FALSE(f.Manager->LoadScene(3));
    EXPECT_FALSE(f.Manager->LoadScene(-1));
    EXPECT_EQ(log.Texts(), (std::vector<std::string>{"No scene with build index 3: the build list has 3.",
                                                     "No scene with build index -1: the build list has 3."}));
    // A refused async load still returns an object, already done and failed, so callers can poll
    // it as usual.
    auto bad = f.Manager->LoadSceneAsync(7);
    EXPECT_TRUE(bad->IsDone());
    EXPECT_FALSE(bad->Succeeded());

    log.Clear();
    // A direct load parses during the call, so a broken file is known from the return value.
    EXPECT_FALSE(f.Manager->LoadScene(2));
    ASSERT_EQ(log.Texts().size(), 1u);
    const std::string start = "Assets/Scenes/Broken.json: $.objects[0]: malformed JSON: parse error at line 2, column 1: ";
    EXPECT_EQ(log.Texts()[0].substr(0, start.size()), start);

    auto broken = f.Manager->LoadSceneAsync(2);
    for (int i = 0; i < 3; ++i) f.Rt.Step(0.02f);
    EXPECT_TRUE(broken->IsDone());
    EXPECT_FALSE(broken->Succeeded());
    EXPECT_EQ(f.Manager->ActiveSceneBuildIndex(), 0);
    EXPECT_EQ(f.Rt.Scenes().size(), 2u);
}

TEST(SceneManager, BadMembersOfASceneNameTheSceneFile) {
    TempAssets root;
    // The number 5 is no valid path but keeps its slot, so the count is 2 and later indices
    // wouldn't shift.
    root.Write("Scenes/BuildList.json", R"(["Scenes/Only.json", 5])");
    root.Write("Scenes/Only.json", R"({"objects": [
        {"name": "A", "components": [{"type": "FieldKinds", "Target": "B/Missing", "Count": "x"}]},
        {"name": "B", "components": [{"type": "Ghost"}]},
        "not an object"
    ]})");
    // Capturing begins before the manager exists, so problems in the build list are caught too.
    LogCapture log;
    ComponentRegistry registry;
    RegisterTestComponents(registry);
    AssetDatabase assets(root.Path());
    TemplateLibrary templates(assets, registry);
    Runtime rt;
    SceneManager manager(rt, assets, templates, registry);
    EXPECT_EQ(manager.SceneCount(), 2);
    ASSERT_TRUE(manager.LoadScene(0));
    EXPECT_FALSE(manager.LoadScene(1));
    rt.Step(0.02f);
    // The order matters here. Errors of objects[1] and objects[2] come before those inside
    // objects[0], because objects and components are made before fields are filled; a reference
    // can thus point to an object further down the file. Count also precedes Target, though the
    // JSON has them the other way round.
    const std::vector<std::string> expected = {
        "Assets/Scenes/BuildList.json: $[1]: expected a scene file, got number",
        "Assets/Scenes/Only.json: $.objects[1].components[0].type: unknown component type 'Ghost'",
        "Assets/Scenes/Only.json: $.objects[2]: expected an object, got string",
        "Assets/Scenes/Only.json: $.objects[0].components[0].Count: expected an integer, got string",
        "Assets/Scenes/Only.json: $.objects[0].components[0].Target: no object at path 'B/Missing'",
        "Build index 1 has no valid entry in Assets/Scenes/BuildList.json.",
    };
    EXPECT_EQ(log.Texts(), expected);
    ASSERT_NE(rt.ActiveScene(), nullptr);
    EXPECT_EQ(rt.ActiveScene()->Name(), "Only");  // named after its file when it has no name
    // A and B remain: B loses just its unknown component, while the string entry makes no object.
    EXPECT_EQ(rt.ActiveScene()->Roots().size(), 2u);
    EXPECT_EQ(rt.ActiveScene()->Find("A")->GetComponent<FieldKinds>()->Count, 7);
}

}  // namespace
}  // namespace ContentTests
