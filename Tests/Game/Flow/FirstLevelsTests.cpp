#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Code/ECS/Components/ZombieComponent.h"
#include "Code/Views/SurvivorsHealth.h"
#include "Code/Views/UI/PlaceableItemUI.h"
#include "Code/Views/ZombieBehaviour.h"
#include "Engine/Cameras/Camera.h"
#include "Engine/Input/InputScript.h"
#include "Engine/UI/Button.h"
#include "Tests/Game/Flow/FlowGame.h"

// The first level of each location, played as a player would from the loading
// scene: the real Assets and scenes, a seeded game, cards dragged with the pointer
// and FIGHT! pressed after each wave. Each run follows the survivors' health frame
// by frame: it may drop only by the damage of the zombies that struck them.
namespace GameTests {
namespace {

using Engine::Vec2;

class Played {
public:
    Engine::TestHost test;

    Played(int location, std::uint64_t seed) : test(Options(seed)) {
        GameSetup::Register(test.Host());
        test.Host().Preferences().SetString("SavedData", Profile(location, 0));
    }
    static Engine::TestHostOptions Options(std::uint64_t seed) {
        Engine::TestHostOptions options;
        options.Seed = seed;
        return options;
    }

    // Timed input from a script file, fed to the game frame by frame from launch.
    void Feed(const std::string& scriptFile) {
        auto script = std::make_unique<Engine::InputScript>();
        std::string error;
        ASSERT_TRUE(Engine::InputScript::Load(scriptFile, *script, error)) << error;
        test.Host().SetScript(std::move(script));
    }

    // From the loading scene to the location's menu, its cover gone.
    void Launch() {
        ASSERT_TRUE(test.Boot(LoadingScene));
        ASSERT_TRUE(test.StepUntil([&] { return Session() && Session()->SurvivorsTransform && Ui(); }, 300));
        _strikes = Events().OnEnemyDied.Add([this](Engine::SceneObject* zombie) { CountStrike(*zombie); });
        _fullHealth = Session()->SurvivorsHealth;
    }

    // The menu's play control, then the cards dealt for the first build phase.
    void Play() {
        ASSERT_TRUE(test.StepUntil(
            [] { return LoadingTransitionEffect::Instance() && !LoadingTransitionEffect::Instance()->Owner().ActiveSelf(); },
            120));
        Press(Ui()->Menu->PlayButton());
        ASSERT_TRUE(test.StepUntil([&] { return Session()->Phase == GamePhase::Build && !Cards().empty(); }, 120));
        test.Step(70);  // the build screen slides in
        for (PlaceableItemUI* card : Cards()) _dealt.emplace_back(card);
    }

    // Drags the hand's card at `index` (counted when the hand was dealt) onto a cell.
    void Place(std::size_t index, int x, int y) {
        ASSERT_LT(index, _dealt.size());
        PlaceableItemUI* card = _dealt[index].Get();
        ASSERT_NE(card, nullptr) << "still in the hand";
        const Engine::RectTransform& icon = static_cast<const Engine::RectTransform&>(card->Icon()->Owner().GetTransform());
        const std::string type = ToString(card->Data()->Type());
        const int coins = Session()->CombatCoins;
        test.Drag(icon.CanvasRect().Center(), CellOnScreen(x, y), 12);
        test.Step(2);
        EXPECT_LT(Session()->CombatCoins, coins) << "the " << type << " was placed and paid for";
        Placed += type + " ";
    }

    // Plays on until the level is won or lost, pressing FIGHT! whenever the build
    // screen offers it (when `pressFight`), and checks the survivors' health each frame.
    GamePhase PlayOut(bool pressFight, int maxFrames = 60 * 400) {
        for (int frame = 0; frame < maxFrames; ++frame) {
            SessionData* session = Session();
            if (!session) break;
            if (session->Phase == GamePhase::Win || session->Phase == GamePhase::GameOver) return session->Phase;
            if (pressFight && session->Phase == GamePhase::Build)
                if (Engine::Button* fight = FightButton(); fight && fight->Owner().ActiveInHierarchy()) {
                    test.Step(30);
                    Press(fight);
                }
            test.Step();
            session = Session();
            if (!session) break;
            const int expected = std::max(_fullHealth - _struck, 0);
            if (session->SurvivorsHealth != expected) {
                ADD_FAILURE() << "the survivors' health is " << session->SurvivorsHealth << " after strikes of "
                              << _struck << " in all: something else hurt them";
                _fullHealth = session->SurvivorsHealth + _struck;  // one report per fault
            }
        }
        return Session() ? Session()->Phase : GamePhase::Menu;
    }

    int Struck() const { return _struck; }
    std::string Placed;  // the kinds dragged onto the board, for failure messages
    ~Played() {
        if (_strikes) Events().OnEnemyDied.Remove(_strikes);
    }

private:
    SessionData* Session() {
        Engine::Scene* scene = test.GetRuntime().ActiveScene();
        Engine::SceneContext* context = scene ? Engine::SceneContext::Find(*scene) : nullptr;
        return context && context->Container() ? context->Container()->TryResolve<SessionData>() : nullptr;
    }
    GameUI* Ui() { return test.GetRuntime().FindObjectOfType<GameUI>(true); }
    GameEvents& Events() { return *test.Host().Project().Container().Resolve<GameEvents>(); }
    Engine::Ecs::World& World() { return *test.GetRuntime().FindObjectOfType<EcsGameStartUp>()->GetWorld(); }

    // The build screen's FIGHT! control.
    Engine::Button* FightButton() {
        for (Engine::Button* button : test.GetRuntime().FindObjectsOfType<Engine::Button>())
            if (button->Owner().Name() == "PlayButton" && button->Owner().GetComponentInParent<BuildingPhaseUI>()) return button;
        return nullptr;
    }
    void Press(const Engine::Component* control) {
        ASSERT_NE(control, nullptr);
        const Vec2 at = FlowGame::CentreOf(*control);
        test.PointerDown(at);
        test.PointerUp(at);
        test.Step();
    }
    std::vector<PlaceableItemUI*> Cards() {
        std::vector<PlaceableItemUI*> out;
        for (const auto& card : Ui()->BuildingPhaseUI->Spawned())
            if (card) out.push_back(card.Get());
        return out;
    }
    Vec2 CellOnScreen(int x, int y) {
        Engine::Ecs::World& world = World();
        for (int g : world.Filter<GridComponent>().End()) {
            const GridComponent& grid = world.GetPool<GridComponent>().Get(g);
            const int e = (*grid.CellEntities)[static_cast<std::size_t>(x + y * grid.Width)];
            const Engine::Vec3 centre = world.GetPool<CellComponent>().Get(e).CellView().Get()->Owner().GetTransform().Position();
            const Engine::Vec3 p = Engine::Camera::Main()->WorldToScreenPoint(centre);
            return {p.x, p.y};
        }
        ADD_FAILURE() << "no grid";
        return {};
    }
    // A zombie that dies in the middle of its blow has struck the survivors (the
    // only thing zombies strike here) and destroyed itself; one shot down dies in any other pose.
    void CountStrike(Engine::SceneObject& zombie) {
        auto* behaviour = zombie.GetComponent<ZombieBehaviour>();
        if (!behaviour || behaviour->CurrentAnimationState() != ZombieAnimationState::Attack) return;
        Engine::Ecs::World& world = World();
        auto& zombies = world.GetPool<ZombieComponent>();
        for (int e : world.Filter<ZombieComponent>().End())
            if (zombies.Get(e).ZombieBehaviour().Get() == behaviour) _struck += std::max(zombies.Get(e).AttackDamage, 0);
    }

    std::vector<Engine::Ref<PlaceableItemUI>> _dealt;
    Engine::EventHandle _strikes;
    int _fullHealth = 0;
    int _struck = 0;
};

const std::string WholeGameScript = std::string(ROOF_SOURCE_DIR) + "/Tests/Game/Flow/WholeGame.script";

class Seeds : public ::testing::TestWithParam<int> {};

// The whole-game script's opening in the first location: a turret beside the
// generator and two more cards, then FIGHT! after each wave. It holds the roof.
TEST_P(Seeds, TheWholeGameOpeningWinsTheFirstLocationsFirstLevel) {
    Played game(0, static_cast<std::uint64_t>(GetParam()));
    ASSERT_NO_FATAL_FAILURE(game.Feed(WholeGameScript));
    ASSERT_NO_FATAL_FAILURE(game.Launch());
    EXPECT_EQ(game.PlayOut(false), GamePhase::Win);
}

// The first level of each later location: the first hand opens with two turrets
// (two kinds are unlocked there), dragged onto two cells beside the generator.
TEST_P(Seeds, TwoTurretsBesideTheGeneratorWinTheLaterLocationsFirstLevels) {
    const struct {
        int Location;
        int FirstX, FirstY, SecondX, SecondY;  // both touch the level's generator
    } builds[] = {{1, 2, 2, 4, 2}, {2, 1, 3, 2, 2}};
    for (const auto& b : builds) {
        SCOPED_TRACE("location " + std::to_string(b.Location));
        Played game(b.Location, static_cast<std::uint64_t>(GetParam()));
        ASSERT_NO_FATAL_FAILURE(game.Launch());
        ASSERT_NO_FATAL_FAILURE(game.Play());
        ASSERT_NO_FATAL_FAILURE(game.Place(0, b.FirstX, b.FirstY));
        ASSERT_NO_FATAL_FAILURE(game.Place(1, b.SecondX, b.SecondY));
        EXPECT_EQ(game.PlayOut(true), GamePhase::Win) << game.Placed;
    }
}

// Careless builds lose: nothing on the board, or a turret on a cell that touches
// no energy network, so it never fires.
TEST_P(Seeds, ABuildWithoutPowerLosesTheFirstLevels) {
    const struct {
        int Location;
        bool PlaceATurret;
        int X, Y;  // away from the generator
    } builds[] = {{0, false, 0, 0}, {0, true, 4, 4}, {1, true, 0, 4}, {2, true, 5, 3}};
    for (const auto& b : builds) {
        SCOPED_TRACE("location " + std::to_string(b.Location) + (b.PlaceATurret ? ", a lone turret" : ", nothing"));
        Played game(b.Location, static_cast<std::uint64_t>(GetParam()));
        ASSERT_NO_FATAL_FAILURE(game.Launch());
        ASSERT_NO_FATAL_FAILURE(game.Play());
        if (b.PlaceATurret) {
            ASSERT_NO_FATAL_FAILURE(game.Place(0, b.X, b.Y));
        }
        EXPECT_EQ(game.PlayOut(true), GamePhase::GameOver);
        EXPECT_GT(game.Struck(), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(OneToEight, Seeds, ::testing::Range(1, 9));

}  // namespace
}  // namespace GameTests
