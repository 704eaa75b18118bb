/*
 * Calls a zombie's behaviour methods directly and checks the results: damage and death, animation
 * fades, single ground and climb steps, and the nav mesh agent's pace. The fixture raises a
 * building and starts the game systems, then each test places its own zombie from a fresh
 * template. Damage, animation requests and steps take effect at once, whereas fades, the frame
 * time and the removal of a dead zombie's object need the runtime to step.
 */
#include "Tests/Game/Zombies/ZombieFixture.h"

namespace ZombieTests {
namespace {

class BehaviourTest : public ZombieFixture {
public:
    void SetUp() override {
        ZombieFixture::SetUp();
        Building();
        Start();
    }
    // The counter gives every call its own template name, so zombies with different values can
    // stand side by side in one test. They start without a target.
    ZombieBehaviour* Zombie(ZombieValues v = {}) {
        return PlaceZombie(*ZombieTemplate("Z" + std::to_string(_n++), v), {5.0f, 0.0f, 0.0f},
                           ZombieState::Approach, nullptr);
    }

private:
    int _n = 0;
};

TEST_F(BehaviourTest, HitsLowerHealthAndTheHitThatKillsAnnouncesTheDeathOnce) {
    // This zombie is not hit, so it is the one still counted as live at the end of the test.
    ZombieValues none;
    none.Health = 0;
    EXPECT_EQ(Zombie(none)->CurrentHealth(), 1) << "a health of 0 is raised to 1";

    ZombieBehaviour* zombie = Zombie();
    auto* hit = zombie->Owner().FindChild("Hit")->GetComponent<Engine::ParticleEffect>();
    std::vector<Engine::SceneObject*> died;
    Events.OnEnemyDied.Add([&](Engine::SceneObject* z) { died.push_back(z); });

    zombie->ApplyDamage(0, Vec3(1, 0, 0));
    zombie->ApplyDamage(-4, Vec3(1, 0, 0));
    EXPECT_EQ(zombie->CurrentHealth(), 10);
    EXPECT_FALSE(hit->IsPlaying()) << "no effect for a hit that does nothing";

    // 10 health less 3 leaves 7. The later hit of 25 takes more than that, and health stops at 0
    // instead of going to -18.
    zombie->ApplyDamage(3, Vec3(1, 0, 0));
    EXPECT_EQ(zombie->CurrentHealth(), 7);
    EXPECT_TRUE(hit->IsPlaying());
    EXPECT_GT(Engine::Math::Dot(hit->GetTransform().Forward(), Vec3(1, 0, 0)), 0.999f) << "turned along the hit";

    Engine::SceneObject* object = &zombie->Owner();
    zombie->ApplyDamage(25, Vec3(1, 0, 0));
    // A hit on a dead zombie must change nothing: a second announcement would count the kill
    // twice. The object outlives its death until the frame ends, so it can still be called here.
    zombie->ApplyDamage(5, Vec3(1, 0, 0));
    EXPECT_EQ(zombie->CurrentHealth(), 0);
    EXPECT_FALSE(zombie->IsAlive());
    EXPECT_EQ(died, std::vector<Engine::SceneObject*>{object});
    EXPECT_EQ(Session.TotalLevelKills, 1);
    runtime.Step(1.0f / 60.0f);
    EXPECT_TRUE(LiveZombies().size() == 1u) << "the dead zombie's object is gone at the end of the frame";
}

TEST_F(BehaviourTest, AnimationStatesCrossFadeOnlyWhenTheStateChanges) {
    ZombieBehaviour* zombie = Zombie();
    Engine::Animator* animator = zombie->Animator();
    std::vector<std::string> entered;
    // Listening starts before the first request, so a repeated Run that restarted the state would
    // show up as a second entry.
    animator->StateChanged.Add([&](std::string s) { entered.push_back(s); });
    zombie->PlayAnimation(ZombieAnimationState::Run);
    zombie->PlayAnimation(ZombieAnimationState::Run);
    EXPECT_EQ(entered, std::vector<std::string>{"Run"});
    EXPECT_TRUE(animator->IsInTransition()) << "faded, not switched";
    // No frame has passed, so the fade to Run is still under way; a new state does not wait for
    // it.
    zombie->PlayAnimation(ZombieAnimationState::Attack);
    EXPECT_EQ(animator->CurrentState(), "Attack");
    EXPECT_EQ(ZombieBehaviour::GetAnimationName(static_cast<ZombieAnimationState>(9)), "");
}

TEST_F(BehaviourTest, TheAttackFadesInOverHalfTheTimeOfTheOtherStates) {
    // A state lasts 1 s on the test template: fades of 0.05 and 0.1 of it.
    const struct {
        ZombieAnimationState State;
        float Progress;  // after 0.025 s
    } cases[] = {{ZombieAnimationState::Run, 0.25f},
                 {ZombieAnimationState::Climb, 0.25f},
                 {ZombieAnimationState::Attack, 0.5f},
                 {ZombieAnimationState::Idle, 0.25f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(ZombieBehaviour::GetAnimationName(c.State));
        ZombieBehaviour* zombie = Zombie();
        Engine::Animator* animator = zombie->Animator();
        // From a state other than the one faded to.
        zombie->PlayAnimation(c.State == ZombieAnimationState::Run ? ZombieAnimationState::Climb
                                                                   : ZombieAnimationState::Run);
        // Half a second outlasts the 0.1 s fade into the starting state, so the fade measured next
        // begins from a settled animator.
        runtime.Step(0.5f);
        ASSERT_FALSE(animator->IsInTransition());
        zombie->PlayAnimation(c.State);
        ASSERT_TRUE(animator->IsInTransition());
        // 0.025 s is a quarter of a 0.1 s fade and half of a 0.05 s one.
        runtime.Step(0.025f);
        EXPECT_NEAR(animator->TransitionProgress(), c.Progress, 1e-3f);
    }
}

TEST_F(BehaviourTest, GroundStepWalksAlongItsFacingAndClimbStepCoversMostOfTheWay) {
    ZombieBehaviour* zombie = Zombie();
    zombie->GetTransform().SetPositionAndRotation({5.0f, 0.3f, 0.0f}, Engine::Math::LookRotation({-1, 0, 0}));
    // The step sets the frame time that the next call moves by: 20 units a second over 0.05 s is 1
    // unit.
    runtime.Step(0.05f);
    // Asked to go sideways, it turns only a little this frame and walks where it faces.
    zombie->GroundStep(Vec3(0, 0, 1), 20.0f, 10.0f, 0.0f, {});
    const Vec3 p = zombie->GetTransform().Position();
    EXPECT_NEAR(Engine::Math::Distance(Engine::Math::Flat(p), Vec3(5, 0, 0)), 1.0f, 1e-4f);
    EXPECT_LT(p.x, 4.01f) << "mostly along its old facing";
    EXPECT_FLOAT_EQ(p.y, 0.0f);

    zombie->SetPosition({1.0f, 2.0f, 3.0f});
    // The target lies 1 above the zombie, and one step covers 0.9 of the gap: 2 + 0.9 = 2.9.
    zombie->ApplyClimbStep({1.0f, 3.0f, 3.0f}, Vec3(0, 0, 1), 360.0f, {});
    EXPECT_NEAR(zombie->GetTransform().Position().y, 2.9f, 1e-5f);
}

TEST_F(BehaviourTest, ChasingSetsTheAgentsPaceFromTheZombiesSpeeds) {
    ZombieBehaviour* zombie = Zombie();
    ASSERT_EQ(zombie->GetComponent<Engine::NavMeshAgent>(), nullptr);
    zombie->EnableAgentAndChase(nullptr, 3.0f, 200.0f, {});
    Engine::NavMeshAgent* agent = zombie->NavMeshAgent();
    ASSERT_NE(agent, nullptr) << "added when the zombie has none";
    EXPECT_TRUE(agent->Enabled());
    EXPECT_FLOAT_EQ(agent->Speed(), 3.0f);
    // The acceleration is not passed in; it comes out at twice the speed of 3.
    EXPECT_FLOAT_EQ(agent->Acceleration(), 6.0f);
    EXPECT_FLOAT_EQ(agent->AngularSpeed(), 200.0f);
    EXPECT_TRUE(agent->UpdateRotation());
    zombie->DisableAgent();
    EXPECT_FALSE(agent->Enabled());
}

}  // namespace
}  // namespace ZombieTests
