#include <gtest/gtest.h>

#include <string>

#include "Code/Views/Turrets/BulletBehaviour.h"
#include "Code/Views/Turrets/TurretShooterBase.h"
#include "Engine/Content/TemplateLibrary.h"
#include "Engine/Core/Runtime.h"
#include "Tests/Game/Zombies/ZombieGame.h"

// The shipped survivors, bullets, turrets and zombies on the first roof: a bullet
// still hurts the survivors it touches, but only where it visibly passes through
// one of their four figures, and the turrets fire over their heads.
namespace {

using Engine::Vec3;
using GameTests::ZombieGame;

class LineOfFire : public ZombieGame {
public:
    LineOfFire() : ZombieGame(0, 0) {}

    // A point and a direction in the survivors' own frame, on the roof.
    Vec3 AtSurvivors(const Vec3& local) { return Survivors()->GetTransform().TransformPoint(local); }
    Vec3 SurvivorsDirection(const Vec3& local) { return Survivors()->GetTransform().TransformDirection(local); }

    Engine::SceneObject* Spawn(const std::string& name, const Vec3& at, const Vec3& facing) {
        const Engine::SceneObject* prefab = test.Host().Templates().Get(name);
        EXPECT_NE(prefab, nullptr) << name;
        if (!prefab) return nullptr;
        return Engine::Instantiate(*prefab, at, Engine::Math::LookRotation(facing));
    }
    // The shipped bullet, fired from `from` (survivors' frame) along `direction`, one damage.
    Engine::Ref<Engine::SceneObject> Fire(const Vec3& from, const Vec3& direction) {
        Engine::SceneObject* bullet = Spawn("Bullet", AtSurvivors(from), SurvivorsDirection(direction));
        if (bullet) bullet->GetComponent<BulletBehaviour>()->Init(1.0f);
        return Engine::Ref<Engine::SceneObject>(bullet);
    }
    std::string HealthLabel() { return Ui().GameContainerUI->SurvivorsHealth->GetText(); }
};

// Figures stand at Leader (0, -0.2), Medic (-0.26, 0.12), Scout (0.26, 0.14) and
// Kid (0.02, 0.34) of the survivors' frame; the Leader's cap tops out just under 1.
// The shots beside them pass within half a unit of the centre, through the space
// between and around the figures that a single shape over the group would cover.
struct Shot {
    const char* Name;
    Vec3 From;       // two units out, in the survivors' frame
    Vec3 Direction;  // level: the turrets aim horizontally
    bool Hurts;
};

class ThroughTheFigures : public ::testing::TestWithParam<Shot> {};

TEST_P(ThroughTheFigures, OnlyABulletThroughAFigureHurtsTheSurvivors) {
    const Shot& shot = GetParam();
    LineOfFire game;
    ASSERT_TRUE(game.booted);
    game.StartBuild();
    const int health = game.Session().SurvivorsHealth;
    ASSERT_GT(health, 1);

    Engine::Ref<Engine::SceneObject> bullet = game.Fire(shot.From, shot.Direction);
    ASSERT_TRUE(bullet);
    game.test.Step(20);  // a third of a second: four units at the bullet's speed, past the group

    if (shot.Hurts) {
        EXPECT_EQ(game.Session().SurvivorsHealth, health - 1);
        EXPECT_FALSE(bullet) << "used up by the hit";
    } else {
        EXPECT_EQ(game.Session().SurvivorsHealth, health);
        EXPECT_TRUE(bullet) << "flew on past the survivors";
    }
    EXPECT_EQ(game.HealthLabel(), std::to_string(game.Session().SurvivorsHealth));
}

INSTANTIATE_TEST_SUITE_P(
    Shots, ThroughTheFigures,
    ::testing::Values(Shot{"TheLeadersChest", {-2.0f, 0.5f, -0.2f}, {1, 0, 0}, true},
                      Shot{"TheLeadersCap", {-2.0f, 0.92f, -0.2f}, {1, 0, 0}, true},
                      Shot{"TheMedicsLegs", {-0.26f, 0.12f, -2.0f}, {0, 0, 1}, true},
                      Shot{"TheScoutFromBehind", {0.26f, 0.45f, 2.0f}, {0, 0, -1}, true},
                      Shot{"TheKidsHead", {2.0f, 0.58f, 0.34f}, {-1, 0, 0}, true},
                      Shot{"BesideTheLeader", {-2.0f, 0.5f, -0.44f}, {1, 0, 0}, false},
                      Shot{"BesideTheScout", {0.52f, 0.45f, -2.0f}, {0, 0, 1}, false},
                      Shot{"BesideTheKid", {2.0f, 0.3f, 0.54f}, {-1, 0, 0}, false},
                      Shot{"JustOverTheLeadersCap", {-2.0f, 1.05f, -0.2f}, {1, 0, 0}, false},
                      Shot{"OverTheMiddleAtMuzzleHeight", {-1.5f, 1.1f, -1.5f}, {0.7071f, 0, 0.7071f}, false}),
    [](const auto& shot) { return std::string(shot.param.Name); });

// A zombie that has reached the survivors stands at its attack range from their
// centre; a turret on the far side fires across them. Its bullets clear the
// figures and hit the zombie, whichever turret and whichever zombie.
struct Standoff {
    const char* Turret;
    const char* Zombie;
    float AttackRange;
    Vec3 Across;  // from the turret through the survivors' centre, in their frame
};

class ZombieAtTheSurvivors : public ::testing::TestWithParam<Standoff> {};

TEST_P(ZombieAtTheSurvivors, ATurretAcrossTheRoofHitsTheZombieAndSparesTheSurvivors) {
    const Standoff& s = GetParam();
    LineOfFire game;
    ASSERT_TRUE(game.booted);
    game.StartBuild();
    const int health = game.Session().SurvivorsHealth;

    const Vec3 across = Engine::Math::Normalized(s.Across);
    Engine::SceneObject* turret = game.Spawn(s.Turret, game.AtSurvivors(across * -2.0f), game.SurvivorsDirection(across));
    Engine::SceneObject* zombieObject =
        game.Spawn(s.Zombie, game.AtSurvivors(across * s.AttackRange), game.SurvivorsDirection(-across));
    ASSERT_NE(turret, nullptr);
    ASSERT_NE(zombieObject, nullptr);
    auto* zombie = zombieObject->GetComponent<ZombieBehaviour>();
    auto* shooter = turret->GetComponent<TurretShooterBase>();
    ASSERT_NE(zombie, nullptr);
    ASSERT_NE(shooter, nullptr);
    const int zombieHealth = zombie->CurrentHealth();
    ASSERT_GT(zombieHealth, 1);

    game.test.Step();
    ASSERT_TRUE(shooter->TryShoot(&zombie->GetTransform(), 1.0f));
    game.test.Step(30);

    EXPECT_EQ(game.Session().SurvivorsHealth, health) << "no bullet touched a figure";
    EXPECT_LT(zombie->CurrentHealth(), zombieHealth) << "the zombie was hit";
}

INSTANTIATE_TEST_SUITE_P(
    Standoffs, ZombieAtTheSurvivors,
    ::testing::Values(Standoff{"Turret1", "ZombieWalker", 0.9f, {1, 0, 0}},
                      Standoff{"Turret1", "ZombieRunner", 0.8f, {0, 0, 1}},
                      Standoff{"Turret1", "ZombieBrute", 1.1f, {-1, 0, -1}},
                      Standoff{"Turret2", "ZombieWalker", 0.9f, {0, 0, -1}},
                      Standoff{"Turret2", "ZombieRunner", 0.8f, {1, 0, 1}},
                      Standoff{"Turret2", "ZombieBrute", 1.1f, {-1, 0, 0}},
                      Standoff{"Turret3", "ZombieWalker", 0.9f, {1, 0, -1}},
                      Standoff{"Turret3", "ZombieRunner", 0.8f, {-1, 0, 0}},
                      Standoff{"Turret3", "ZombieBrute", 1.1f, {0, 0, 1}}),
    [](const auto& standoff) { return std::string(standoff.param.Turret) + standoff.param.Zombie; });

// The battle display's health label follows every change of the survivors'
// health: a bullet's hit shows at once, not only at the next strike, and so does a strike.
TEST(SurvivorsHealthLabel, EqualsTheHealthAfterABulletHitAndAfterAStrike) {
    LineOfFire game;
    ASSERT_TRUE(game.booted);
    game.StartBuild();
    const int health = game.Session().SurvivorsHealth;
    ASSERT_EQ(game.HealthLabel(), std::to_string(health));

    game.Fire({-2.0f, 0.5f, -0.2f}, {1, 0, 0});
    game.test.Step(20);
    ASSERT_EQ(game.Session().SurvivorsHealth, health - 1);
    EXPECT_EQ(game.HealthLabel(), std::to_string(health - 1)) << "after the bullet's hit";

    // No turret stands on the roof: the first walker to arrive strikes.
    game.PressPlay();
    ASSERT_TRUE(game.test.StepUntil([&] { return game.Session().SurvivorsHealth < health - 1; }, 60 * 40));
    EXPECT_EQ(game.Session().SurvivorsHealth, health - 2);
    EXPECT_EQ(game.HealthLabel(), std::to_string(health - 2)) << "after the strike";
}

}  // namespace
