#include <functional>
#include <string>
#include <vector>

#include "Tests/Engine/Physics/PhysicsTestScene.h"

namespace PhysicsTests {
namespace {

std::vector<std::string>* g_log = nullptr;

// Writes "<object> hit <other collider's object>" for every trigger-enter it hears.
class ContactLog : public Behaviour {
    ENGINE_COMPONENT(ContactLog)
public:
    std::function<void(Collider&)> OnHit;
    std::function<void()> OnMove;

protected:
    void OnUpdate() override {
        if (OnMove) OnMove();
    }
    void OnLateUpdate() override {
        if (g_log) g_log->push_back(Name() + " late");
    }
    void OnTriggerEnter(Component* other) override {
        auto* collider = dynamic_cast<Collider*>(other);
        ASSERT_NE(collider, nullptr);
        if (g_log) g_log->push_back(Name() + " hit " + collider->Name());
        if (OnHit) OnHit(*collider);
    }
};

struct Triggers : PhysicsScene {
    std::vector<std::string> log;
    void SetUp() override {
        PhysicsScene::SetUp();
        g_log = &log;
    }
    void TearDown() override {
        g_log = nullptr;
        PhysicsScene::TearDown();
    }
    // A moving trigger sphere with a kinematic body, like a bullet.
    SphereCollider* Bullet(const std::string& name, const Vec3& at) {
        auto* c = Sphere(name, at, 0.25f);
        c->SetIsTrigger(true);
        c->Owner().AddComponent<KinematicBody>();
        c->Owner().AddComponent<ContactLog>();
        return c;
    }
    BoxCollider* Target(const std::string& name, const Vec3& at) {
        auto* c = Box(name, at);
        c->Owner().AddComponent<ContactLog>();
        return c;
    }
    // The hits logged by the next frame.
    std::vector<std::string> Frame() {
        log.clear();
        Step();
        std::vector<std::string> hits;
        for (auto& line : log)
            if (line.find(" hit ") != std::string::npos) hits.push_back(line);
        return hits;
    }
    using Lines = std::vector<std::string>;
};

TEST_F(Triggers, EnterIsRaisedOnceOnBothSidesPerOverlap) {
    auto* bullet = Bullet("Bullet", {0, 0, -3});
    Target("Zombie", {0, 0, 0});
    Transform& t = bullet->GetTransform();

    EXPECT_EQ(Frame(), Lines{});
    t.SetPosition({0, 0, -0.7f});  // sphere reaches z = -0.45: touching the box at -0.5
    EXPECT_EQ(Frame(), (Lines{"Bullet hit Zombie", "Zombie hit Bullet"}));
    t.SetPosition({0, 0, 0});
    EXPECT_EQ(Frame(), Lines{}) << "still inside: no second enter";
    EXPECT_EQ(Frame(), Lines{});
    EXPECT_EQ(world.ContactCount(), 1u);

    t.SetPosition({0, 0, 3});
    EXPECT_EQ(Frame(), Lines{});
    EXPECT_EQ(world.ContactCount(), 0u) << "separated: the pair is dropped";
    t.SetPosition({0, 0, 0.6f});
    EXPECT_EQ(Frame(), (Lines{"Bullet hit Zombie", "Zombie hit Bullet"})) << "entering again raises again";
}

TEST_F(Triggers, ContactsNeedABodyAndATriggerOnOneSide) {
    // Two static triggers overlapping: nothing moves, so nothing is raised.
    auto* a = Target("StaticA", {0, 0, 0});
    a->SetIsTrigger(true);
    Target("StaticB", {0.5f, 0, 0});
    // A body whose collider and target are both solid: no trigger involved.
    auto* solid = Bullet("Solid", {10, 0, 0});
    solid->SetIsTrigger(false);
    Target("Wall", {10, 0, 0.5f});
    // A solid body meeting a trigger target does raise it.
    auto* crate = Bullet("Crate", {20, 0, 0});
    crate->SetIsTrigger(false);
    Target("Zone", {20, 0, 0.5f})->SetIsTrigger(true);

    EXPECT_EQ(Frame(), (Lines{"Crate hit Zone", "Zone hit Crate"}));
}

TEST_F(Triggers, BodiesOnParentsAndTwoMovingSides) {
    // The body on a parent object, the trigger on its child: both objects hear of it.
    SceneObject* tank = Make("Tank", {0, 0, -5});
    tank->AddComponent<KinematicBody>();
    tank->AddComponent<ContactLog>();
    auto child = std::make_unique<SceneObject>("Shell");
    SceneObject* shell = tank->AddChild(std::move(child));
    auto* shellTrigger = shell->AddComponent<SphereCollider>();
    shellTrigger->SetIsTrigger(true);
    shell->AddComponent<ContactLog>();
    // A second collider on the same body never touches its sibling.
    tank->AddComponent<BoxCollider>()->SetIsTrigger(true);
    EXPECT_EQ(shellTrigger->AttachedBody(), tank->GetComponent<KinematicBody>());

    // Another moving trigger: the pair is raised once, not once per body.
    auto* drone = Bullet("Drone", {0, 0, 5});
    EXPECT_EQ(Frame(), Lines{});

    tank->GetTransform().SetPosition({0, 0, 0});
    drone->GetTransform().SetPosition({0, 0, 0.2f});
    Lines hits = Frame();
    // The tank's box and the shell's sphere each meet the drone.
    EXPECT_EQ(hits,
              (Lines{"Shell hit Drone", "Tank hit Drone", "Drone hit Shell", "Tank hit Drone", "Drone hit Tank"}));
}

TEST_F(Triggers, ItRunsAtThePhysicsStageAfterUpdateAndBeforeLateUpdate) {
    auto* bullet = Bullet("Bullet", {0, 0, -3});
    auto* zombie = Target("Zombie", {0, 0, 0});
    bullet->Owner().GetComponent<ContactLog>()->OnMove = [bullet] { bullet->GetTransform().Translate({0, 0, 1}); };
    zombie->Owner().GetComponent<ContactLog>()->SetEnabled(false);  // disabled behaviours hear nothing
    Step();  // starts the behaviours; the first update moves to z = -2
    log.clear();
    Step();  // z = -1: sphere reaches -0.75, still clear
    Step();  // z = 0: inside
    EXPECT_EQ(log, (Lines{"Bullet late", "Bullet hit Zombie", "Bullet late"}));
}

TEST_F(Triggers, DisabledOrDestroyedSidesEndTheirPairs) {
    auto* bullet = Bullet("Bullet", {0, 0, 0});
    auto* zombie = Target("Zombie", {0, 0, 0});
    EXPECT_EQ(Frame().size(), 2u);

    zombie->SetEnabled(false);
    EXPECT_EQ(world.ContactCount(), 0u);
    EXPECT_EQ(Frame(), Lines{}) << "a disabled collider takes part in nothing";
    zombie->SetEnabled(true);
    EXPECT_EQ(Frame(), (Lines{"Bullet hit Zombie", "Zombie hit Bullet"})) << "enabled again: a new overlap";

    bullet->Owner().SetActive(false);
    EXPECT_EQ(Frame(), Lines{});
    bullet->Owner().SetActive(true);
    EXPECT_EQ(Frame().size(), 2u);

    // The bullet destroys itself on impact, as bullets do: deferred, so the
    // other side still hears of the contact.
    auto* second = Bullet("Second", {0, 0.6f, 0});  // in the zombie, clear of the first bullet
    second->Owner().GetComponent<ContactLog>()->OnHit = [second](Collider&) { Destroy(&second->Owner()); };
    EXPECT_EQ(Frame(), (Lines{"Second hit Zombie", "Zombie hit Second"}));
    EXPECT_EQ(world.Colliders().size(), 2u);
    EXPECT_EQ(world.ContactCount(), 1u);
}

TEST_F(Triggers, AHandlerDestroyingTheOtherSideAtOnceStopsThatPair) {
    auto* bullet = Bullet("Bullet", {0, 0, 0});
    auto* zombie = Target("Zombie", {0, 0, 0});
    Target("Crowd", {0, 0, 0.2f});
    Ref<SceneObject> zombieObject(&zombie->Owner());
    bullet->Owner().GetComponent<ContactLog>()->OnHit = [](Collider& other) {
        if (other.Name() == "Zombie") DestroyImmediate(&other.Owner());
    };
    EXPECT_EQ(Frame(), (Lines{"Bullet hit Zombie", "Bullet hit Crowd", "Crowd hit Bullet"}));
    EXPECT_FALSE(zombieObject);
    EXPECT_EQ(world.ContactCount(), 1u);
}

}  // namespace
}  // namespace PhysicsTests
