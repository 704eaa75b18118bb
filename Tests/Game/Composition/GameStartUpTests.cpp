/*
 * Boots the whole game under a test host and checks how its scopes, systems and scenes fit
 * together: the run order of the systems, what a scene change tears down, what survives a reload,
 * and how a phase request passes through its listeners. The fixture registers the game, boots the
 * first game scene and steps one frame, so tests step once more before they use the ECS start-up.
 * Application-wide services come from the project container, per-scene ones from the active
 * scene's context. The last test uses no fixture and runs two hosts over one data folder.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>
#include <sstream>

#include "Code/Data/GameEvents.h"
#include "Code/Data/SavedData.h"
#include "Code/Data/SavingExtension.h"
#include "Code/Data/SessionData.h"
#include "Code/Composition/GameSetup.h"
#include "Code/Views/UI/GameUI.h"
#include "Code/Views/UI/ResultsWindow.h"
#include "Code/ECS/Components/Puzzle/ConductiveTagComponent.h"
#include "Code/ECS/EcsStartUps/EcsGameStartUp.h"
#include "Code/ECS/Providers/ConductiveTagComponentProvider.h"
#include "Code/ECS/Systems/BuildingPhaseSystem.h"
#include "Code/ECS/Systems/Energy/EnergyNetworkSystem.h"
#include "Code/ECS/Systems/Energy/EnergyTickSystem.h"
#include "Code/ECS/Systems/Energy/NetworkBuildSystem.h"
#include "Code/ECS/Systems/ObjectMoveSystem.h"
#include "Code/ECS/Systems/ObjectPlacementSystem.h"
#include "Code/ECS/Systems/ObjectSellSystem.h"
#include "Code/ECS/Systems/LevelInitSystem.h"
#include "Code/ECS/Systems/PhaseControllerSystem.h"
#include "Code/ECS/Systems/StartCombatBridgeSystem.h"
#include "Code/ECS/Systems/TurretCombatSystem.h"
#include "Code/ECS/Systems/TurretHudSystem.h"
#include "Code/ECS/Systems/WaveEndWatcherSystem.h"
#include "Code/ECS/Systems/Zombie/ZombieIncomeSystem.h"
#include "Code/ECS/Systems/Zombie/ZombieSpawnSystem.h"
#include "Code/ECS/Systems/Zombie/ZombiesAttackSystem.h"
#include "Code/ECS/Systems/Zombie/ZombiesMovementSystem.h"
#include "Code/Other/RewardService.h"
#include "Code/Other/SoundControl.h"
#include "Code/Other/VibrationManager.h"
#include "Engine/Content/SceneManager.h"
#include "Engine/Convert/ConvertToEntity.h"
#include "Engine/Di/DiContainer.h"
#include "Engine/Di/IInjectable.h"
#include "Engine/Di/Injector.h"
#include "Engine/Di/ProjectContext.h"
#include "Engine/Di/SceneContext.h"
#include "Engine/Platform/PreferenceStore.h"
#include "Engine/TestKit/TestHost.h"

namespace {

struct GameScene : ::testing::Test {
    // The build list starts with the loading scenes; the first location's game scene follows them.
    static constexpr int FirstGameScene = 2;
    Engine::TestHost test;
    // A failed assertion here ends SetUp at once, and GoogleTest then skips the test body, so the
    // tests can count on a booted scene.
    void SetUp() override {
        GameSetup::Register(test.Host());
        ASSERT_TRUE(test.Boot(FirstGameScene));
        test.Step();  // the scene goes live at the end of this frame; its start-up starts in the next
    }
    Engine::DiContainer& App() { return test.Host().Project().Container(); }
    // Looks the container up from the active scene on each call, so after a scene change the same
    // call gives the new scene's container. The active scene must have a context, as the result of
    // Find is used directly.
    Engine::DiContainer& SceneScope() {
        auto* context = Engine::SceneContext::Find(*test.GetRuntime().ActiveScene());
        return *context->Container();
    }
    // Searches again on each call and so follows a reload, while a pointer kept across one belongs
    // to the old scene.
    EcsGameStartUp* StartUp() { return test.GetRuntime().FindObjectOfType<EcsGameStartUp>(); }
};

TEST_F(GameScene, StartsTheApplicationScopeAndTheFirstGameScene) {
    test.Step();
    ASSERT_NE(StartUp(), nullptr);
    ASSERT_NE(StartUp()->GetWorld(), nullptr);
    EXPECT_EQ(test.Host().Scenes().ActiveSceneBuildIndex(), FirstGameScene);
    const auto& systems = StartUp()->UpdateSystems()->GetAllSystems();
    // Guards the two indexed reads below.
    ASSERT_GE(systems.size(), 2u);
    EXPECT_NE(dynamic_cast<StartCombatBridgeSystem*>(systems[0].get()), nullptr) << "the bridge runs first";
    EXPECT_NE(dynamic_cast<PhaseControllerSystem*>(systems[1].get()), nullptr);
    EXPECT_TRUE(StartUp()->UpdateSystems()->IsInitialized());
    EXPECT_NE(App().Resolve<SoundControl>(), nullptr);
    EXPECT_EQ(SceneScope().Resolve<GameEvents>(), App().Resolve<GameEvents>()) << "the scene scope sees the app scope";
    EXPECT_EQ(App().Resolve<SavingExtension>()->Load()->Coins, 0);
    // The message reads the first error text. GoogleTest evaluates it only when the check fails,
    // and then the list has at least one element.
    EXPECT_TRUE(test.Log().Texts(Engine::LogLevel::Error).empty()) << test.Log().Texts(Engine::LogLevel::Error)[0];
}

// The update group as the game builds it, in run order: a system joins the
// game as one more line here, at its place.
struct ExpectedSystem {
    // Names the expected system in the failure message.
    const char* Name;
    // A plain function pointer, so entries for different system classes fit in one array.
    bool (*Is)(const Engine::Ecs::IEcsSystem*);
};
// The cast gives null for an unrelated type, so this is true for T and for classes derived from
// it, and false for a null system.
template <class T>
bool IsA(const Engine::Ecs::IEcsSystem* system) {
    return dynamic_cast<const T*>(system) != nullptr;
}
// Makes a table entry from a single type name: the # operator turns it into the text, and the same
// name picks the IsA instance, so the two cannot drift apart.
#define EXPECT_SYSTEM(T) ExpectedSystem{#T, &IsA<T>}
const ExpectedSystem UpdateOrder[] = {
    EXPECT_SYSTEM(StartCombatBridgeSystem),
    EXPECT_SYSTEM(PhaseControllerSystem),
    EXPECT_SYSTEM(BuildingPhaseSystem),
    EXPECT_SYSTEM(ObjectPlacementSystem),
    EXPECT_SYSTEM(ObjectMoveSystem),
    EXPECT_SYSTEM(ObjectSellSystem),
    EXPECT_SYSTEM(NetworkBuildSystem),
    EXPECT_SYSTEM(EnergyNetworkSystem),
    EXPECT_SYSTEM(EnergyTickSystem),
    EXPECT_SYSTEM(ZombieSpawnSystem),
    EXPECT_SYSTEM(ZombiesMovementSystem),
    EXPECT_SYSTEM(ZombiesAttackSystem),
    EXPECT_SYSTEM(TurretCombatSystem),
    EXPECT_SYSTEM(TurretHudSystem),
    EXPECT_SYSTEM(WaveEndWatcherSystem),
};
#undef EXPECT_SYSTEM

TEST_F(GameScene, TheUpdateGroupHoldsTheGamesSystemsInRunOrder) {
    test.Step();
    const auto& systems = StartUp()->UpdateSystems()->GetAllSystems();
    // This check is fatal because the loop indexes both lists with the same i; with one system
    // more than the table, it would read past the table's end.
    ASSERT_EQ(systems.size(), std::size(UpdateOrder));
    // The message counts positions from 1, so a wrong system at index 0 is reported as position 1.
    for (std::size_t i = 0; i < systems.size(); ++i)
        EXPECT_TRUE(UpdateOrder[i].Is(systems[i].get())) << "position " << i + 1 << " should be " << UpdateOrder[i].Name;
    const auto& init = StartUp()->InitSystems()->GetAllSystems();
    ASSERT_EQ(init.size(), 2u);
    EXPECT_TRUE(IsA<LevelInitSystem>(init[0].get()));
    EXPECT_TRUE(IsA<ZombieIncomeSystem>(init[1].get())) << "kill income is set up right after the level";
}

TEST_F(GameScene, TeardownDestroysTheInitThenTheUpdateThenTheFixedGroupAndThenTheWorld) {
    test.Step();
    EcsGameStartUp* startUp = StartUp();
    std::vector<std::string> order;
    // Fetched before the scene change, because the listeners must ask this very world whether it
    // is still alive.
    Engine::Ecs::World* world = startUp->GetWorld();
    // Makes a listener that appends the group's name, and adds " (world gone)" if the world is
    // already dead at that moment. Comparing with the bare names at the end therefore checks two
    // things: the order of the groups, and that the world outlived all three.
    auto note = [&](const char* name) {
        return [&order, world, name] { order.push_back(std::string(name) + (world->IsAlive() ? "" : " (world gone)")); };
    };
    startUp->InitSystems()->AddDestroyedListener(note("init"));
    startUp->UpdateSystems()->AddDestroyedListener(note("update"));
    startUp->FixedUpdateSystems()->AddDestroyedListener(note("fixed"));

    // Leaving the game scene triggers the teardown. The recorded order is read only after two
    // frames, when the listeners have run.
    ASSERT_TRUE(test.Host().Scenes().LoadScene(0));
    test.Step(2);
    EXPECT_EQ(order, (std::vector<std::string>{"init", "update", "fixed"}));
}

TEST_F(GameScene, ReloadGivesNewSystemsAndSessionButKeepsTheApplicationScope) {
    test.Step();
    // These pointers are kept to compare identity: after the reload, the application scope must
    // hand out the very same objects.
    auto* saved = App().Resolve<SavedData>();
    auto* events = App().Resolve<GameEvents>();
    auto* sound = App().Resolve<SoundControl>();
    auto* vibration = App().Resolve<VibrationManager>();
    auto* rewards = App().Resolve<RewardService>();
    // A Ref can be asked after the reload whether its object still exists, which a raw pointer
    // cannot tell.
    Engine::Ref<EcsGameStartUp> oldStartUp(StartUp());
    // Mark the old session and world; their memory may be reused by the new ones.
    SceneScope().Resolve<SessionData>()->IsAnyDragActive = true;
    // Counted before the extra entity is added, so a world carried over by the reload would show
    // one entity more than this.
    const int entitiesAtStart = StartUp()->GetWorld()->GetEntitiesCount();
    StartUp()->GetWorld()->NewEntity();
    // The number of handlers with one scene's listeners in place. Old systems that stayed
    // subscribed would push the count above this after the reload.
    const std::size_t handlers = events->PhaseRequested.Count();
    EXPECT_GE(handlers, 1u);

    ASSERT_TRUE(test.Host().Scenes().LoadScene(FirstGameScene));
    test.Step(2);
    EXPECT_FALSE(oldStartUp) << "the old scene's start-up is gone";
    ASSERT_NE(StartUp(), nullptr);
    auto* session = SceneScope().Resolve<SessionData>();
    EXPECT_FALSE(session->IsAnyDragActive) << "a fresh session";
    EXPECT_EQ(session->Phase, GamePhase::Menu);
    EXPECT_EQ(StartUp()->GetWorld()->GetEntitiesCount(), entitiesAtStart) << "a fresh world";
    EXPECT_EQ(App().Resolve<SavedData>(), saved);
    EXPECT_EQ(App().Resolve<GameEvents>(), events);
    EXPECT_EQ(App().Resolve<SoundControl>(), sound);
    EXPECT_EQ(App().Resolve<VibrationManager>(), vibration);
    EXPECT_EQ(App().Resolve<RewardService>(), rewards);
    EXPECT_EQ(events->PhaseRequested.Count(), handlers) << "only the new scene's systems listen";
    // A request sent through the surviving events object must change the new session, which shows
    // that the new listeners work and are not just counted.
    events->PhaseRequested.Invoke(GamePhase::Build);
    EXPECT_EQ(session->Phase, GamePhase::Build);
}

TEST_F(GameScene, GameOverReachesThePhaseViewBeforeTheBridgeRecordsIt) {
    // The scene's phase view subscribes when it is enabled, before the start-up's systems do; had the
    // bridge recorded GameOver first, the view would ignore the request and open no window.
    test.Step();
    auto* events = App().Resolve<GameEvents>();
    auto* session = SceneScope().Resolve<SessionData>();
    auto* ui = SceneScope().Resolve<GameUI>();
    ASSERT_NE(ui, nullptr);
    ASSERT_TRUE(ui->GameOverWindow);
    // Puts the session in a known phase with the window still closed, so the window opening later
    // is due to the GameOver request alone.
    events->PhaseRequested.Invoke(GamePhase::Combat);
    EXPECT_FALSE(ui->GameOverWindow->Owner().ActiveSelf());
    events->PhaseRequested.Invoke(GamePhase::GameOver);
    EXPECT_TRUE(ui->GameOverWindow->Owner().ActiveSelf()) << "the view saw Combat, not GameOver";
    EXPECT_EQ(session->Phase, GamePhase::GameOver);
}

TEST_F(GameScene, InactiveAuthoredObjectBecomesAnEntityAtStartUp) {
    // Added after the fixture's frame but before the frame in which the start-up runs, so the
    // object is already in the scene when authored objects are converted.
    auto* object = test.GetRuntime().ActiveScene()->CreateObject("Authored");
    object->AddComponent<Engine::ConvertToEntity>();
    object->AddComponent<ConductiveTagComponentProvider>();
    // Switched off only after its components are attached; conversion must not depend on the
    // object being active.
    object->SetActive(false);
    test.Step();
    auto* world = StartUp()->GetWorld();
    auto* container = object->GetComponent<Engine::ConvertToEntity>();
    ASSERT_TRUE(container->IsConverted());
    int entity = container->ConvertedEntity();
    ASSERT_TRUE(world->IsAlive(entity));
    EXPECT_TRUE(world->GetPool<ConductiveTagComponent>().Has(entity));
}

TEST(GameBoot, SavedProfileLandsInTheDataFolderAndLoadsOnTheNextRun) {
    Engine::TempFolder folder;
    Engine::TestHostOptions options;
    // Both hosts take these options and so share one data folder. The folder is declared before
    // them and outlives both.
    options.DataDir = folder.Path();
    {
        // The inner block destroys this host before the file is read and the second host boots, so
        // the 42 has to travel through the data folder.
        Engine::TestHost test(options);
        GameSetup::Register(test.Host());
        ASSERT_TRUE(test.Boot());
        auto& app = test.Host().Project().Container();
        // The coins are changed on the container's SavedData and Save takes no argument, so the
        // saving service must work on that same instance.
        app.Resolve<SavedData>()->Coins = 42;
        app.Resolve<SavingExtension>()->Save();
    }
    std::ifstream file(folder.Path() / Engine::PreferenceStore::FileName);
    std::stringstream text;
    text << file.rdbuf();
    // Looks only for the key, not for the file's layout, and prints the whole text on failure.
    EXPECT_NE(text.str().find("SavedData"), std::string::npos) << text.str();

    Engine::TestHost second(options);
    GameSetup::Register(second.Host());
    ASSERT_TRUE(second.Boot());
    EXPECT_EQ(second.Host().Project().Container().Resolve<SavedData>()->Coins, 42);
}

}  // namespace
