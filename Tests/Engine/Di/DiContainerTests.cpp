/*
 * Pins down the container's behaviour with small service types, many of which record their
 * construction and destruction. A container first collects bindings; Build then creates the
 * instances, making constructor parameters on demand, and afterwards fills the injected fields,
 * which lets services refer to each other. Child containers look in their parent for what they
 * lack and release their own instances when destroyed. The tests read results from three places:
 * the shared log for order, pointer comparison for identity, and captured error text for wiring
 * mistakes.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Engine/Core/Log.h"
#include "Engine/Di/DiContainer.h"

using namespace Engine;

// Named namespace: errors name these types by their demangled names.
namespace DiTest {

// The fixture points this at its own vector for the length of a test. Outside that time it is null
// and Note does nothing.
std::vector<std::string>* g_log = nullptr;
void Note(const std::string& line) {
    if (g_log) g_log->push_back(line);
}

struct Alpha {
    Alpha() { Note("Alpha"); }
    ~Alpha() { Note("~Alpha"); }
};
struct Beta {
    Beta() { Note("Beta"); }
    ~Beta() { Note("~Beta"); }
};
// Has no default constructor, so the tests supply it as a ready instance or from a factory.
struct Gamma {
    explicit Gamma(int value) : Value(value) { Note("Gamma"); }
    ~Gamma() { Note("~Gamma"); }
    int Value;
};
// A constructor parameter must exist before Delta does, which forces the container to make Alpha
// early even when Alpha is bound later.
struct Delta {
    explicit Delta(Alpha* alpha) : FromAlpha(alpha) { Note("Delta"); }
    ~Delta() { Note("~Delta"); }
    Alpha* FromAlpha;
};

// Two services that refer to each other, the earlier one to the later one too.
struct Owl;
struct Hawk {
    Owl* _owl = nullptr;
    // Hawk and Owl could not be wired through constructors, since each would need the other first.
    // Filling a field after both exist breaks the circle.
    void InjectFields(Injector& in) { in(_owl); }
};
struct Owl {
    Hawk* _hawk = nullptr;
    // Shares ownership with the container, so the Alpha lives until both have let go of it.
    std::shared_ptr<Alpha> _alpha;
    void InjectFields(Injector& in) { in(_hawk)(_alpha); }
};

// A service reached through an interface; its own fields come from the implementation.
struct IClock {
    virtual ~IClock() = default;
    virtual int Now() const = 0;
};
// Bound as IClock, which declares no fields. IInjectable offers a virtual InjectFields, so _alpha
// can be reached although the binding names just the contract.
struct Clock : IClock, IInjectable {
    Alpha* _alpha = nullptr;
    int Now() const override { return 42; }
    void InjectFields(Injector& in) override { in(_alpha); }
};
struct ClockUser {
    IClock* _clock = nullptr;
    void InjectFields(Injector& in) { in(_clock); }
};

// The persistence pair: the saver is created first, the profile's factory asks it
// for the loaded profile, and the saver's injected profile is that same object.
struct Profile {
    int Coins = 0;
};
struct Saver {
    Profile* _profile = nullptr;
    // Counts the calls to Load, so a test can tell that the profile's factory ran exactly once.
    int Loads = 0;
    // Called by the profile's factory while the container is still building. The profile is not in
    // _profile yet, so this method must not rely on that field.
    std::shared_ptr<Profile> Load() {
        ++Loads;
        auto p = std::make_shared<Profile>();
        p->Coins = 7;
        return p;
    }
    void InjectFields(Injector& in) { in(_profile); }
};

// Only the dynamic type of a factory's product knows its fields.
struct IStore {
    virtual ~IStore() = default;
};
struct Store : IStore, IInjectable {
    Saver* _saver = nullptr;
    void InjectFields(Injector& in) override { in(_saver); }
};

// Takes its parameters in three forms: a borrowed raw pointer, a shared pointer that co-owns, and
// the container itself. The note in the constructor marks the moment all three were available;
// _gamma follows later as a field.
struct Reward {
    Reward(Alpha* alpha, std::shared_ptr<Beta> beta, DiContainer* container)
        : FromAlpha(alpha), FromBeta(std::move(beta)), FromContainer(container) {
        Note("Reward");
    }
    Alpha* FromAlpha;
    std::shared_ptr<Beta> FromBeta;
    DiContainer* FromContainer;
    Gamma* _gamma = nullptr;
    void InjectFields(Injector& in) { in(_gamma); }
};

// One counter serves Session and Shared and restarts at 0 before each test, so creation order
// decides the ids.
int g_nextId = 0;
struct Session {
    int Id = ++g_nextId;
    ~Session() { Note("~Session " + std::to_string(Id)); }
};
struct Shared {
    int Id = ++g_nextId;
};
struct SceneUser {
    Session* _session = nullptr;
    Shared* _shared = nullptr;
    DiContainer* _container = nullptr;
    void InjectFields(Injector& in) { in(_session)(_shared)(_container); }
};
struct RootUser {
    DiContainer* _container = nullptr;
    void InjectFields(Injector& in) { in(_container); }
};

struct Unbound {};
struct Named {
    // Error messages show this text in place of the demangled type name.
    static constexpr const char* StaticTypeName = "NamedService";
};
struct NeedsUnbound {
    Unbound* _missing = nullptr;
    void InjectFields(Injector& in) { in(_missing); }
};
struct NeedsNamed {
    Named* _named = nullptr;
    void InjectFields(Injector& in) { in(_named); }
};
struct TakesUnbound {
    explicit TakesUnbound(Unbound*) {}
};
// Neither type can be constructed first, because each constructor wants a pointer to the other.
// Unlike the field references of Hawk and Owl, this has no solution and must be reported.
struct CycB;
struct CycA {
    explicit CycA(CycB*) {}
};
struct CycB {
    explicit CycB(CycA*) {}
};

}  // namespace DiTest

using namespace DiTest;

namespace {

// Containers are locals of the test bodies and end before TearDown clears g_log, so their release
// notes still reach the log.
struct DiContainerTest : ::testing::Test {
    std::vector<std::string> log;
    void SetUp() override {
        g_log = &log;
        g_nextId = 0;
    }
    void TearDown() override { g_log = nullptr; }
};

// Bindings are declared as Beta, Delta, Gamma, Alpha. Creation keeps that order except where a
// constructor parameter pulls a later binding forward, and release runs it backwards.
TEST_F(DiContainerTest, CreatesEveryBindingAtBuildInDeclarationOrderAndReleasesInReverse) {
    auto external = std::make_shared<Gamma>(5);
    Beta unowned;
    // Drops the notes written by constructing the Gamma and Beta above, which the container did
    // not make.
    log.clear();
    {
        DiContainer container;
        container.Bind<Beta>();
        container.BindWithConstructor<Delta, Alpha*>();
        container.BindInstance(external);
        container.BindFactory<Alpha>([](DiContainer&) { return std::make_shared<Alpha>(); });
        EXPECT_TRUE(log.empty()) << "nothing is created while bindings are declared";

        container.Build();
        // Delta needs Alpha, declared after it: Alpha is made at that moment.
        EXPECT_EQ(log, (std::vector<std::string>{"Beta", "Alpha", "Delta"}));

        EXPECT_EQ(container.Resolve<Beta>(), container.Resolve<Beta>()) << "one shared instance per container";
        EXPECT_EQ(container.Resolve<Delta>()->FromAlpha, container.Resolve<Alpha>());
        EXPECT_EQ(container.Resolve<Gamma>(), external.get());
        log.clear();
        // The test gives up its reference. No "~Gamma" appears because the container still holds
        // its own.
        external.reset();
        EXPECT_TRUE(log.empty()) << "the container shares an instance it was given";
    }
    // Release reverses declaration order, not creation order: Alpha goes before Delta although
    // Delta was built from it. Delta's raw pointer is already dangling when its destructor runs,
    // so a service's destructor must not follow such pointers.
    EXPECT_EQ(log, (std::vector<std::string>{"~Alpha", "~Gamma", "~Delta", "~Beta"}));

    log.clear();
    {
        DiContainer container;
        // Bound by address this time, so the Beta on the stack must still be intact after the
        // container ends.
        container.BindInstance(&unowned);
        container.Build();
        EXPECT_EQ(container.Resolve<Beta>(), &unowned);
    }
    EXPECT_TRUE(log.empty()) << "a raw instance is not owned by the container";
}

// ClockUser and Hawk are declared before the services they point to. Were fields filled right
// after each construction, a circle such as Hawk and Owl could not be completed.
TEST_F(DiContainerTest, FieldsAreFilledAfterEveryBindingExistsSoServicesReferToEachOther) {
    DiContainer container;
    container.Bind<ClockUser>();
    container.Bind<Hawk>();
    container.Bind<Owl>();
    container.Bind<IClock, Clock>();
    container.Bind<Alpha>();
    container.Build();

    auto* hawk = container.Resolve<Hawk>();
    auto* owl = container.Resolve<Owl>();
    EXPECT_EQ(hawk->_owl, owl) << "an earlier service refers to a later one";
    EXPECT_EQ(owl->_hawk, hawk);
    EXPECT_EQ(owl->_alpha.get(), container.Resolve<Alpha>());
    // Comparing the shared pointers checks the same address; the field's type is what gives Owl a
    // share in the ownership.
    EXPECT_EQ(owl->_alpha, container.ResolveShared<Alpha>()) << "a shared field shares the owned instance";

    IClock* clock = container.Resolve<IClock>();
    EXPECT_EQ(container.Resolve<ClockUser>()->_clock, clock);
    EXPECT_EQ(clock->Now(), 42);
    EXPECT_EQ(dynamic_cast<Clock*>(clock)->_alpha, container.Resolve<Alpha>())
        << "the implementation's fields are injected, not just the contract's";
}

TEST_F(DiContainerTest, FactorySeesTheContainerBeingBuiltAndItsProductIsInjected) {
    DiContainer root;
    DiContainer* seenByRoot = nullptr;
    root.Bind<Saver>();
    // Resolving inside a factory is allowed while the build is running, although the same call
    // from outside would throw before Build. The factory receives the container that owns the
    // binding.
    root.BindFactory<Profile>([&](DiContainer& c) {
        seenByRoot = &c;
        return c.Resolve<Saver>()->Load();
    });
    // The declared return type hides Store, so the container is told about IStore alone and has to
    // find the fields through the object's dynamic type.
    root.BindFactory<IStore>([](DiContainer&) -> std::shared_ptr<IStore> { return std::make_shared<Store>(); });
    root.Build();

    EXPECT_EQ(seenByRoot, &root);
    auto* saver = root.Resolve<Saver>();
    EXPECT_EQ(saver->Loads, 1);
    EXPECT_EQ(saver->_profile, root.Resolve<Profile>()) << "the saver holds the very profile it loaded";
    EXPECT_EQ(saver->_profile->Coins, 7);
    EXPECT_EQ(dynamic_cast<Store*>(root.Resolve<IStore>())->_saver, saver)
        << "a product known only through an interface is injected through IInjectable";

    auto child = root.CreateChild();
    DiContainer* seenByChild = nullptr;
    // Captures locals by reference, which works because the factory runs inside child->Build()
    // below, while they are still in scope.
    child->BindFactory<Beta>([&](DiContainer& c) {
        seenByChild = &c;
        EXPECT_EQ(c.Resolve<Saver>(), saver) << "the child's factory reaches the parent's bindings";
        return std::make_shared<Beta>();
    });
    child->Build();
    EXPECT_EQ(seenByChild, child.get());
}

TEST_F(DiContainerTest, ConstructorParametersAreResolvedInOrderThenFieldsInjected) {
    DiContainer container;
    container.Bind<Alpha>();
    container.BindWithConstructor<Reward, Alpha*, std::shared_ptr<Beta>, DiContainer*>();
    container.Bind<Beta>();
    container.BindFactory<Gamma>([](DiContainer&) { return std::make_shared<Gamma>(3); });
    container.Build();

    // Alpha is first by declaration. Reward then needs a Beta, which is bound later and so is made
    // at that point. Gamma is just a field of Reward, so it does not have to exist before the
    // "Reward" note.
    EXPECT_EQ(log, (std::vector<std::string>{"Alpha", "Beta", "Reward", "Gamma"}));
    auto* reward = container.Resolve<Reward>();
    EXPECT_EQ(reward->FromAlpha, container.Resolve<Alpha>());
    EXPECT_EQ(reward->FromBeta.get(), container.Resolve<Beta>());
    EXPECT_EQ(reward->FromContainer, &container);
    ASSERT_NE(reward->_gamma, nullptr) << "a constructed service gets its fields like any other";
    EXPECT_EQ(reward->_gamma->Value, 3);
}

// Ids make the lifetimes visible: the root's Shared takes 1, the first child's Session 2 and the
// next child's Session 3, while both children see the same Shared.
TEST_F(DiContainerTest, ChildScopeSeesParentBindingsAndANewChildGetsNewInstances) {
    DiContainer root;
    root.Bind<Shared>();
    root.Bind<RootUser>();
    root.Build();
    Shared* shared = root.Resolve<Shared>();

    auto child = root.CreateChild();
    child->Bind<Session>();
    child->Build();
    // Create returns an injected object that the caller owns, so user outlives the child. After
    // child.reset() its session and container pointers are stale and must not be followed until it
    // is injected again.
    auto user = child->Create<SceneUser>();
    ASSERT_NE(user->_session, nullptr);
    EXPECT_EQ(user->_session, child->Resolve<Session>());
    EXPECT_EQ(user->_shared, shared);
    EXPECT_EQ(user->_container, child.get()) << "the container is injected as the one doing the injection";
    EXPECT_EQ(root.Resolve<RootUser>()->_container, &root);
    // A container answers for its own type with itself, so a child does not fall through to the
    // root here.
    EXPECT_EQ(child->Resolve<DiContainer>(), child.get());
    // TryResolve reports a missing binding with null, where Resolve would throw.
    EXPECT_EQ(root.TryResolve<Session>(), nullptr) << "a parent never sees its child's bindings";
    EXPECT_FALSE(root.HasBinding<Session>());
    EXPECT_TRUE(child->HasBinding<Shared>());
    int firstSession = user->_session->Id;

    child.reset();
    EXPECT_EQ(log, (std::vector<std::string>{"~Session " + std::to_string(firstSession)}))
        << "the child's instances go with it";

    auto next = root.CreateChild();
    next->Bind<Session>();
    next->Build();
    EXPECT_NE(next->Resolve<Session>()->Id, firstSession);
    EXPECT_EQ(next->Resolve<Shared>(), shared);

    // Re-injecting an existing object fills it from the new scope.
    next->Inject(*user);
    EXPECT_EQ(user->_session, next->Resolve<Session>());
}

// Lookup starts in the child, so its own binding wins. Binding a type again is an error within one
// container but allowed across scopes.
TEST_F(DiContainerTest, AChildBindingShadowsTheParentOne) {
    DiContainer root;
    root.Bind<Shared>();
    root.Build();
    auto child = root.CreateChild();
    child->Bind<Shared>();
    child->Build();
    EXPECT_NE(child->Resolve<Shared>(), root.Resolve<Shared>());
}

TEST_F(DiContainerTest, DestroyingAParentBeforeItsChildIsReportedAndLeavesTheChildSafe) {
    auto root = std::make_unique<DiContainer>();
    root->Build();
    auto child = root->CreateChild();
    child->Bind<Session>();
    child->Build();
    // Capturing starts before the reset because the error is logged from the root's destructor,
    // which reports the mistake without throwing.
    LogCapture capture;
    root.reset();
    EXPECT_EQ(capture.Texts(LogLevel::Error),
              std::vector<std::string>{"[DiContainer] A container is destroyed before its child containers"});
    // The child is detached, so its lookups end in the child itself and do not follow a pointer to
    // the destroyed root.
    EXPECT_EQ(child->Parent(), nullptr);
    EXPECT_EQ(child->TryResolve<Shared>(), nullptr);
    child.reset();
    EXPECT_EQ(log, (std::vector<std::string>{"~Session 1"}));
}

// One wiring mistake. Run must end in a DiError whose text equals Message exactly, and the same
// text must be logged once.
struct ErrorCase {
    const char* Name;
    std::function<void(std::vector<std::unique_ptr<DiContainer>>&)> Run;  // throws; may keep containers alive
    std::string Message;
};

// Each case runs with a fresh capture and a fresh list of containers, so the errors of one cannot
// appear in another. SCOPED_TRACE adds the case name to a failure, since all cases share the same
// checks.
TEST_F(DiContainerTest, WiringErrorsLogAndThrowNamingTheType) {
    const ErrorCase cases[] = {
        {"missing field at build",
         [](auto&) {
             DiContainer c;
             c.Bind<NeedsUnbound>();
             c.Build();
         },
         "[DiContainer] No binding for DiTest::Unbound, needed by DiTest::NeedsUnbound"},
        {"missing field of a self-named type",
         [](auto&) {
             DiContainer c;
             c.Bind<NeedsNamed>();
             c.Build();
         },
         "[DiContainer] No binding for NamedService, needed by DiTest::NeedsNamed"},
        {"missing constructor parameter",
         [](auto&) {
             DiContainer c;
             c.BindWithConstructor<TakesUnbound, Unbound*>();
             c.Build();
         },
         "[DiContainer] No binding for DiTest::Unbound, needed by DiTest::TakesUnbound"},
        {"circular constructor parameters",
         [](auto&) {
             DiContainer c;
             c.BindWithConstructor<CycA, CycB*>();
             // Building starts with CycA, which asks for CycB, which asks for CycA again. The
             // message lists the path in that order and repeats the first type to show where it
             // closes.
             c.BindWithConstructor<CycB, CycA*>();
             c.Build();
         },
         "[DiContainer] Circular dependency: DiTest::CycA -> DiTest::CycB -> DiTest::CycA"},
        {"bound twice",
         [](auto&) {
             DiContainer c;
             c.Bind<Alpha>();
             // The second Bind throws by itself; no Build is needed to discover the duplicate.
             c.Bind<Alpha>();
         },
         "[DiContainer] DiTest::Alpha is bound twice in one container"},
        {"factory returns nothing",
         [](auto&) {
             DiContainer c;
             // An empty shared pointer counts as a failure, so a null product is not stored as if
             // it were a service.
             c.BindFactory<Alpha>([](DiContainer&) { return std::shared_ptr<Alpha>(); });
             c.Build();
         },
         "[DiContainer] The factory of DiTest::Alpha returned nothing"},
        {"resolve before build",
         [](auto&) {
             DiContainer c;
             c.Bind<Alpha>();
             c.Resolve<Alpha>();
         },
         "[DiContainer] Cannot resolve DiTest::Alpha: the container is not built"},
        {"resolve a missing type",
         [](auto&) {
             DiContainer c;
             c.Build();
             c.Resolve<Unbound>();
         },
         "[DiContainer] No binding for DiTest::Unbound"},
        {"bind after build",
         [](auto&) {
             DiContainer c;
             c.Build();
             c.Bind<Alpha>();
         },
         "[DiContainer] Cannot bind DiTest::Alpha: the container is already built"},
        {"child built before its parent",
         [](auto& keep) {
             // The parent is stored in keep and so outlives the child, which is destroyed while
             // the exception unwinds. Otherwise the error about the order of destruction could
             // join the one expected here.
             keep.push_back(std::make_unique<DiContainer>());
             auto child = keep.back()->CreateChild();
             child->Build();
         },
         "[DiContainer] A child container can only be built after its parent"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        LogCapture capture;
        std::vector<std::unique_ptr<DiContainer>> keep;
        try {
            c.Run(keep);
            ADD_FAILURE() << "no DiError thrown";
        } catch (const DiError& e) {
            EXPECT_EQ(std::string(e.what()), c.Message);
        }
        // Comparing the whole list also rules out extra messages, for instance from destructors
        // that run during unwinding.
        EXPECT_EQ(capture.Texts(LogLevel::Error), std::vector<std::string>{c.Message});
    }
}

// Alpha is created before the missing field of NeedsUnbound stops the build. It stays alive
// through the failed calls and is released once, when the container leaves its scope.
TEST_F(DiContainerTest, AFailedBuildReleasesWhatItMadeAndLeavesTheContainerUnusable) {
    LogCapture capture;
    {
        DiContainer container;
        container.Bind<Alpha>();
        container.Bind<NeedsUnbound>();
        EXPECT_THROW(container.Build(), DiError);
        EXPECT_THROW(container.Resolve<Alpha>(), DiError);
        // A failed build cannot be retried. This call throws as well, and the log still shows a
        // single Alpha, so nothing was created a second time.
        EXPECT_THROW(container.Build(), DiError);
        EXPECT_EQ(log, (std::vector<std::string>{"Alpha"}));
    }
    EXPECT_EQ(log, (std::vector<std::string>{"Alpha", "~Alpha"}));
}

}  // namespace

namespace DiTest {
// Gets its Shared from any scope and can do without a Session.
struct OptionalUser {
    Shared* _shared = nullptr;
    Session* _session = reinterpret_cast<Session*>(0x1);  // must be overwritten either way
    // Optional returns the injector like the plain call does, so the calls can be chained.
    void InjectFields(Injector& in) { in.Optional(_shared).Optional(_session); }
};
}  // namespace DiTest

// The first child binds nothing itself: Shared comes from the root, and Session, unbound in both,
// becomes null without an error. A sibling scope that does bind Session then fills the same
// object.
TEST_F(DiContainerTest, OptionalFieldsAreFilledFromAnyScopeAndLeftNullWhenUnbound) {
    DiContainer root;
    root.Bind<Shared>();
    root.Build();
    auto child = root.CreateChild();
    child->Build();
    auto user = child->Create<OptionalUser>();
    EXPECT_EQ(user->_shared, root.Resolve<Shared>());
    EXPECT_EQ(user->_session, nullptr);

    auto scene = root.CreateChild();
    scene->Bind<Session>();
    scene->Build();
    // Injecting again replaces the null left by the first scope, so an optional field reflects the
    // scope that injected last.
    scene->Inject(*user);
    EXPECT_EQ(user->_session, scene->Resolve<Session>());
}
