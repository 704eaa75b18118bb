/*
 * Builds a small playable world in code and drives the zombie systems through it one frame at a
 * time. A test fills in the input values, makes the building and templates, calls Start once and
 * then alternates Frame with reads or blows of its own. Start copies the level, turret and saved
 * values, while the session and events are shared with the systems by pointer, so tests read and
 * change those directly. Phase requests travel through the event, where the fixture's own listener
 * answers first. Helpers that place survivors or zombies need the container and so come after
 * Start.
 */
#pragma once
// The zombie systems in their update-group order over a building and zombie
// templates made in code, in a live scene with physics and navigation worlds.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Code/Configs/LevelsConfig.h"
#include "Code/Configs/TurretUpgradesConfig.h"
#include "Code/Data/GameEvents.h"
#include "Code/Data/SavedData.h"
#include "Code/Data/SavingExtension.h"
#include "Code/Data/SessionData.h"
#include "Code/ECS/Components/BuildingComponent.h"
#include "Code/ECS/Components/ZombieComponent.h"
#include "Code/ECS/Providers/BuildingComponentProvider.h"
#include "Code/ECS/Providers/ZombieComponentProvider.h"
#include "Code/ECS/Systems/WaveEndWatcherSystem.h"
#include "Code/ECS/Systems/Zombie/ZombieIncomeSystem.h"
#include "Code/ECS/Systems/Zombie/ZombieSpawnSystem.h"
#include "Code/ECS/Systems/Zombie/ZombiesAttackSystem.h"
#include "Code/ECS/Systems/Zombie/ZombiesMovementSystem.h"
#include "Code/Other/RewardService.h"
#include "Code/Other/VibrationManager.h"
#include "Code/Views/SurvivorsHealth.h"
#include "Code/Views/UI/BattleContentHeaderUI.h"
#include "Code/Views/UI/GameContainerUI.h"
#include "Code/Views/UI/HeaderUI.h"
#include "Code/Views/UI/GameUI.h"
#include "Code/Views/ZombieBehaviour.h"
#include "Engine/Content/AssetDatabase.h"
#include "Engine/Content/ComponentRegistry.h"
#include "Engine/Content/TemplateLibrary.h"
#include "Engine/Convert/ConvertToEntity.h"
#include "Engine/Convert/EntityConverter.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Random.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Core/Time.h"
#include "Engine/Di/DiContainer.h"
#include "Engine/Ecs/Systems.h"
#include "Engine/Ecs/World.h"
#include "Engine/Media/Animator.h"
#include "Engine/Media/ParticleEffect.h"
#include "Engine/Navigation/NavMeshAgent.h"
#include "Engine/Navigation/NavMeshSurface.h"
#include "Engine/Navigation/NavigationWorld.h"
#include "Engine/Physics/BoxCollider.h"
#include "Engine/Physics/KinematicBody.h"
#include "Engine/Physics/PhysicsWorld.h"
#include "Engine/Platform/PlatformServices.h"
#include "Engine/Platform/PreferenceStore.h"
#include "Engine/Platform/RecordingAnalytics.h"
#include "Engine/Tween/TweenManager.h"
#include "Engine/UI/Slider.h"
#include "Engine/UI/Text.h"

namespace ZombieTests {

using Engine::SceneObject;
using Engine::Vec3;

constexpr int BuildingLayer = 2;  // "Building" in the layer table
// Layers are given as a number and masks as a bit: layer 2 becomes 1 << 2 = 4. SetLayer takes the
// first and the building component the second.
constexpr int BuildingMask = 1 << BuildingLayer;

// The authored part of a zombie template.
struct ZombieValues {
    float MoveSpeed = 3.0f;
    float ClimbSpeed = 2.0f;
    float TurnSpeed = 720.0f;
    float AttackRange = 0.8f;
    int AttackDamage = 1;
    float AttackRate = 1.0f;
    // With false a zombie stays alive after a strike, so in tests with the defaults it dies only
    // from damage.
    bool DieAfterAttack = false;
    int Health = 10;
};

class ZombieFixture : public ::testing::Test {
public:
    // Members are destroyed in reverse order: the system groups go first, then the container, then
    // the data it points to, and the runtime last. Keep that order when adding one.
    Engine::Runtime runtime;
    Engine::PhysicsWorld physics;
    Engine::NavigationWorld navigation;
    Engine::TweenManager tweens;
    Engine::Scene* scene = nullptr;
    std::unique_ptr<Engine::Ecs::World> world = std::make_unique<Engine::Ecs::World>();
    Engine::LogCapture log;
    Engine::RecordingAnalytics analytics;
    Engine::AssetDatabase assets;
    Engine::ComponentRegistry registry;
    // The library is built from the two members above, so they must stay declared before it.
    Engine::TemplateLibrary library{assets, registry};
    Engine::PreferenceStore store;

    // What Start hands the systems; tests change these first.
    LevelsConfig::Values Levels{};
    TurretUpgradesConfig::Values Turrets{};
    SavedData Saved;
    SessionData Session;
    GameEvents Events;
    // With false, gameUI and battle stay null and no GameUI is bound, so such a test must not read
    // the header.
    bool WithUi = true;

    std::unique_ptr<LevelsConfig> levels;
    std::shared_ptr<SavedData> saved;
    std::unique_ptr<SavingExtension> saving;
    std::unique_ptr<Engine::DiContainer> container;
    std::unique_ptr<Engine::Ecs::Systems> initGroup;
    std::unique_ptr<Engine::Ecs::Systems> group;
    // Plain pointers into the groups, which own the systems. They are null until Start.
    ZombieSpawnSystem* spawn = nullptr;
    ZombiesMovementSystem* movement = nullptr;
    ZombiesAttackSystem* attack = nullptr;
    ZombieIncomeSystem* income = nullptr;
    WaveEndWatcherSystem* watcher = nullptr;
    GameUI* gameUI = nullptr;
    GameContainerUI* battle = nullptr;
    SceneObject* building = nullptr;
    SurvivorsHealth* survivors = nullptr;

    void SetUp() override {
        scene = &runtime.CreateScene("Game", 1);
        scene->SetLive(true);
        runtime.SetActiveScene(scene);
        physics.Attach(runtime);
        navigation.Attach(runtime);
        tweens.Attach(runtime);
        Engine::PlatformServices::SetAnalytics(&analytics);
        // A fixed seed makes random choices repeat from run to run.
        Engine::Random::Seed(7);
        Session.Phase = GamePhase::Build;
    }

    void TearDown() override {
        // The systems are shut down while the world, the events and the services still exist. The
        // groups are null if a test never called Start.
        if (group) group->Destroy();
        if (initGroup) initGroup->Destroy();
        // The listener captures this fixture, so it is taken off the event before the fixture
        // goes.
        Events.PhaseRequested.Remove(_bridge);
        Engine::PlatformServices::SetAnalytics(nullptr);
        // Detached in the reverse of the order in which SetUp attached them.
        tweens.Detach();
        navigation.Detach();
        physics.Detach();
    }

    // ---- Content ----

    // A box building standing on the ground at the origin: one block collider of
    // `half` extents on the building layer, with a navigable roof at its top.
    SceneObject* Building(Vec3 half = {2.0f, 3.0f, 2.0f}, bool withBlock = true, int mask = BuildingMask,
                          float spawnRadius = 8.0f) {
        building = scene->CreateObject("Building");
        building->AddComponent<Engine::ConvertToEntity>();
        BuildingComponent::Values v;
        v.Transform = &building->GetTransform();
        // The block rests on the ground, so its top is at twice the half height: 3 gives a roof at
        // 6.
        v.GridYOffset = 2.0f * half.y;
        v.GroundY = 0.0f;
        v.HalfSize = half;
        v.SpawnRadius = spawnRadius;
        v.StepLength = 0.6f;
        v.BuildingMask = mask;
        // Without the block there is neither a collider nor a navigable surface, only the
        // building's entity and its numbers.
        if (withBlock) {
            SceneObject* block = building->AddChild(std::make_unique<SceneObject>("Block"));
            block->SetLayer(BuildingLayer);
            // A box is centred on its object, so it is lifted by half its height: with 3 it spans
            // 0 to 6.
            block->GetTransform().SetLocalPosition({0.0f, half.y, 0.0f});
            auto* box = block->AddComponent<Engine::BoxCollider>();
            // The collider takes the full size, so half extents of (2, 3, 2) become 4 x 6 x 4.
            box->SetSize(2.0f * half);
            v.Blocks.push_back(box);
            auto* surface = building->AddComponent<Engine::NavMeshSurface>();
            surface->SetGeometrySource(Engine::NavMeshGeometrySource::PhysicsColliders);
            surface->SetAgentRadius(0.2f);
            // The bake reads the physics colliders, so the block has to be in place and sized
            // before it.
            surface->Bake();
        }
        // The provider must hold its value before the conversion on the next line turns it into
        // the entity's component.
        building->AddComponent<BuildingComponentProvider>()->Value = BuildingComponent(v);
        Engine::EntityConverter::ConvertObject(*building, *world);
        return building;
    }

    // The survivors on the roof centre, with their health behaviour injected as level set-up does.
    SurvivorsHealth* Survivors(int maxHealth) {
        // Needs the container, so call it after Start. Instantiating through the container is what
        // injects the health behaviour.
        SceneObject* object =
            container->InstantiateInjected(SurvivorsTemplate(maxHealth), RoofCentre(), Engine::Math::Identity());
        survivors = object->GetComponent<SurvivorsHealth>();
        return survivors;
    }
    // The 6 is the roof height of the default building, 2 * 3. It doesn't follow another half
    // height passed to Building.
    Vec3 RoofCentre() const { return {0.0f, building ? building->GetTransform().Position().y + 6.0f : 6.0f, 0.0f}; }

    // A zombie template named `name`, registered for spawning by that name.
    const SceneObject* ZombieTemplate(const std::string& name, const ZombieValues& v = {}) {
        auto root = std::make_unique<SceneObject>(name);
        root->AddComponent<Engine::ConvertToEntity>();
        auto* behaviour = root->AddComponent<ZombieBehaviour>();
        auto* animator = root->AddComponent<Engine::Animator>();
        animator->SetStates({"Idle", "Run", "Climb", "Attack"});
        behaviour->SetAnimator(animator);
        ZombieComponent::Values values;
        // This refers to the template's own behaviour. ComponentOf relies on a converted copy
        // referring to the copy's behaviour instead.
        values.ZombieBehaviour = behaviour;
        values.MoveSpeed = v.MoveSpeed;
        values.ClimbSpeed = v.ClimbSpeed;
        values.TurnSpeed = v.TurnSpeed;
        values.AttackRange = v.AttackRange;
        // Movement and range go in through the constructor, while the attack fields below are set
        // on the finished component.
        ZombieComponent component(values);
        component.AttackDamage = v.AttackDamage;
        component.AttackRate = v.AttackRate;
        component.DieAfterAttack = v.DieAfterAttack;
        root->AddComponent<ZombieComponentProvider>()->Value = component;
        SceneObject* hit = root->AddChild(std::make_unique<SceneObject>("Hit"));
        behaviour->SetHitVfx(hit->AddComponent<Engine::ParticleEffect>());
        behaviour->SetMaxHealth(v.Health);
        // The library takes over the object and the returned pointer stays its property. The name
        // is what a wave entry gives as ZombiePrefab.
        return library.Register(name, std::move(root));
    }

    // A zombie placed by hand (not spawned) and converted, in `state`, aimed at `target`.
    ZombieBehaviour* PlaceZombie(const SceneObject& tmpl, Vec3 position, ZombieState state,
                                 Engine::Transform* target) {
        // Conversion comes first, so that an entity exists for ComponentOf to find below. The
        // container is needed next, so this too comes after Start.
        SceneObject* object = Engine::EntityConverter::InstantiateAndConvert(tmpl, *world, At(position));
        container->Inject(*object);
        auto* behaviour = object->GetComponent<ZombieBehaviour>();
        // A reference into the world's pool, so the two assignments change the live entity and not
        // a copy.
        ZombieComponent& z = ComponentOf(behaviour);
        z.State = state;
        z.CurrentTarget = target;
        return behaviour;
    }

    // ---- Running ----

    void Start() {
        levels = std::make_unique<LevelsConfig>(Levels);
        saved = std::make_shared<SavedData>(Saved);
        container = std::make_unique<Engine::DiContainer>();
        // Session and Events are bound as they are, without a copy, so a test sees the systems'
        // changes in its own members.
        container->BindInstance<SessionData>(&Session);
        container->BindInstance<GameEvents>(&Events);
        container->BindInstance<LevelsConfig>(levels.get());
        container->BindInstance(saved);
        container->BindInstance<Engine::TemplateLibrary>(&library);
        container->Bind<SavingExtension>();
        container->Bind<VibrationManager>();
        // RewardService is registered before the turret config it takes. That works because both
        // are bound by the time Build is called.
        container->BindWithConstructor<RewardService, LevelsConfig*, TurretUpgradesConfig*, SavedData*,
                                       SavingExtension*, GameEvents*>();
        container->BindInstance(std::make_shared<TurretUpgradesConfig>(Turrets));
        if (WithUi) {
            BuildUi();
            container->BindInstance<GameUI>(gameUI);
        }
        // Set before Build, so a service that the container creates finds the store in place.
        Engine::PlatformServices::SetPreferences(&store);
        container->Build();
        // Stands where the phase bridge is: the first to hear a request, recording it.
        _bridge = Events.PhaseRequested.Add([this](GamePhase phase) { Session.Phase = phase; });
        // The income system sits in a group of its own that is only initialised: Frame runs the
        // other group, so this one gets no Run.
        initGroup = std::make_unique<Engine::Ecs::Systems>(*world);
        auto madeIncome = container->Create<ZombieIncomeSystem>();
        income = madeIncome.get();
        initGroup->Add(std::move(madeIncome));
        initGroup->Init();
        group = std::make_unique<Engine::Ecs::Systems>(*world);
        // The order is the run order. The watcher comes last and so judges a wave after spawning,
        // movement and attacks of the same frame.
        spawn = Add(container->Create<ZombieSpawnSystem>());
        movement = Add(container->Create<ZombiesMovementSystem>());
        attack = Add(container->Create<ZombiesAttackSystem>());
        watcher = Add(container->Create<WaveEndWatcherSystem>());
        group->Init();
        runtime.Step(1.0f / 60.0f);  // every run then sees a frame time of 1/60 s
    }

    // One update-group run, then the rest of the engine's frame (navigation,
    // end-of-frame destruction).
    void Frame() {
        // The systems run before the engine step, so objects they destroy are still there for the
        // rest of the run and go at the end of the frame.
        group->Run();
        runtime.Step(1.0f / 60.0f);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }

    // The listeners are called before this returns, so the session holds the requested phase at
    // once, without a frame in between.
    void RequestPhase(GamePhase phase) { Events.PhaseRequested.Invoke(phase); }

    // ---- Reading ----

    std::vector<int> ZombieEntities() {
        // The entities are collected first, so a caller can change the world while it goes through
        // the result.
        std::vector<int> out;
        for (int e : world->Filter<ZombieComponent>().End()) out.push_back(e);
        return out;
    }
    ZombieComponent& ComponentOf(const ZombieBehaviour* behaviour) {
        for (int e : ZombieEntities()) {
            ZombieComponent& z = world->GetPool<ZombieComponent>().Get(e);
            if (z.ZombieBehaviour().Get() == behaviour) return z;
        }
        // Reached when the zombie was not converted or its entity is already gone; a test then
        // stops here instead of working on the wrong component.
        throw std::runtime_error("no entity for the zombie");
    }
    std::vector<ZombieBehaviour*> LiveZombies() {
        std::vector<ZombieBehaviour*> out;
        // A destroyed object can still be found until the end of the frame, so those already
        // marked are left out. The result is a snapshot, and a caller may kill while looping over
        // it.
        for (ZombieBehaviour* z : runtime.FindObjectsOfType<ZombieBehaviour>())
            if (!z->Owner().IsDestroyed()) out.push_back(z);
        return out;
    }

private:
    static Engine::InstantiateOptions At(const Vec3& position) {
        Engine::InstantiateOptions options;
        options.Position = position;
        return options;
    }

    template <class T>
    T* Add(std::unique_ptr<T> system) {
        // The pointer is taken before the move, which leaves the unique_ptr empty. It stays valid
        // as long as the group does.
        T* raw = system.get();
        group->Add(std::move(system));
        return raw;
    }

    const SceneObject& SurvivorsTemplate(int maxHealth) {
        auto root = std::make_unique<SceneObject>("Survivors");
        auto* health = root->AddComponent<SurvivorsHealth>();
        health->SetMaxHealth(maxHealth);
        // The counter gives each template its own name, Survivors0, then Survivors1, so a second
        // call in one test doesn't register the same name twice.
        return *library.Register("Survivors" + std::to_string(_survivorTemplates++), std::move(root));
    }

    void BuildUi() {
        // Only the battle header is filled in. A test that needs another window, such as the one
        // for victory, attaches it after Start.
        gameUI = scene->CreateObject("GameUI")->AddComponent<GameUI>();
        SceneObject* display = scene->CreateObject("Battle");
        battle = display->AddComponent<GameContainerUI>();
        battle->SurvivorsHealth = display->AddChild(std::make_unique<SceneObject>("Health"))->AddComponent<Engine::Text>();
        battle->ZombiesCount = display->AddChild(std::make_unique<SceneObject>("Count"))->AddComponent<Engine::Text>();
        battle->WavesProgressText =
            display->AddChild(std::make_unique<SceneObject>("Waves"))->AddComponent<Engine::Text>();
        battle->WavesProgressSlider =
            display->AddChild(std::make_unique<SceneObject>("Slider"))->AddComponent<Engine::Slider>();
        gameUI->GameContainerUI = battle;
    }

    int _survivorTemplates = 0;
    // Kept so that TearDown can remove exactly this listener.
    Engine::EventHandle _bridge;
};

}  // namespace ZombieTests
