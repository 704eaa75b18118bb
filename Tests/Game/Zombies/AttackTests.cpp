/*
 * Drives the attack step by hand and checks range, cooldown, damage and the striker's death, along
 * with their effect on health, kills, coins, analytics and game-over requests. A typical test
 * makes a zombie template, calls Begin to start the systems and enter Combat, places zombies
 * beside a target and advances with AttackStep. The survivors are the target that can be hurt; the
 * building stands in for one that cannot. Zombies expected to die are held through Engine::Ref,
 * which tests false once its object is destroyed.
 */
#include "Tests/Game/Zombies/ZombieFixture.h"

namespace ZombieTests {
namespace {

// Zombies already on the roof in Chase, next to their target; only the attack step runs.
class AttackTest : public ZombieFixture {
public:
    void SetUp() override {
        ZombieFixture::SetUp();
        Building();
        // The income of 3 for "Z" is the figure behind the coin totals expected below. The tests
        // place their zombies themselves, so the wave's count of 1 does not limit them.
        Levels = {.Locations = {LocationData({.Levels = {LevelData({.Waves = {WaveData({.Entries = {
            WaveEntry{.Zombie = ZombiesData{.ZombiePrefab = "Z", .Income = 3}, .Count = 1}}})}})}})}};
    }
    void Begin(int survivorsHealth = 5) {
        Start();
        Survivors(survivorsHealth);
        Session.Phase = GamePhase::Combat;
    }
    // The offset is along x only, so the gap to the target is the absolute value of distance; a
    // negative one puts the zombie on the other side.
    ZombieBehaviour* Near(const SceneObject& tmpl, Engine::Transform* target, float distance) {
        const Vec3 at = target->Position() + Vec3(distance, 0.0f, 0.0f);
        return PlaceZombie(tmpl, at, ZombieState::Chase, target);
    }
    // One call advances time by a sixtieth of a second, so 30 calls make up half a second of
    // cooldown.
    void AttackStep() {
        attack->Run(*group);
        runtime.Step(1.0f / 60.0f);
    }
    int GameOverRequests = 0;
    // Counts requests, not phase changes. Call it once per test, since a second handler would
    // count each request twice.
    void CountGameOvers() {
        Events.PhaseRequested.Add([this](GamePhase p) {
            if (p == GamePhase::GameOver) ++GameOverRequests;
        });
    }
};

TEST_F(AttackTest, AStrikeOnTheSurvivorsAlwaysDestroysTheStrikerEvenWithoutDamage) {
    const SceneObject& tmpl = *ZombieTemplate("Z", {.AttackRange = 0.5f, .AttackDamage = 0});
    Begin(5);
    // Held by Ref because the strike destroys the zombie, and a plain pointer would dangle at the
    // check that follows.
    Engine::Ref<ZombieBehaviour> zombie(Near(tmpl, &survivors->GetTransform(), 0.3f));
    AttackStep();
    EXPECT_FALSE(zombie) << "destroyed itself";
    EXPECT_EQ(Session.SurvivorsHealth, 5);
    EXPECT_EQ(Session.TotalLevelKills, 1);
    EXPECT_EQ(Session.CombatCoins, 3) << "still Combat: the kill pays";
    EXPECT_TRUE(ZombieEntities().empty()) << "its entity is deleted with it";
    EXPECT_EQ(battle->SurvivorsHealth->GetText(), "5");
}

// The limit is inclusive: 0.5 strikes and 0.5001 on the opposite side does not, so health falls by
// one, from 5 to 4.
TEST_F(AttackTest, StrikesReachExactlyTheAttackRange) {
    const SceneObject& tmpl = *ZombieTemplate("Z", {.AttackRange = 0.5f, .AttackDamage = 1});
    Begin(5);
    Engine::Ref<ZombieBehaviour> atRange(Near(tmpl, &survivors->GetTransform(), 0.5f));
    Engine::Ref<ZombieBehaviour> beyond(Near(tmpl, &survivors->GetTransform(), -0.5001f));
    AttackStep();
    EXPECT_FALSE(atRange);
    EXPECT_TRUE(beyond);
    EXPECT_EQ(beyond->CurrentAnimationState(), ZombieAnimationState::Idle) << "walks on, no strike";
    EXPECT_EQ(Session.SurvivorsHealth, 4);
}

TEST_F(AttackTest, FiveStrikesOfOneEndTheLevelOnceOnTheFifth) {
    const SceneObject& tmpl = *ZombieTemplate("Z", {.AttackRange = 0.5f, .AttackDamage = 1});
    Begin(5);
    CountGameOvers();
    Session.LocationNLevelString = "Location: 1, Level: 2";
    // Distances run from 0 to 0.4, all inside the range of 0.5, so each zombie can strike without
    // moving.
    for (int i = 0; i < 5; ++i) Near(tmpl, &survivors->GetTransform(), 0.1f * static_cast<float>(i));
    // More steps than the strikes need, to show that the request and the analytics event are not
    // repeated afterwards.
    for (int i = 0; i < 3; ++i) AttackStep();
    EXPECT_EQ(Session.SurvivorsHealth, 0);
    EXPECT_FALSE(survivors->IsAlive());
    EXPECT_EQ(GameOverRequests, 1);
    Engine::AnalyticsEvent lost;
    lost.Type = Engine::AnalyticsEvent::Kind::LevelFinished;
    lost.Level = "Location: 1, Level: 2";
    // Comparing the whole list demands exactly one event, carrying the session's level string and
    // defaults in its other fields.
    EXPECT_EQ(analytics.Events, std::vector<Engine::AnalyticsEvent>{lost});
    EXPECT_EQ(battle->SurvivorsHealth->GetText(), "0");
    EXPECT_EQ(Session.TotalLevelKills, 5);
    EXPECT_EQ(Session.CombatCoins, 4 * 3) << "the fifth died after the phase had become GameOver";
}

// The cooldown is one divided by the attack rate: a rate of 2 gives 0.5 s, and 0 is raised to
// 0.01, giving 100 s. Without damage to deal, a striker survives unless DieAfterAttack is set.
TEST_F(AttackTest, AZombieStrikingWhatCannotBeHurtKeepsStrikingOnItsCooldown) {
    const SceneObject& keeps = *ZombieTemplate("Z", {.AttackRange = 0.5f, .AttackRate = 2.0f});
    const SceneObject& rate0 = *ZombieTemplate("Slow", {.AttackRange = 0.5f, .AttackRate = 0.0f});
    const SceneObject& dies = *ZombieTemplate("Once", {.AttackRange = 0.5f, .DieAfterAttack = true});
    Begin(5);
    Engine::Transform* wall = &building->GetTransform();  // nothing attackable on the building
    Engine::Ref<ZombieBehaviour> a(Near(keeps, wall, 0.2f));
    Engine::Ref<ZombieBehaviour> b(Near(rate0, wall, 0.2f));
    Engine::Ref<ZombieBehaviour> c(Near(dies, wall, 0.2f));
    AttackStep();
    ASSERT_TRUE(a);
    ASSERT_TRUE(b);
    EXPECT_FALSE(c) << "DieAfterAttack: destroyed after its strike";
    EXPECT_EQ(a->CurrentAnimationState(), ZombieAnimationState::Attack);
    EXPECT_FLOAT_EQ(ComponentOf(a.Get()).AttackCooldown, 0.5f);
    EXPECT_FLOAT_EQ(ComponentOf(b.Get()).AttackCooldown, 100.0f) << "a rate of 0 counts as 0.01";

    a->PlayAnimation(ZombieAnimationState::Run);  // what the next movement step does
    // 29 steps are about 0.483 s, just short of the 0.5 s cooldown, so Run must still be showing.
    // The next two bring it to about 0.517 s; the spare step absorbs float rounding at exactly 30.
    for (int i = 0; i < 29; ++i) AttackStep();
    EXPECT_EQ(a->CurrentAnimationState(), ZombieAnimationState::Run) << "cooling down";
    AttackStep();
    AttackStep();
    EXPECT_EQ(a->CurrentAnimationState(), ZombieAnimationState::Attack) << "struck again after 0.5 s";
    EXPECT_TRUE(a);
    EXPECT_EQ(Session.SurvivorsHealth, 5);
}

TEST_F(AttackTest, TheCooldownRunsDownWhileTheZombieIsOutOfRange) {
    const SceneObject& tmpl = *ZombieTemplate("Z", {.AttackRange = 0.5f, .AttackRate = 2.0f});
    Begin(5);
    Engine::Transform* wall = &building->GetTransform();  // nothing attackable on the building
    Engine::Ref<ZombieBehaviour> zombie(Near(tmpl, wall, 5.0f));
    ComponentOf(zombie.Get()).AttackCooldown = 0.5f;
    for (int i = 0; i < 15; ++i) AttackStep();
    EXPECT_NEAR(ComponentOf(zombie.Get()).AttackCooldown, 0.25f, 1e-4f) << "a quarter second out of range";
    // Together with the first 15 this makes 31 steps, about 0.517 s, enough to use up the 0.5 s.
    for (int i = 0; i < 16; ++i) AttackStep();
    EXPECT_LE(ComponentOf(zombie.Get()).AttackCooldown, 0.0f);
    ASSERT_NE(zombie->CurrentAnimationState(), ZombieAnimationState::Attack);

    // Moved inside the range with the cooldown already spent, so the very next step strikes and
    // sets it to 0.5 again.
    zombie->GetTransform().SetPosition(wall->Position() + Vec3(0.2f, 0.0f, 0.0f));
    AttackStep();
    EXPECT_EQ(zombie->CurrentAnimationState(), ZombieAnimationState::Attack) << "strikes on arrival";
    EXPECT_FLOAT_EQ(ComponentOf(zombie.Get()).AttackCooldown, 0.5f);
}

TEST_F(AttackTest, ZombiesKilledElsewhereLoseTheirEntityInTheNextCombatStep) {
    const SceneObject& tmpl = *ZombieTemplate("Z", {.AttackRange = 0.5f});
    Begin(5);
    ZombieBehaviour* zombie = PlaceZombie(tmpl, {6.0f, 0.0f, 0.0f}, ZombieState::Approach, &survivors->GetTransform());
    // The damage kills the zombie outside the attack step, but its entity stays until that step
    // runs in Combat. Placed 6 units out in Approach, it is not there to strike.
    zombie->ApplyDamage(100, Vec3(1, 0, 0));
    Session.Phase = GamePhase::Build;
    AttackStep();
    EXPECT_EQ(ZombieEntities().size(), 1u) << "outside Combat nothing happens";
    Session.Phase = GamePhase::Combat;
    AttackStep();
    EXPECT_TRUE(ZombieEntities().empty());
}

TEST_F(AttackTest, SurvivorsStartWithAtLeastOneHealthAndIgnoreHitsOnceDown) {
    Start();
    SurvivorsHealth* weak = Survivors(0);
    EXPECT_EQ(weak->Current(), 1);
    EXPECT_EQ(Session.SurvivorsHealth, 1);
    EXPECT_EQ(Session.SurvivorsTransform.Get(), &weak->GetTransform());
    CountGameOvers();
    weak->ApplyDamage(-3, Vec3(0, 0, 1));
    EXPECT_EQ(weak->Current(), 1) << "negative damage counts as none";
    // The first hit takes health from 1 to 0 rather than to -3. The second lands on survivors
    // already down and must not raise another game-over request or analytics event.
    weak->ApplyDamage(4, Vec3(0, 0, 1));
    weak->ApplyDamage(4, Vec3(0, 0, 1));
    EXPECT_EQ(weak->Current(), 0);
    EXPECT_EQ(GameOverRequests, 1);
    EXPECT_EQ(analytics.Events.size(), 1u);
}

}  // namespace
}  // namespace ZombieTests
