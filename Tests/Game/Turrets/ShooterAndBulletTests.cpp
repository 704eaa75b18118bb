/*
 * Fires hand-built turrets at known places, then checks the bullets that appear and what those
 * bullets do in flight. The shooter tests call TryShoot directly and read the live bullets before
 * any frame runs, so positions and headings are still those of the launch. The bullet tests skip
 * the shooters: they instantiate a copy of the bullet template, call Init with the damage and then
 * run frames until the copy hits something or expires. Template bullets, live bullets, the scene
 * and the frame length come from the shared fixture, which both test suite names stand for.
 */
#include "Engine/Media/ParticleEffect.h"
#include "Engine/Physics/BoxCollider.h"
#include "TurretFixture.h"

namespace TurretTests {
namespace {

using Shooters = TurretFixture;
using Bullets = TurretFixture;

// Yaw of a bullet relative to world forward, in degrees.
float Yaw(const BulletBehaviour* b) {
    // Flattening the forward first drops the pitch, so a bullet that also climbs or dips reports
    // its heading alone. The sign is positive towards +X: a forward of (1, 0, 0) gives 90.
    return Engine::Math::SignedAngle(Engine::Math::Forward(), Engine::Math::Flat(b->GetTransform().Forward()),
                                     Engine::Math::Up());
}

TEST_F(Shooters, SingleShotLeavesFromTheMuzzleWithTheDamageAndPlaysOnce) {
    SceneObject* turret = scene->CreateObject("Turret");
    turret->GetTransform().SetPosition({1.0f, 0.0f, 2.0f});
    SceneObject* muzzle = turret->AddChild(std::make_unique<SceneObject>("Muzzle"));
    muzzle->GetTransform().SetLocalPosition({0.0f, 0.5f, 0.4f});
    // Turning the turret after placing the muzzle makes the world pose differ from the local one.
    // The offset (0, 0.5, 0.4) swings round to (0.4, 0.5, 0), so the bullet has to start at (1.4,
    // 0.5, 2). A shooter that used the local position or the turret's own would miss that point.
    turret->GetTransform().SetRotation(Engine::Math::Euler(0.0f, 90.0f, 0.0f));
    auto* vfx = turret->AddComponent<Engine::ParticleEffect>();
    auto* shooter = turret->AddComponent<WiredSingle>();
    shooter->Wire(BulletTemplate(), vfx);
    shooter->SetMuzzle(&muzzle->GetTransform());

    ASSERT_TRUE(shooter->TryShoot(nullptr, 2.5f));
    auto bullets = LiveBullets();
    ASSERT_EQ(bullets.size(), 1u);
    EXPECT_NEAR(Engine::Math::Distance(bullets[0]->GetTransform().Position(), muzzle->GetTransform().Position()), 0.0f,
                1e-5f);
    EXPECT_NEAR(Yaw(bullets[0]), 90.0f, 1e-3f);
    EXPECT_FLOAT_EQ(bullets[0]->Damage(), 2.5f);
    // The bullet is a root object, so turning or removing the turret later does not carry it
    // along.
    EXPECT_EQ(bullets[0]->OwnerPtr()->Parent(), nullptr);
    auto* body = bullets[0]->Owner().GetComponent<Engine::KinematicBody>();
    EXPECT_TRUE(body->IsKinematic());
    EXPECT_FALSE(body->UseGravity());
    EXPECT_TRUE(vfx->IsPlaying());

    shooter->SetMuzzle(nullptr);
    ASSERT_TRUE(shooter->TryShoot(nullptr, 1.0f));
    // Index 1 is the second shot: no frame has run, so the first bullet is still alive and listed
    // ahead of it.
    EXPECT_NEAR(Engine::Math::Distance(LiveBullets()[1]->GetTransform().Position(), turret->GetTransform().Position()),
                0.0f, 1e-5f)
        << "without a muzzle the bullet leaves from the root";
}

// TryShoot reports false when there is no template to copy, and the refusal has to come before the
// effect starts. Both shooters share one effect here, so a single check covers either of them
// playing it.
TEST_F(Shooters, WithoutBulletTemplateNothingLeavesOrPlays) {
    SceneObject* turret = scene->CreateObject("Turret");
    auto* vfx = turret->AddComponent<Engine::ParticleEffect>();
    auto* single = turret->AddComponent<WiredSingle>();
    single->Wire(nullptr, vfx);
    auto* spread = turret->AddComponent<WiredSpread>();
    spread->Wire(nullptr, vfx);
    EXPECT_FALSE(single->TryShoot(nullptr, 1.0f));
    EXPECT_FALSE(spread->TryShoot(nullptr, 1.0f));
    EXPECT_FALSE(vfx->IsPlaying());
    EXPECT_TRUE(LiveBullets().empty());
}

// The shot feedback plays on every shot that leaves a bullet, from either shooter.
TEST_F(Shooters, AShotThatLeavesABulletPlaysTheShotFeedback) {
    for (bool spread : {false, true}) {
        for (bool withBullet : {true, false}) {
            SCOPED_TRACE(testing::Message() << (spread ? "spread" : "single") << (withBullet ? " with" : " without")
                                            << " a bullet template");
            // Each pass builds its own turret and feedback player, so a player started by an
            // earlier pass cannot make a later one look as if it had played.
            SceneObject* turret = scene->CreateObject("Turret");
            SceneObject* barrel = turret->AddChild(std::make_unique<SceneObject>("Barrel"));
            auto* feedback = turret->AddComponent<Engine::FeedbackPlayer>();
            Engine::FeedbackStep pop;
            pop.Kind = Engine::FeedbackStepKind::ScalePop;
            pop.Target = &barrel->GetTransform();
            pop.Delay = 1.0f;  // still waiting right after the shot
            feedback->Steps().push_back(pop);
            BulletBehaviour* bullet = withBullet ? BulletTemplate() : nullptr;
            // The wiring calls are made on the concrete types, while the shot goes through the
            // base pointer, so both shooters are held to the same TryShoot contract.
            TurretShooterBase* shooter = nullptr;
            if (spread) {
                auto* s = turret->AddComponent<WiredSpread>();
                s->Wire(bullet);
                s->WireFeedback(feedback);
                s->Muzzles().push_back(&barrel->GetTransform());
                shooter = s;
            } else {
                auto* s = turret->AddComponent<WiredSingle>();
                s->Wire(bullet);
                s->WireFeedback(feedback);
                s->SetMuzzle(&barrel->GetTransform());
                shooter = s;
            }
            // Rules out a player that is already running once its step is added; otherwise the
            // check after the shot would prove nothing.
            ASSERT_FALSE(feedback->IsPlaying());
            EXPECT_EQ(shooter->TryShoot(nullptr, 1.0f), withBullet);
            EXPECT_EQ(feedback->IsPlaying(), withBullet);
        }
    }
}

struct FanCase {
    const char* Name;
    int Pellets;
    float Spread;
    // Expected headings in degrees, in firing order; the length is also the number of bullets the
    // shot must leave.
    std::vector<float> Yaws;
};

// The fixture is already a gtest test class, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class FanTest : public TurretFixture, public ::testing::WithParamInterface<FanCase> {};

TEST_P(FanTest, PelletsFanOutAboutTheVertical) {
    const FanCase& c = GetParam();
    SceneObject* turret = scene->CreateObject("Turret");
    SceneObject* muzzle = turret->AddChild(std::make_unique<SceneObject>("Muzzle"));
    // A pitched muzzle: the fan still turns about world up and keeps the pitch.
    muzzle->GetTransform().SetLocalRotation(Engine::Math::Euler(-10.0f, 0.0f, 0.0f));
    auto* shooter = turret->AddComponent<WiredSpread>();
    shooter->Wire(BulletTemplate());
    shooter->SetPattern(c.Pellets, c.Spread);
    shooter->Muzzles().push_back(&muzzle->GetTransform());

    ASSERT_TRUE(shooter->TryShoot(nullptr, 3.0f));
    auto bullets = LiveBullets();
    ASSERT_EQ(bullets.size(), c.Yaws.size());
    for (std::size_t i = 0; i < bullets.size(); ++i) {
        EXPECT_NEAR(Yaw(bullets[i]), c.Yaws[i], 1e-3f) << "pellet " << i;
        // Turning about world up leaves the height of the forward vector alone, about 0.174 in
        // size for 10 degrees of pitch. Turning about the muzzle's own tilted up would shrink it
        // to about 0.168 for the pellets 15 degrees out.
        EXPECT_NEAR(bullets[i]->GetTransform().Forward().y, muzzle->GetTransform().Forward().y, 1e-5f);
        EXPECT_FLOAT_EQ(bullets[i]->Damage(), 3.0f) << "every pellet carries the whole damage";
    }
}

// Pellets start at minus half the spread and step by spread / (pellets - 1): 5 over 30 degrees
// gives -15 and steps of 7.5. A lone pellet has no gap to divide by and stays at the starting
// edge, -15 rather than 0. A count of 0 is raised to 1, so a spread of 40 leaves one pellet at
// -20.
INSTANTIATE_TEST_SUITE_P(Cases, FanTest,
                         ::testing::Values(FanCase{"FivePellets", 5, 30.0f, {-15.0f, -7.5f, 0.0f, 7.5f, 15.0f}},
                                           FanCase{"OnePelletLeavesAtTheFansEdge", 1, 30.0f, {-15.0f}},
                                           FanCase{"ZeroPelletsCountAsOne", 0, 40.0f, {-20.0f}},
                                           FanCase{"NoSpreadOverlaps", 3, 0.0f, {0.0f, 0.0f, 0.0f}}),
                         [](const auto& testInfo) { return std::string(testInfo.param.Name); });

TEST_F(Shooters, AMissingMuzzleFiresItsFanFromTheRootAndEffectsPlayOnce) {
    SceneObject* turret = scene->CreateObject("Turret");
    SceneObject* left = turret->AddChild(std::make_unique<SceneObject>("Left"));
    left->GetTransform().SetLocalPosition({-1.0f, 0.0f, 0.0f});
    SceneObject* right = turret->AddChild(std::make_unique<SceneObject>("Right"));
    right->GetTransform().SetLocalPosition({1.0f, 0.0f, 0.0f});
    SceneObject* gone = turret->AddChild(std::make_unique<SceneObject>("Gone"));

    SceneObject* hudObject = scene->CreateObject("Hud");
    auto* fill = hudObject->AddComponent<Engine::UiImage>();
    auto* hud = hudObject->AddComponent<TurretHudUI>();
    (void)fill;
    auto* shooter = turret->AddComponent<WiredSpread>();
    shooter->Wire(BulletTemplate(), nullptr, hud);
    shooter->SetPattern(2, 10.0f);
    shooter->Muzzles() = {&left->GetTransform(), &gone->GetTransform(), &right->GetTransform()};
    // Destroyed only after it was put in the list, so the list still has three entries and the
    // middle one refers to an object that is gone.
    Engine::DestroyImmediate(gone);

    // The clock is set by hand to a value that the display can only report if the shot passed it
    // on.
    Engine::Time::State().Time = 5.0f;
    ASSERT_TRUE(shooter->TryShoot(nullptr, 1.0f));
    auto bullets = LiveBullets();
    // Three muzzles with two pellets each, in muzzle order: 0 and 1 from the left, 2 and 3 from
    // the missing one, 4 and 5 from the right.
    ASSERT_EQ(bullets.size(), 6u);
    EXPECT_FLOAT_EQ(bullets[0]->GetTransform().Position().x, -1.0f);
    EXPECT_FLOAT_EQ(bullets[2]->GetTransform().Position().x, 0.0f) << "the missing muzzle's fan leaves from the root";
    EXPECT_FLOAT_EQ(bullets[4]->GetTransform().Position().x, 1.0f);
    EXPECT_FLOAT_EQ(static_cast<float>(hud->LastShotTime()), 5.0f) << "the display heard of the shot";

    shooter->Muzzles().clear();
    ASSERT_TRUE(shooter->TryShoot(nullptr, 1.0f));
    EXPECT_EQ(LiveBullets().size(), 8u) << "no muzzles: one fan from the root";
}

// ---- Bullets ----

TEST_F(Bullets, FlyStraightOnGameTimeAndExpireWhenTheLifetimeIsFlown) {
    // A quarter second adds up without rounding error, so twelve frames make exactly 3 s and the
    // bullet's last frame is certain. Each frame covers 20 * 0.25 = 5 units.
    Delta = 0.25f;
    BulletBehaviour* prefab = BulletTemplate(20.0f, 3.0f);
    Engine::SceneObject* copy =
        Engine::Instantiate(prefab->Owner(), Vec3(0.0f), Engine::Math::Euler(0.0f, 90.0f, 0.0f));
    auto* bullet = copy->GetComponent<BulletBehaviour>();
    bullet->Init(1.0f);
    // The reference turns empty when the object is destroyed; the raw pointer must not be used
    // after the last frame.
    Engine::Ref<Engine::SceneObject> ref(copy);

    Frame(11);
    ASSERT_TRUE(ref) << "2.75 s flown";
    EXPECT_NEAR(copy->GetTransform().Position().x, 20.0f * 2.75f, 1e-3f);
    EXPECT_NEAR(copy->GetTransform().Position().z, 0.0f, 1e-3f);
    Frame();
    EXPECT_FALSE(ref) << "gone in the frame its flown time reaches 3 s";
}

// Damage is what the bullet is given, Hit the whole number the target must receive.
struct RoundCase {
    float Damage;
    int Hit;
};

class BulletRounding : public TurretFixture, public ::testing::WithParamInterface<RoundCase> {};

TEST_P(BulletRounding, HitsForTheDamageRoundedHalfToEven) {
    SceneObject* target = scene->CreateObject("Target");
    target->GetTransform().SetPosition({0.0f, 0.0f, 1.0f});
    target->AddComponent<Engine::BoxCollider>();
    auto* atk = target->AddComponent<TestAttackable>();

    BulletBehaviour* prefab = BulletTemplate();
    SceneObject* copy = Engine::Instantiate(prefab->Owner(), Vec3(0.0f), Engine::Math::Identity());
    copy->GetComponent<BulletBehaviour>()->Init(GetParam().Damage);
    Engine::Ref<Engine::SceneObject> ref(copy);
    Frame(10);
    // Holds for the cases that round to 0 as well: the hit is still delivered and still uses up
    // the bullet.
    ASSERT_EQ(atk->Hits.size(), 1u);
    EXPECT_EQ(atk->Hits[0], GetParam().Hit);
    EXPECT_NEAR(atk->LastDirection.z, 1.0f, 1e-5f) << "the bullet's forward";
    EXPECT_FALSE(ref) << "used up by the hit";
}

// 1.5 and 2.5 both give 2, which tells half-to-even from rounding halves up, where 2.5 would give
// 3. The negative damage arrives as 0, so a hit cannot heal.
INSTANTIATE_TEST_SUITE_P(Cases, BulletRounding,
                         ::testing::Values(RoundCase{1.5f, 2}, RoundCase{2.5f, 2}, RoundCase{3.5f, 4},
                                           RoundCase{0.4f, 0}, RoundCase{2.6f, 3}, RoundCase{-3.0f, 0}));

TEST_F(Bullets, PassDeadTargetsAndWallsAndStopAtTheFirstLiveAttackable) {
    // Puts one obstacle on the bullet's path along Z and returns its attackable, or null for a
    // plain wall. With onParent the collider sits on a child, so the bullet has to look up the
    // hierarchy to find the attackable.
    auto place = [&](const char* name, float z, bool attackable, bool alive, bool onParent = false) {
        SceneObject* o = scene->CreateObject(name);
        o->GetTransform().SetPosition({0.0f, 0.0f, z});
        TestAttackable* atk = nullptr;
        if (attackable) {
            atk = o->AddComponent<TestAttackable>();
            atk->Alive = alive;
        }
        SceneObject* holder = onParent ? o->AddChild(std::make_unique<SceneObject>("Collider")) : o;
        // Boxes 0.2 deep at one-unit spacing leave gaps of 0.8, so the obstacles are met one after
        // another.
        holder->AddComponent<Engine::BoxCollider>()->SetSize({1.0f, 1.0f, 0.2f});
        return atk;
    };
    place("Wall", 1.0f, false, false);
    TestAttackable* dead = place("Dead", 2.0f, true, false);
    TestAttackable* live = place("Live", 3.0f, true, true, /*onParent=*/true);
    TestAttackable* behind = place("Behind", 4.0f, true, true);

    BulletBehaviour* prefab = BulletTemplate(6.0f, 3.0f);
    SceneObject* copy = Engine::Instantiate(prefab->Owner(), Vec3(0.0f), Engine::Math::Identity());
    copy->GetComponent<BulletBehaviour>()->Init(2.0f);
    Frame(60);
    EXPECT_TRUE(dead->Hits.empty());
    ASSERT_EQ(live->Hits.size(), 1u) << "the attackable on the collider's parent is hit";
    EXPECT_EQ(live->Hits[0], 2);
    EXPECT_TRUE(behind->Hits.empty());
}

TEST_F(Bullets, ABulletTouchingTwoLiveTargetsAtOnceHitsOnlyOne) {
    std::vector<TestAttackable*> targets;
    for (float x : {-0.05f, 0.05f}) {
        SceneObject* o = scene->CreateObject("Target");
        // The boxes span x -0.3 to 0.2 and -0.2 to 0.3 with their front faces level at z 0.75, so
        // a bullet flying along x 0 meets both together.
        o->GetTransform().SetPosition({x, 0.0f, 1.0f});
        o->AddComponent<Engine::BoxCollider>()->SetSize({0.5f, 0.5f, 0.5f});
        targets.push_back(o->AddComponent<TestAttackable>());
    }
    BulletBehaviour* prefab = BulletTemplate();
    SceneObject* copy = Engine::Instantiate(prefab->Owner(), Vec3(0.0f), Engine::Math::Identity());
    copy->GetComponent<BulletBehaviour>()->Init(1.0f);
    Frame(10);
    // Only the sum is checked, because which of the two takes the hit is left open.
    EXPECT_EQ(targets[0]->Hits.size() + targets[1]->Hits.size(), 1u);
}

}  // namespace
}  // namespace TurretTests

namespace TurretTests {
namespace {

// A slow frame carries a bullet at the template speed (20 per second) two units
// at once, across a zombie-sized target that neither pose touches: the physics
// world's sweep of fast bodies still finds the contact.
TEST_F(TurretFixture, ALongFrameStepCannotCarryABulletThroughATarget) {
    Delta = 0.1f;
    SceneObject* target = scene->CreateObject("Zombie");
    target->GetTransform().SetPosition({0.0f, 0.0f, 1.0f});
    auto* capsule = target->AddComponent<Engine::SphereCollider>();
    capsule->SetRadius(0.28f);
    auto* atk = target->AddComponent<TestAttackable>();
    SceneObject* dead = scene->CreateObject("Dead");
    // This sphere spans z 0.5 to 0.7 and the live one 0.72 to 1.28, so the sweep from 0.3 meets
    // the dead target first. Stopping at the first contact found would lose the live hit.
    dead->GetTransform().SetPosition({0.0f, 0.0f, 0.6f});
    dead->AddComponent<Engine::SphereCollider>()->SetRadius(0.1f);
    dead->AddComponent<TestAttackable>()->Alive = false;

    BulletBehaviour* prefab = BulletTemplate(20.0f, 3.0f);
    SceneObject* copy = Engine::Instantiate(prefab->Owner(), {0.0f, 0.0f, 0.3f}, Engine::Math::Identity());
    copy->GetComponent<BulletBehaviour>()->Init(1.0f);
    Engine::Ref<Engine::SceneObject> ref(copy);
    Frame();
    ASSERT_EQ(atk->Hits.size(), 1u) << "from z 0.3 to 2.3 in one step, past the dead one, into the live one";
    EXPECT_FALSE(ref);
}

}  // namespace
}  // namespace TurretTests
