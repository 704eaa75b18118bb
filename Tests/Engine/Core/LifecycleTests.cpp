/*
 * Checks when the runtime calls a behaviour's create, enable, start, update, disable and destroy
 * steps, and in what order. Recorder behaviours write each step as a line to the vector that
 * g_trace points at, and tests compare that vector after activating, stepping, destroying or
 * unloading. Where setup adds steps of its own, the trace is cleared before the action under test.
 * Further tests cover handles, hierarchy lookups, reparenting, the per-frame steps a type declares
 * and the teardown of a whole runtime.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/Core/Runtime.h"

using namespace Engine;

namespace {

// Null switches recording off. It points at a vector owned by the running test, so it has to be
// cleared before that vector is gone.
std::vector<std::string>* g_trace = nullptr;
std::string g_nextTag = "r";  // AddComponent on an active object creates at once, so the tag comes first

class Recorder : public Behaviour {
    ENGINE_COMPONENT(Recorder)
public:
    std::string Tag = g_nextTag;
    std::function<void()> OnUpdateAction;

protected:
    void Say(const char* step) {
        if (g_trace) g_trace->push_back(Tag + ":" + step);
    }
    void OnCreate() override { Say("create"); }
    void OnEnable() override { Say("enable"); }
    void OnDisable() override { Say("disable"); }
    void OnStart() override { Say("start"); }
    void OnUpdate() override {
        Say("update");
        // Runs after the step is recorded, so whatever the action causes comes later in the trace
        // than this update.
        if (OnUpdateAction) OnUpdateAction();
    }
    void OnDestroy() override { Say("destroy"); }
};

struct LifecycleTest : ::testing::Test {
    Runtime runtime;
    std::vector<std::string> trace;
    Scene* scene = nullptr;
    void SetUp() override {
        g_trace = &trace;
        scene = &runtime.CreateScene("Test", 0);
        scene->SetLive(true);
        runtime.SetActiveScene(scene);
    }
    // Members are destroyed in reverse order, so trace goes before runtime. The runtime's teardown
    // still runs disable and destroy steps, and without this line they would write to a dead
    // vector.
    void TearDown() override { g_trace = nullptr; }
    Recorder* Make(SceneObject& o, const std::string& tag) {
        g_nextTag = tag;
        return o.AddComponent<Recorder>();
    }
};

TEST_F(LifecycleTest, CreateWaitsForFirstActivationAndFollowsParents) {
    auto* parent = scene->CreateObject("Parent");
    parent->SetActive(false);
    auto child = std::make_unique<SceneObject>("Child");
    auto* childRaw = parent->AddChild(std::move(child));
    Make(*childRaw, "c");
    EXPECT_TRUE(trace.empty()) << "nothing runs while the parent is inactive";

    parent->SetActive(true);
    EXPECT_EQ(trace, (std::vector<std::string>{"c:create", "c:enable"}));

    trace.clear();
    parent->SetActive(false);
    parent->SetActive(true);
    EXPECT_EQ(trace, (std::vector<std::string>{"c:disable", "c:enable"})) << "create runs once only";

    trace.clear();
    // The child's own flag is now off, so this gives the one disable; switching the parent
    // afterwards changes nothing for it.
    childRaw->SetActive(false);
    parent->SetActive(false);
    parent->SetActive(true);
    EXPECT_TRUE(trace.size() == 1 && trace[0] == "c:disable") << "an inactive child stays disabled";
}

TEST_F(LifecycleTest, StartRunsOnceBeforeFirstUpdate) {
    auto* o = scene->CreateObject("A");
    o->SetActive(false);
    auto* r = Make(*o, "a");
    // Disabled component on an object about to go active: create still runs, but enable, start and
    // update wait until the component is enabled.
    r->SetEnabled(false);
    o->SetActive(true);
    runtime.Step(0.1f);
    EXPECT_EQ(trace, (std::vector<std::string>{"a:create"}));
    r->SetEnabled(true);
    runtime.Step(0.1f);
    runtime.Step(0.1f);
    EXPECT_EQ(trace, (std::vector<std::string>{"a:create", "a:enable", "a:start", "a:update", "a:update"}));
}

TEST_F(LifecycleTest, DeferredDestroyKeepsObjectUntilEndOfFrameAndDisablesBeforeDestroy) {
    auto* a = scene->CreateObject("A");
    auto* b = scene->CreateObject("B");
    Make(*a, "a");
    auto* rb = Make(*b, "b");
    Ref<SceneObject> handleB(b);
    Ref<Recorder> handleRb(rb);
    // Gets start out of the way, so the trace after the clear holds nothing but the frame in which
    // B is destroyed.
    runtime.Step(0.1f);
    trace.clear();

    // A destroys B during its update; B still updates this frame (it comes later) and goes at frame end.
    a->GetComponent<Recorder>()->OnUpdateAction = [&] {
        Destroy(b);
        EXPECT_TRUE(handleB) << "deferred destroy leaves the object valid until the end of the frame";
        EXPECT_TRUE(b->ActiveInHierarchy());
    };
    runtime.Step(0.1f);
    EXPECT_EQ(trace, (std::vector<std::string>{"a:update", "b:update", "b:disable", "b:destroy"}));
    EXPECT_FALSE(handleB);
    EXPECT_FALSE(handleRb);
    EXPECT_EQ(handleB, Ref<SceneObject>()) << "a missing handle equals an empty one";
    EXPECT_EQ(scene->Roots().size(), 1u);
}

TEST_F(LifecycleTest, DestroyImmediateAndComponentDestroy) {
    auto* a = scene->CreateObject("A");
    auto* child = a->AddChild(std::make_unique<SceneObject>("Child"));
    Make(*child, "c");
    auto* ra = Make(*a, "a");
    Ref<Recorder> handle(ra);
    trace.clear();

    DestroyImmediate(ra);
    EXPECT_FALSE(handle);
    EXPECT_EQ(trace, (std::vector<std::string>{"a:disable", "a:destroy"}));
    EXPECT_EQ(a->GetComponent<Recorder>(), nullptr);

    trace.clear();
    Ref<SceneObject> childHandle(child);
    DestroyImmediate(a);
    EXPECT_FALSE(childHandle) << "children go with their parent";
    // The parent's own recorder was destroyed above, so the child's steps are the ones left to
    // see.
    EXPECT_EQ(trace, (std::vector<std::string>{"c:disable", "c:destroy"}));
}

TEST_F(LifecycleTest, HandlesKeepIdentity) {
    auto* a = scene->CreateObject("A");
    auto* r = Make(*a, "a");
    Ref<Recorder> one(r), two(r);
    Ref<Component> asComponent(one);
    EXPECT_EQ(one, two);
    EXPECT_TRUE(asComponent.SameTarget(one));
    EXPECT_EQ(asComponent.Get(), static_cast<Component*>(r));
}

TEST_F(LifecycleTest, LookupsOnSelfChildrenAndParents) {
    auto* root = scene->CreateObject("Root");
    auto* mid = root->AddChild(std::make_unique<SceneObject>("Mid"));
    auto* leaf = mid->AddChild(std::make_unique<SceneObject>("Leaf"));
    auto* hidden = root->AddChild(std::make_unique<SceneObject>("Hidden"));
    Make(*leaf, "leaf");
    Make(*hidden, "hidden");
    hidden->SetActive(false);
    // Puts Hidden ahead of Mid, so a search that includes inactive objects meets Hidden before
    // Leaf, and one that skips them goes on to Leaf.
    hidden->SetSiblingIndex(0);

    EXPECT_EQ(root->GetComponent<Recorder>(), nullptr);
    EXPECT_EQ(root->GetComponentInChildren<Recorder>()->Tag, "leaf") << "inactive objects are skipped";
    EXPECT_EQ(root->GetComponentInChildren<Recorder>(true)->Tag, "hidden") << "hierarchy order with inactive ones";
    EXPECT_EQ(root->GetComponentsInChildren<Recorder>(true).size(), 2u);
    // The search upwards begins at the object itself, so Leaf's own transform is returned and not
    // Mid's.
    EXPECT_EQ(leaf->GetComponentInParent<Transform>(), &leaf->GetTransform());
    EXPECT_EQ(root->FindChild("Mid/Leaf"), leaf);
    EXPECT_EQ(root->FindChild("Mid/None"), nullptr);
    // A scene path starts with the root's name, while a FindChild path is relative to the object
    // asked.
    EXPECT_EQ(scene->Find("Root/Mid/Leaf"), leaf);
    EXPECT_TRUE(leaf->IsChildOf(root));
    EXPECT_EQ(runtime.FindObjectsOfType<Recorder>().size(), 1u);
    EXPECT_EQ(runtime.FindObjectsOfType<Recorder>(true).size(), 2u);
}

TEST_F(LifecycleTest, SceneGoingLiveActivatesItsObjects) {
    Scene& pending = runtime.CreateScene("Pending", 1);
    auto* o = pending.CreateObject("A");
    Make(*o, "a");
    EXPECT_TRUE(trace.empty());
    pending.SetLive(true);
    EXPECT_EQ(trace, (std::vector<std::string>{"a:create", "a:enable"}));
    trace.clear();
    runtime.UnloadScene(pending);
    EXPECT_EQ(trace, (std::vector<std::string>{"a:disable", "a:destroy"}));
}

TEST_F(LifecycleTest, ReparentingKeepsWorldPoseOrLocalValues) {
    auto* a = scene->CreateObject("A");
    auto* b = scene->CreateObject("B");
    a->GetTransform().SetPosition({1, 2, 3});
    b->GetTransform().SetPosition({10, 0, 0});
    b->GetTransform().SetEulerAngles({0, 90, 0});

    a->SetParent(b, true);
    EXPECT_NEAR(a->GetTransform().Position().x, 1.0f, 1e-4f);
    EXPECT_NEAR(a->GetTransform().Position().z, 3.0f, 1e-4f);

    a->SetParent(nullptr, true);
    a->GetTransform().SetLocalPosition({0, 0, 1});
    // Local (0, 0, 1) is kept and read in B's frame: B stands at x = 10 and its yaw adds 1 along
    // X, giving 11.
    a->SetParent(b, false);
    // +Z under a parent yawed 90 degrees points along +X.
    EXPECT_NEAR(a->GetTransform().Position().x, 11.0f, 1e-4f);
    EXPECT_NEAR(a->GetTransform().Position().z, 0.0f, 1e-4f);
}

}  // namespace

namespace {

// The runtime calls only the per-frame steps a type declares; what a type
// declares must survive subclasses that add steps without repeating the macro.
class Quiet : public Behaviour {
    ENGINE_COMPONENT(Quiet)
};
class LateOnly : public Quiet {
    ENGINE_COMPONENT(LateOnly)
public:
    int Lates = 0;

protected:
    void OnLateUpdate() override { ++Lates; }
};
class UpdatesWithoutMacro : public Quiet {  // inherits Quiet's type name and factory
public:
    int Updates = 0;

protected:
    void OnUpdate() override { ++Updates; }
};
// Adds no step of its own, yet must keep the late update declared by LateOnly.
class InheritsLate : public LateOnly {
    ENGINE_COMPONENT(InheritsLate)
};

TEST_F(LifecycleTest, PerFrameStepsRunForTheTypesThatDeclareThem) {
    EXPECT_EQ(Quiet().DeclaredCallbacks(), 0u);
    EXPECT_EQ(LateOnly().DeclaredCallbacks(), detail::LateUpdateCallback);
    EXPECT_EQ(InheritsLate().DeclaredCallbacks(), detail::LateUpdateCallback);
    // Without the macro nothing records which steps this type overrides, so it reports all of
    // them; taking over Quiet's empty set would leave OnUpdate uncalled.
    EXPECT_EQ(UpdatesWithoutMacro().DeclaredCallbacks(), detail::AllCallbacks);
    EXPECT_EQ(Recorder().DeclaredCallbacks(), detail::UpdateCallback);

    auto* o = scene->CreateObject("O");
    auto* late = o->AddComponent<LateOnly>();
    auto* plain = o->AddComponent<UpdatesWithoutMacro>();
    auto* inherited = o->AddComponent<InheritsLate>();
    auto* r = Make(*o, "r");
    runtime.Step(0.1f);
    runtime.Step(0.1f);
    EXPECT_EQ(late->Lates, 2);
    EXPECT_EQ(inherited->Lates, 2);
    EXPECT_EQ(plain->Updates, 2);
    // A destroyed behaviour drops out; the others keep their order and steps.
    trace.clear();
    // Joins while others are already running: its start comes ahead of r:update in the next frame,
    // then it updates after r, in the order added.
    auto* second = Make(*o, "s");
    runtime.Step(0.1f);
    DestroyImmediate(r);
    runtime.Step(0.1f);
    EXPECT_EQ(trace, (std::vector<std::string>{"s:create", "s:enable", "s:start", "r:update", "s:update", "r:disable",
                                              "r:destroy", "s:update"}));
    // Four frames have passed since it was added, two before the clear and two after; adding and
    // destroying neighbours cost it none.
    EXPECT_EQ(late->Lates, 4);
    (void)second;
}

TEST(RuntimeTeardown, GameScenesGoBeforeThePersistentOne) {
    std::vector<std::string> trace;
    g_trace = &trace;
    {
        // The inner block ends the runtime while trace and g_trace are still in place, so the
        // steps run by its destructor are recorded.
        Runtime runtime;
        g_nextTag = "kept";
        // Made first and destroyed last, so creation order does not decide the outcome.
        runtime.PersistentScene().CreateObject("Kept")->AddComponent<Recorder>();
        Scene& scene = runtime.CreateScene("Game", 1);
        scene.SetLive(true);
        g_nextTag = "game";
        scene.CreateObject("Game")->AddComponent<Recorder>();
        trace.clear();
    }
    g_trace = nullptr;
    EXPECT_EQ(trace, (std::vector<std::string>{"game:disable", "game:destroy", "kept:disable", "kept:destroy"}));
}

TEST(RuntimeTeardown, SurvivingObjectFromAPendingSceneIsCreatedWhenItGoesLive) {
    std::vector<std::string> trace;
    g_trace = &trace;
    Runtime runtime;
    Scene& pending = runtime.CreateScene("Pending", 1);
    g_nextTag = "s";
    auto* o = pending.CreateObject("Survivor");
    o->AddComponent<Recorder>();
    EXPECT_TRUE(trace.empty());
    // Moves the object into the persistent scene, which is live, so the create and enable steps
    // held back by the pending scene run inside this call.
    runtime.SurviveLoads(*o);
    EXPECT_EQ(trace, (std::vector<std::string>{"s:create", "s:enable"}));
    EXPECT_EQ(o->GetScene(), &runtime.PersistentScene());
    g_trace = nullptr;
}

}  // namespace
