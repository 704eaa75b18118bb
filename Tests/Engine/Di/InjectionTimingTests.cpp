/*
 * Checks at which moment a DiContainer fills injected fields, compared with OnCreate and OnEnable.
 * Probe components store in flags whether their field was set while those steps ran, and the tests
 * read the flags afterwards. The fixture binds Service and builds the container before a test body
 * starts, makes one scene live, and keeps templates in a scene that never goes live. The remaining
 * tests cover injection order, the caller's hook on instantiation, types created without a scene,
 * and the exact error and warning texts.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Engine/Core/Log.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Di/DiContainer.h"

using namespace Engine;

namespace {

struct Service {
    int Value = 11;
};

// Records whether its injected field was already set when each lifecycle step ran.
class Probe : public Behaviour, public IInjectable {
    ENGINE_COMPONENT(Probe)
public:
    // Starts null, so a non-null value can only have come from injection.
    Service* _service = nullptr;
    bool SetAtCreate = false;
    bool SetAtEnable = false;
    // The two flags stay false both when a step ran without the field and when it never ran; this
    // count tells the two apart.
    int Creates = 0;
    void InjectFields(Injector& in) override { in(_service); }

protected:
    void OnCreate() override {
        ++Creates;
        SetAtCreate = _service != nullptr;
    }
    void OnEnable() override { SetAtEnable = _service != nullptr; }
};

// Notes the order in which scene objects are injected.
std::vector<std::string>* g_order = nullptr;
class OrderProbe : public Behaviour, public IInjectable {
    ENGINE_COMPONENT(OrderProbe)
public:
    Service* _service = nullptr;
    void InjectFields(Injector& in) override {
        in(_service);
        // Null except while one test records, so injections made elsewhere are not noted.
        if (g_order) g_order->push_back(Name());
    }
};

class Plain : public Behaviour {
    ENGINE_COMPONENT(Plain)
};

struct TimingTest : ::testing::Test {
    Runtime runtime;
    Scene* live = nullptr;
    Scene holder{"Templates", -1};  // never live: templates stay inert
    DiContainer container;
    void SetUp() override {
        live = &runtime.CreateScene("Live", 0);
        live->SetLive(true);
        runtime.SetActiveScene(live);
        // Tests compare injected pointers with Resolve<Service>(), so this binding has to hand out
        // the same instance each time.
        container.Bind<Service>();
        container.Build();
    }
};

struct TimingCase {
    const char* Name;
    // Gets the fixture as an argument because the lambdas capture nothing, and returns the probe
    // to examine.
    std::function<Probe*(TimingTest&)> Run;
    bool SetAtCreate;
    bool SetAtEnable;
};

TEST_F(TimingTest, EachWayOfInjectingFillsFieldsAtItsOwnMoment) {
    const TimingCase cases[] = {
        {"scene objects, before the scene goes live",
         [](TimingTest& t) {
             Scene& loading = t.runtime.CreateScene("Loading", 1);
             auto* probe = loading.CreateObject("A")->AddComponent<Probe>();
             t.container.InjectScene(loading);
             // OnCreate and OnEnable wait for this call, so injecting just before it makes both
             // flags true. With the two lines swapped the probe would be created with a null
             // field.
             loading.SetLive(true);
             return probe;
         },
         true, true},
        {"instantiated through the container",
         [](TimingTest& t) {
             auto* tmpl = t.holder.CreateObject("Tmpl");
             // The probe sits on a child, so the case also shows that injection reaches below the
             // root of the copy.
             tmpl->AddChild(std::make_unique<SceneObject>("Child"))->AddComponent<Probe>();
             SceneObject* copy = t.container.InstantiateInjected(*tmpl);
             return copy->FindChild("Child")->GetComponent<Probe>();
         },
         true, true},
        {"an existing live object, injected afterwards",
         [](TimingTest& t) {
             SceneObject* object = t.live->CreateObject("B");
             // The object is already live, so both lifecycle steps run inside AddComponent, before
             // Inject is reached; the flags keep false although the field is filled afterwards.
             auto* probe = object->AddComponent<Probe>();
             t.container.Inject(*object);
             return probe;
         },
         false, false},
        {"a component added through the container",
         [](TimingTest& t) {
             SceneObject* object = t.live->CreateObject("C");
             // Gives the same result as adding and then injecting by hand: the component is
             // created first, so code in OnCreate can't rely on the field.
             return t.container.AddComponentInjected<Probe>(*object);
         },
         false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Probe* probe = c.Run(*this);
        ASSERT_NE(probe, nullptr);
        EXPECT_EQ(probe->Creates, 1);
        EXPECT_EQ(probe->SetAtCreate, c.SetAtCreate);
        EXPECT_EQ(probe->SetAtEnable, c.SetAtEnable);
        EXPECT_EQ(probe->_service, container.Resolve<Service>()) << "the field is set in the end";
    }
}

TEST_F(TimingTest, SceneInjectionReachesInactiveObjectsInHierarchyOrder) {
    Scene& loading = runtime.CreateScene("Loading", 1);
    SceneObject* first = loading.CreateObject("First");
    // Plain has no injectable fields and comes first, so injection must pass over it and still
    // reach the OrderProbe on the same object.
    first->AddComponent<Plain>();
    first->AddComponent<OrderProbe>();
    SceneObject* hidden = first->AddChild(std::make_unique<SceneObject>("Hidden"));
    hidden->SetActive(false);
    auto* hiddenProbe = hidden->AddComponent<Probe>();
    // Deep sits under an inactive parent and is expected between First and Second: a child's whole
    // branch is handled before the next root object.
    hidden->AddChild(std::make_unique<SceneObject>("Deep"))->AddComponent<OrderProbe>();
    loading.CreateObject("Second")->AddComponent<OrderProbe>();

    std::vector<std::string> order;
    g_order = &order;
    container.InjectScene(loading);
    // The pointer refers to a local vector, so it is cleared before that vector goes out of scope.
    g_order = nullptr;
    EXPECT_EQ(order, (std::vector<std::string>{"First", "Deep", "Second"}));
    EXPECT_EQ(hiddenProbe->_service, container.Resolve<Service>());

    loading.SetLive(true);
    // Going live doesn't create components on inactive objects. The probe's OnCreate runs at
    // SetActive(true) below, long after its field was filled.
    EXPECT_EQ(hiddenProbe->Creates, 0);
    hidden->SetActive(true);
    EXPECT_TRUE(hiddenProbe->SetAtCreate) << "an inactive object was injected with its scene";
}

TEST_F(TimingTest, InstantiateInjectedRunsTheCallersHookAfterInjectionAndKeepsItsOptions) {
    auto* tmpl = holder.CreateObject("Tmpl");
    tmpl->AddComponent<Probe>();
    SceneObject* parent = live->CreateObject("Parent");

    Service* seenInHook = nullptr;
    InstantiateOptions options;
    options.Parent = &parent->GetTransform();
    // Reads the field from inside the hook, which shows that injection came first and that the
    // caller's hook still runs alongside it.
    options.BeforeActivate = [&](SceneObject& copy) { seenInHook = copy.GetComponent<Probe>()->_service; };
    SceneObject* copy = container.InstantiateInjected(*tmpl, options);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(seenInHook, container.Resolve<Service>());
    EXPECT_EQ(copy->Parent(), parent);
    EXPECT_EQ(copy->Name(), "Tmpl(Clone)");
    EXPECT_EQ(tmpl->GetComponent<Probe>()->_service, nullptr) << "the template itself is left alone";
}

// Created by type: a plain class listing its fields without IInjectable.
struct PlainSystem {
    Service* _service = nullptr;
    DiContainer* _container = nullptr;
    // Only Service is bound in the fixture, yet the container field is filled too: the container
    // supplies itself.
    void InjectFields(Injector& in) { in(_service)(_container); }
};
// Has no InjectFields at all; Create must accept such a type and simply construct it.
struct NoFields {
    int Value = 4;
};

TEST_F(TimingTest, CreateConstructsThenInjects) {
    auto system = container.Create<PlainSystem>();
    EXPECT_EQ(system->_service, container.Resolve<Service>());
    EXPECT_EQ(system->_container, &container);
    EXPECT_EQ(container.Create<NoFields>()->Value, 4);
}

TEST_F(TimingTest, InjectingAnUnboundFieldThrowsNamingTheComponent) {
    // A separate container without bindings, so the lookup of Service has to fail.
    DiContainer empty;
    empty.Build();
    SceneObject* object = live->CreateObject("D");
    object->AddComponent<Probe>();
    LogCapture capture;
    try {
        empty.Inject(*object);
        ADD_FAILURE() << "no DiError thrown";
    } catch (const DiError& e) {
        EXPECT_STREQ(e.what(), "[DiContainer] No binding for (anonymous namespace)::Service, needed by Probe");
    }
    // The failure is reported twice: thrown to the caller and logged as exactly one error.
    EXPECT_EQ(capture.Texts(LogLevel::Error).size(), 1u);
}

TEST_F(TimingTest, InjectingALiveSceneWarns) {
    live->CreateObject("E")->AddComponent<Probe>();
    LogCapture capture;
    container.InjectScene(*live);
    // Comparing the whole list also requires that there is one warning and no more.
    EXPECT_EQ(capture.Texts(LogLevel::Warning),
              std::vector<std::string>{"[DiContainer] Scene Live is injected after it went live: its objects were "
                                       "created without their fields"});
}

}  // namespace
