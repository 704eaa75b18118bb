/*
 * Builds a scene, an ECS world and their turrets, zombies and bullets in code, so that tests can
 * step them through the engine. Start copies the pulse into an entity, binds the session and saved
 * data, creates the systems and puts a GroupRunner into the scene; after that Frame steps the
 * runtime, and the runner's update runs the systems. Recording components keep what was asked of
 * them for the test to read. Pulse and Upgrades are read once, in Start, so they must be set
 * before it, while Session can be changed between frames.
 */
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Code/Configs/TurretUpgradesConfig.h"
#include "Code/Data/SavedData.h"
#include "Code/Data/SessionData.h"
#include "Code/ECS/Components/Puzzle/EnergyAvailableComponent.h"
#include "Code/ECS/Components/Puzzle/EnergyConsumerComponent.h"
#include "Code/ECS/Components/Puzzle/EnergyWaveRuntime.h"
#include "Code/ECS/Components/Puzzle/PlaceableObjectComponent.h"
#include "Code/ECS/Components/TurretComponent.h"
#include "Code/ECS/Components/ZombieComponent.h"
#include "Code/ECS/Systems/TurretCombatSystem.h"
#include "Code/ECS/Systems/TurretHudSystem.h"
#include "Code/Interfaces/Combat/IAttackable.h"
#include "Code/Views/Turrets/BulletBehaviour.h"
#include "Code/Views/Turrets/SingleShotShooter.h"
#include "Code/Views/Turrets/SpreadShotShooter.h"
#include "Code/Views/Turrets/TurretHudUI.h"
#include "Code/Views/ZombieBehaviour.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Core/Time.h"
#include "Engine/Di/DiContainer.h"
#include "Engine/Ecs/Systems.h"
#include "Engine/Ecs/World.h"
#include "Engine/Physics/KinematicBody.h"
#include "Engine/Physics/PhysicsWorld.h"
#include "Engine/Physics/SphereCollider.h"

namespace TurretTests {

using Engine::SceneObject;
using Engine::Vec3;

// Something a bullet or a turret can aim at, keeping every hit it took.
class TestAttackable : public Engine::Behaviour, public IAttackable {
    ENGINE_COMPONENT(TestAttackable)
public:
    Engine::Transform& transform() override { return GetTransform(); }
    bool IsAlive() const override { return Alive; }
    // Hits add up and only the latest direction is kept. Damage never clears Alive, so a test that
    // wants a dead target sets it itself.
    void ApplyDamage(int amount, Vec3 direction) override {
        Hits.push_back(amount);
        LastDirection = direction;
    }
    bool Alive = true;
    std::vector<int> Hits;
    Vec3 LastDirection{0.0f};
};

// A shooter that only records what the combat system asks of it.
class RecordingShooter : public TurretShooterBase {
    ENGINE_COMPONENT(RecordingShooter)
public:
    // The attempt is recorded before its outcome is decided, so failed shots are counted too.
    // NotifyShotFired is called only when a bullet would have left, in step with the returned
    // value.
    bool TryShoot(Engine::Transform* target, float damage) override {
        Shots.push_back({static_cast<float>(Engine::Time::TimeSinceStart()), damage, target});
        if (Leaves) NotifyShotFired();
        return Leaves;
    }
    // Sets fields of the base class. Arguments left out go back to the defaults here and do not
    // keep their earlier values.
    void Set(float fireRate, float turnSpeed = 180.0f, float range = 12.0f) {
        _fireRate = fireRate;
        _turnSpeed = turnSpeed;
        _range = range;
    }
    // MakeTurret does not call this. Without a root it is the shooter's own object that turns,
    // which is why tests read the yaw from there.
    void SetRoot(Engine::Transform* root) { _root = root; }
    void SetHud(TurretHudUI* hud) { _hud = hud; }

    struct Shot {
        // Narrowed from the engine's double clock, so after days of play it is too coarse for
        // comparing short intervals.
        float Time;
        float Damage;
        // Meant for comparison only: it dangles once the target's object is destroyed.
        Engine::Transform* Target;
    };
    std::vector<Shot> Shots;
    bool Leaves = true;  // whether a shot leaves a bullet
};

// The real shooters with their authored references set from code.
template <class Base>
class Wired : public Base {
public:
    // Sets all four references at once, so an argument left out clears the earlier one. The this->
    // is required because the fields belong to a base that depends on the template parameter.
    void Wire(BulletBehaviour* prefab, Engine::ParticleEffect* vfx = nullptr, TurretHudUI* hud = nullptr,
              Engine::Transform* root = nullptr) {
        this->_bulletPrefab = prefab;
        this->_shotVFX = vfx;
        this->_hud = hud;
        this->_root = root;
    }
    void WireFeedback(Engine::FeedbackPlayer* feedback) { this->_shootFeedback = feedback; }
};
class WiredSingle : public Wired<SingleShotShooter> {
    ENGINE_COMPONENT(WiredSingle)
};
class WiredSpread : public Wired<SpreadShotShooter> {
    ENGINE_COMPONENT(WiredSpread)
};

// What a turret entity carries besides its shooter.
struct TurretSetup {
    // Tests name these fields in braces, which C++20 accepts only in declaration order, so moving
    // a field breaks those calls.
    float FireRate = 1.5f;
    float TurnSpeed = 180.0f;
    float Range = 12.0f;
    std::optional<float> NeedPerSec{};  // none: no consumer component
    float NeedPerShot = 0.0f;
    std::optional<float> Factor = 1.0f;  // none: no available component
    PlaceableObjectType Type = PlaceableObjectType::Turret1;
    Vec3 Position{0.0f};
};

// Handles only. The scene holds the object and the world holds the entity, so removing one leaves
// the other in place and a test has to remove both.
struct Turret {
    int Entity = -1;
    SceneObject* Object = nullptr;
    RecordingShooter* Shooter = nullptr;
};

// Runs the update group inside the frame's update stage, as the game's start-up does.
class GroupRunner : public Engine::Behaviour {
    ENGINE_COMPONENT(GroupRunner)
public:
    // Not owned. Start assigns it just after the component is added, so an update without a group
    // has to do nothing.
    Engine::Ecs::Systems* Group = nullptr;

protected:
    void OnUpdate() override {
        if (Group) Group->Run();
    }
};

// Turret fire and the display over turrets and zombies made in code in a live
// scene, stepped through real engine frames.
class TurretFixture : public ::testing::Test {
public:
    // Members are destroyed in reverse order: first the systems, then the container, then the data
    // and the world these refer to, and the runtime last. Keep that order when adding members.
    Engine::Runtime runtime;
    Engine::Scene* scene = nullptr;
    // Made apart from the runtime and never set live here, which keeps templates out of the scene
    // that Frame steps.
    Engine::Scene templates{"Templates", -1};
    Engine::PhysicsWorld physics;
    std::unique_ptr<Engine::Ecs::World> world = std::make_unique<Engine::Ecs::World>();
    SessionData Session;
    SavedData Saved;
    std::optional<TurretUpgradesConfig> Upgrades{};
    // The pulse runtime the router would have made; none: no runtime entity.
    std::optional<EnergyWaveRuntime> Pulse = EnergyWaveRuntime{};
    // Seconds per step. Tests that need exact fractions change it to 1/8, which a float holds
    // without rounding.
    float Delta = 1.0f / 60.0f;

    std::unique_ptr<Engine::DiContainer> container;
    std::unique_ptr<Engine::Ecs::Systems> group;
    TurretCombatSystem* combat = nullptr;
    int rtEntity = -1;

    void SetUp() override {
        // The clock is global state, so without the reset the time of an earlier test in the same
        // process would carry over.
        Engine::Time::Reset();
        scene = &runtime.CreateScene("Game", 1);
        scene->SetLive(true);
        runtime.SetActiveScene(scene);
        physics.Attach(runtime);
        Session.Phase = GamePhase::Combat;
    }

    void TearDown() override {
        // Tests that never call Start have no group. This runs while the world and the runtime
        // still exist, which both calls need.
        if (group) group->Destroy();
        physics.Detach();
    }

    // The two systems in their group order; the runtime entity exists first, as
    // the router makes it in its own init.
    void Start(bool withHud = true) {
        // The value is copied, so changing Pulse later has no effect on the systems.
        if (Pulse) {
            rtEntity = world->NewEntity();
            world->GetPool<EnergyWaveRuntime>().Add(rtEntity) = *Pulse;
        }
        container = std::make_unique<Engine::DiContainer>();
        // Bound by address: a test can set Session.Phase between frames and the systems see the
        // new phase on their next run.
        container->BindInstance<SessionData>(&Session);
        container->BindInstance<SavedData>(&Saved);
        if (Upgrades) container->BindInstance<TurretUpgradesConfig>(&*Upgrades);
        container->Build();
        group = std::make_unique<Engine::Ecs::Systems>(*world);
        // The raw pointer is taken before the move. The group owns the system from then on, and
        // combat is valid for as long as the group lives.
        auto made = container->Create<TurretCombatSystem>();
        combat = made.get();
        group->Add(std::move(made));
        // Added after the combat system, so a shot made in a frame is already known when the
        // display is updated in that frame.
        if (withHud) group->Add(container->Create<TurretHudSystem>());
        group->Init();
        // The runner comes after Init, so no frame can run the group before its systems are
        // initialised.
        scene->CreateObject("EcsRunner")->AddComponent<GroupRunner>()->Group = group.get();
    }

    // Gives the live copy that the systems read. Valid only after a Start with Pulse set;
    // otherwise rtEntity is still -1.
    EnergyWaveRuntime& PulseRuntime() { return world->GetPool<EnergyWaveRuntime>().Get(rtEntity); }

    Turret MakeTurret(const TurretSetup& setup = {}) {
        Turret t;
        t.Object = scene->CreateObject("Turret");
        t.Object->GetTransform().SetPosition(setup.Position);
        t.Shooter = t.Object->AddComponent<RecordingShooter>();
        t.Shooter->Set(setup.FireRate, setup.TurnSpeed, setup.Range);
        t.Entity = AddTurretEntity(t.Shooter, setup);
        return t;
    }

    // Takes the shooter's base class, so the wired real shooters can be given an entity in the
    // same way as the recording one.
    int AddTurretEntity(TurretShooterBase* shooter, const TurretSetup& setup) {
        const int e = world->NewEntity();
        world->GetPool<TurretComponent>().Add(e).Shooter = shooter;
        auto& placeable = world->GetPool<PlaceableObjectComponent>().Add(e);
        placeable.ObjectType = setup.Type;
        placeable.Entity = e;
        if (setup.NeedPerSec) {
            auto& consumer = world->GetPool<EnergyConsumerComponent>().Add(e);
            consumer.NeedPerSec = *setup.NeedPerSec;
            consumer.NeedPerShot = setup.NeedPerShot;
        }
        // Added only next to a consumer. Factor is 1 by default, so without this test a turret
        // without a need would still get the component.
        if (setup.Factor && setup.NeedPerSec) world->GetPool<EnergyAvailableComponent>().Add(e).Factor = *setup.Factor;
        return e;
    }

    struct Zombie {
        int Entity = -1;
        SceneObject* Object = nullptr;
        ZombieBehaviour* Behaviour = nullptr;
    };

    // A zombie entity whose behaviour stands at `at`, with its full health.
    Zombie MakeZombie(const Vec3& at, ZombieState state = ZombieState::Chase) {
        Zombie z;
        z.Object = scene->CreateObject("Zombie");
        z.Object->GetTransform().SetPosition(at);
        z.Behaviour = z.Object->AddComponent<ZombieBehaviour>();
        z.Entity = world->NewEntity();
        auto& zombie = world->GetPool<ZombieComponent>().Add(z.Entity);
        // The assignment replaces the whole component, so State has to be set after it or it would
        // be overwritten.
        zombie = ZombieComponent(ZombieComponent::Values{.ZombieBehaviour = z.Behaviour});
        zombie.State = state;
        return z;
    }

    void SetState(const Zombie& z, ZombieState s) { world->GetPool<ZombieComponent>().Get(z.Entity).State = s; }

    // Moves the clock on by n x Delta: 60 frames at the default step are one second.
    void Frame(int n = 1) {
        for (int i = 0; i < n; ++i) runtime.Step(Delta);
    }

    // ---- Bullets ----

    // A bullet template as the content authors it: a small trigger sphere on a kinematic body.
    BulletBehaviour* BulletTemplate(float speed = 20.0f, float lifetime = 3.0f) {
        // Lives in the templates scene, so LiveBullets, which walks the game scene, never counts
        // the template itself.
        SceneObject* b = templates.CreateObject("Bullet");
        auto* body = b->AddComponent<Engine::KinematicBody>();
        body->SetIsKinematic(false);
        body->SetUseGravity(true);
        auto* collider = b->AddComponent<Engine::SphereCollider>();
        collider->SetRadius(0.1f);
        collider->SetIsTrigger(true);
        auto* bullet = b->AddComponent<BulletBehaviour>();
        bullet->SetFlight(speed, lifetime);
        return bullet;
    }

    // Looks at root objects only, so a bullet parented to something else is not found. Objects
    // already destroyed but still listed are skipped.
    std::vector<BulletBehaviour*> LiveBullets() const {
        std::vector<BulletBehaviour*> out;
        for (auto& r : scene->Roots())
            if (!r->IsDestroyed())
                if (auto* b = r->GetComponent<BulletBehaviour>()) out.push_back(b);
        return out;
    }
};

}  // namespace TurretTests
