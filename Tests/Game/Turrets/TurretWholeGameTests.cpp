#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "Code/Data/SavedData.h"
#include "Code/ECS/Components/Puzzle/PlaceableObjectComponent.h"
#include "Code/ECS/Components/TurretComponent.h"
#include "Code/Views/PlaceableBehaviour.h"
#include "Code/Views/Turrets/BulletBehaviour.h"
#include "Code/Views/Turrets/TurretHudUI.h"
#include "Code/Views/Turrets/TurretShooterBase.h"
#include "Engine/Core/Random.h"
#include "Engine/Media/ParticleEffect.h"
#include "Engine/Render/Image.h"
#include "Engine/UI/Text.h"
#include "Tests/Game/Zombies/ZombieGame.h"

namespace {

using Engine::Vec2;
using GameTests::ZombieGame;
using Type = PlaceableObjectType;

// Seeds that make the dealt hands hold what the player here wants.
constexpr std::uint64_t FirstHandWithAWire = 13;   // Turret1 Wire Wire SolarPanel
constexpr std::uint64_t HandWithATurret = 6;       // Turret1 Wire Turret1 Turret1
constexpr std::uint64_t HandWithAMultiplier = 37;  // Turret1 Wire Multiplier Turret1

// A placed turret as the player sees it: its turning head, its display and the shots it fires.
struct Watched {
    Engine::Ref<Engine::SceneObject> Object;
    TurretShooterBase* Shooter = nullptr;
    TurretHudUI* Hud = nullptr;
    Engine::Text* Label = nullptr;
    Engine::Quat StartFacing{1, 0, 0, 0};
    double LastShot = -999.0;
    std::vector<double> Shots;  // game times

    void Look() {
        if (!Object || !Hud) return;
        if (Hud->LastShotTime() > -100.0f && Hud->LastShotTime() != LastShot) {
            LastShot = Hud->LastShotTime();
            Shots.push_back(LastShot);
        }
    }
    bool Turned() const { return Engine::Math::Angle(Shooter->Root().Rotation(), StartFacing) > 1.0f; }
    // Shots per second while it kept firing: the median gap between shots less than a second apart.
    float MeasuredRate() const {
        std::vector<float> gaps;
        for (std::size_t i = 1; i < Shots.size(); ++i)
            if (Shots[i] - Shots[i - 1] < 1.0) gaps.push_back(static_cast<float>(Shots[i] - Shots[i - 1]));
        if (gaps.empty()) return 0.0f;
        std::nth_element(gaps.begin(), gaps.begin() + static_cast<std::ptrdiff_t>(gaps.size() / 2), gaps.end());
        return 1.0f / gaps[gaps.size() / 2];
    }
};

class TurretGame : public ZombieGame {
public:
    TurretGame() : ZombieGame(0, 0) {}

    PlaceableItemUI* CardOf(Type type) {
        for (PlaceableItemUI* card : Cards())
            if (card->Data()->Type() == type) return card;
        return nullptr;
    }
    Engine::SceneObject* ItemAt(int x, int y) {
        const int entity = Cell(x, y).OccupantEntity;
        auto& placeables = World().GetPool<PlaceableObjectComponent>();
        if (entity < 0 || !placeables.Has(entity)) return nullptr;
        PlaceableBehaviour* behaviour = placeables.Get(entity).PlaceableBehaviour.Get();
        return behaviour ? &behaviour->Owner() : nullptr;
    }
    // Drags the hand's card of `type` onto a cell, as the player does.
    Engine::SceneObject* Place(Type type, int x, int y) {
        PlaceableItemUI* card = CardOf(type);
        EXPECT_NE(card, nullptr) << "the hand holds a " << ToString(type);
        if (!card) return nullptr;
        Drag(CentreOf(*card->Icon()), CellOnScreen(x, y));
        test.Step(2);
        return ItemAt(x, y);
    }
    void ClickNewHand() {
        for (Engine::Button* button : test.GetRuntime().FindObjectsOfType<Engine::Button>())
            if (button->Owner().Name() == "RefreshButton") Click(CentreOf(*button));
        test.Step(2);
    }
    void SellOverTheTrash(int x, int y) {
        const Vec2 from = CellOnScreen(x, y);
        const Vec2 trash = CentreOf(*Ui().GameContainerUI->TrashDropZone);
        test.PointerDown(from);
        test.Step();
        for (int i = 1; i <= 10; ++i) {
            test.PointerMove(from + (trash - from) * (static_cast<float>(i) / 10.0f));
            test.Step();
        }
        test.PointerUp(trash);
        test.Step(2);
    }
    Watched Watch(Engine::SceneObject* turret) {
        Watched w;
        w.Object = turret;
        w.Shooter = turret->GetComponent<TurretShooterBase>();
        w.Hud = turret->GetComponentInChildren<TurretHudUI>(true);
        w.Label = turret->GetComponentInChildren<Engine::Text>(true);
        w.StartFacing = w.Shooter->Root().Rotation();
        return w;
    }
    int LiveBullets() {
        return static_cast<int>(test.GetRuntime().FindObjectsOfType<BulletBehaviour>().size());
    }
    bool ADeathEffectPlays() {
        for (auto* effect : test.GetRuntime().FindObjectsOfType<Engine::ParticleEffect>())
            if (effect->IsPlaying() && effect->Owner().Name().rfind("ZombieDeathVfx", 0) == 0) return true;
        return false;
    }
};

float RateOf(const Engine::Text& label) { return std::stof(label.GetText()); }

// The first level played through its two waves by the player's hands: a turret
// powered through a wire from the generator holds the roof while one standing
// alone stays idle; a multiplier added to the network for the second wave
// raises the shown rate and the shots per second with it.
TEST(TurretWholeGame, APoweredTurretHoldsTheRoofAndAMultiplierSpeedsItUp) {
    TurretGame game;
    ASSERT_TRUE(game.booted);
    // One upgrade bought earlier: 2 damage a bullet, two hits a walker.
    SavedData& saved = *game.App().Resolve<SavedData>();
    saved.TurretUpgrades = {{.Type = Type::Turret1, .Unlocked = true, .Level = 1}};

    Engine::Random::Seed(FirstHandWithAWire);
    game.StartBuild();
    ASSERT_NE(game.Place(Type::Wire, 1, 3), nullptr);  // the generator stands on (1, 2)
    Engine::SceneObject* poweredObject = game.Place(Type::Turret1, 1, 4);
    ASSERT_NE(poweredObject, nullptr);
    Engine::Random::Seed(HandWithATurret);
    game.ClickNewHand();
    Engine::SceneObject* aloneObject = game.Place(Type::Turret1, 4, 0);
    ASSERT_NE(aloneObject, nullptr);
    Watched powered = game.Watch(poweredObject);
    Watched alone = game.Watch(aloneObject);

    // The pulse router measures the network at the end of its cycle; the display follows.
    ASSERT_TRUE(game.test.StepUntil([&] { return powered.Label->GetText() != "0.0/s"; }, 60 * 10));
    const float firstRate = RateOf(*powered.Label);
    EXPECT_GT(firstRate, 1.5f) << "the generator's production speeds the base rate up";
    EXPECT_EQ(alone.Label->GetText(), "0.0/s");
    EXPECT_TRUE(powered.Label->Owner().Parent()->ActiveSelf()) << "the rate shows in the build phase";

    const int coins = game.Session().CombatCoins;
    const int health = game.Session().SurvivorsHealth;
    ASSERT_GT(health, 0);
    game.PressPlay();
    ASSERT_EQ(game.Session().Phase, GamePhase::Combat);
    EXPECT_FALSE(powered.Label->Owner().Parent()->ActiveSelf()) << "combat shows the cooldown instead";
    bool sawRoofZombie = false;
    bool seeded = false;
    const bool waveOver = game.test.StepUntil(
        [&] {
            powered.Look();
            alone.Look();
            for (int e : game.Zombies()) sawRoofZombie |= game.Zombie(e).State == ZombieState::Chase;
            // The next hand is dealt when the watcher ends the wave, in the frame after the last kill.
            if (!seeded && game.Session().TotalLevelKills == game.Session().ZombiesTotalInWave) {
                Engine::Random::Seed(HandWithAMultiplier);
                seeded = true;
            }
            return game.Session().Phase == GamePhase::Build;
        },
        60 * 90);
    ASSERT_TRUE(waveOver);
    EXPECT_TRUE(sawRoofZombie);
    EXPECT_TRUE(powered.Turned());
    EXPECT_GE(powered.Shots.size(), 4u) << "two hits a walker";
    EXPECT_FALSE(alone.Turned());
    EXPECT_TRUE(alone.Shots.empty());
    EXPECT_EQ(game.Session().CurrentWaveIndex, 1) << "the wave ended by its kills";
    EXPECT_EQ(game.Session().TotalLevelKills, 3);
    // A walker that reaches the survivors strikes once (one point) and falls by itself; the rest were shot down.
    const int strikes = health - game.Session().SurvivorsHealth;
    EXPECT_GE(3 - strikes, 2) << "walkers shot down on the roof";
    EXPECT_EQ(game.Session().CombatCoins, coins + 3 * 2) << "the kill income, two coins a walker";
    const float firstMeasured = powered.MeasuredRate();
    EXPECT_NEAR(firstMeasured, firstRate, firstRate * 0.1f);

    // Second build phase: the lone turret goes back for coins, a multiplier joins the network.
    game.test.Step(70);
    game.SellOverTheTrash(4, 0);
    ASSERT_EQ(game.Cell(4, 0).OccupantEntity, -1);
    ASSERT_NE(game.Place(Type::Multiplier, 1, 1), nullptr);
    ASSERT_TRUE(game.test.StepUntil([&] { return RateOf(*powered.Label) > firstRate + 0.05f; }, 60 * 10))
        << "the shown rate rises within a pulse cycle; it reads " << powered.Label->GetText();
    const float secondRate = RateOf(*powered.Label);

    powered.Shots.clear();
    game.PressPlay();
    bool pictured = false;
    ASSERT_TRUE(game.test.StepUntil(
        [&] {
            powered.Look();
            if (!pictured && game.LiveBullets() > 0 && game.ADeathEffectPlays()) {
                pictured = true;
                EXPECT_TRUE(powered.Hud->CooldownVisible());
                try {
                    const Engine::Image image = game.test.RenderOffscreen(720, 1280);
                    if (const char* dir = std::getenv("ROOF_SCREENSHOT_DIR")) {
                        std::filesystem::create_directories(dir);
                        EXPECT_TRUE(Engine::WritePng(image, (std::filesystem::path(dir) / "turret-combat.png").string()));
                    }
                } catch (const std::runtime_error&) {
                    // No offscreen context on this machine: the picture is skipped, the play goes on.
                }
            }
            return game.Session().Phase == GamePhase::Win;
        },
        60 * 120));
    EXPECT_TRUE(pictured) << "a zombie's death effect with bullets in flight";
    const float secondMeasured = powered.MeasuredRate();
    EXPECT_NEAR(secondMeasured, secondRate, secondRate * 0.1f);
    EXPECT_GT(secondMeasured, firstMeasured);
    EXPECT_TRUE(game.Errors().empty()) << game.Errors().front();
}

}  // namespace
