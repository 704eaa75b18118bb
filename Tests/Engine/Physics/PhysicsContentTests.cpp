/*
 * Checks that layers, colliders and bodies written as JSON reach the physics world of a booted
 * host. The fixture writes a small assets folder, registers the counting component, boots a host
 * on that folder and steps once so the scene is live. One test then reads the templates and
 * queries the crate placed by the scene; the other copies a bullet and lets it meet that crate
 * through the host's own frame. The component has to be registered before the boot, because the
 * templates name it.
 */
#include <gtest/gtest.h>

#include "Engine/Content/ComponentRegistry.h"
#include "Engine/Content/TemplateLibrary.h"
#include "Engine/Physics/Physics.h"
#include "Engine/TestKit/TestHost.h"
#include "Tests/Engine/Physics/PhysicsTestScene.h"

namespace PhysicsTests {
namespace {

// Counts the trigger contacts its object hears of.
class HitCounter : public Behaviour {
    ENGINE_COMPONENT(HitCounter)
public:
    // Goes up by one per enter and is not reset, so the tests check running totals.
    int Hits = 0;

protected:
    void OnTriggerEnter(Component*) override { ++Hits; }
};

// A game folder of its own: layers, a crate template with every collider kind,
// a bullet template, and a scene with one crate on the "GridCell" layer.
struct PhysicsContent : ::testing::Test {
    // Declared before the host so that it is destroyed after it: the folder outlives the host that
    // reads from it.
    TempFolder assets{"roof-physics"};
    LogCapture log;
    // Built in SetUp and not as a plain member, because the files have to be written first.
    std::unique_ptr<TestHost> test;

    void SetUp() override {
        // A name's place in the list is its layer number, so GridCell is 2 and Building is 3.
        assets.Write("Layers.json", R"(["Default", "", "GridCell", "Building"])");
        // The box spans y 0 to 1 and the trigger sphere floats above it from 2.75 to 3.25, leaving
        // a gap between the two. The capsule starts disabled, and one HitCounter hears for the
        // whole object.
        assets.Write("Templates/Crate.json", R"({
            "layer": "Building",
            "components": [
                {"type": "BoxCollider", "_center": [0, 0.5, 0], "_size": [2, 1, 2]},
                {"type": "SphereCollider", "_center": [0, 3, 0], "_radius": 0.25, "_isTrigger": true},
                {"type": "CapsuleCollider", "_radius": 0.2, "_height": 3, "_direction": 0, "_enabled": false},
                {"type": "HitCounter"}
            ]
        })");
        assets.Write("Templates/Bullet.json", R"({
            "components": [
                {"type": "SphereCollider", "_radius": 0.1, "_isTrigger": true},
                {"type": "KinematicBody", "_useGravity": true, "_isKinematic": false},
                {"type": "HitCounter"}
            ]
        })");
        assets.Write("Scenes/BuildList.json", R"(["Scenes/Yard.json"])");
        // The layer given here overrides the template's Building, which the masked raycasts below
        // depend on. The crate stands at x 4.
        assets.Write("Scenes/Yard.json", R"({"name": "Yard", "objects": [
            {"template": "Crate", "name": "Crate", "layer": "GridCell", "position": [4, 0, 0]}
        ]})");
        TestHostOptions options;
        options.AssetsDir = assets.Path();
        options.ProjectContextTemplate = "";
        test = std::make_unique<TestHost>(options);
        test->Host().Registry().Register<HitCounter>();
        // A fatal failure in SetUp also keeps the test body from running, so the tests can count
        // on a booted host.
        ASSERT_TRUE(test->Boot());
        test->Step();  // the scene goes live at the end of the frame
    }
};

TEST_F(PhysicsContent, TheHostsWorldReadsCollidersAndLayersFromContent) {
    EXPECT_EQ(PhysicsWorld::Current(), &test->Host().GetPhysics());
    EXPECT_EQ(LayerMask::NameToLayer("GridCell"), 2);
    EXPECT_EQ(LayerMask::NameToLayer("Roof"), -1);
    EXPECT_EQ(LayerMask::GetMask({"GridCell", "Building"}), (1 << 2) | (1 << 3));

    // These checks read the template itself and not a copy, so they show what was parsed from the
    // file.
    const SceneObject* crateTemplate = test->Host().Templates().Get("Crate");
    ASSERT_NE(crateTemplate, nullptr);
    auto* box = crateTemplate->GetComponent<BoxCollider>();
    auto* sphere = crateTemplate->GetComponent<SphereCollider>();
    auto* capsule = crateTemplate->GetComponent<CapsuleCollider>();
    ASSERT_TRUE(box && sphere && capsule);
    EXPECT_EQ(box->Center(), Vec3(0, 0.5f, 0));
    EXPECT_EQ(box->Size(), Vec3(2, 1, 2));
    EXPECT_FALSE(box->IsTrigger());
    EXPECT_TRUE(box->Enabled());
    EXPECT_FLOAT_EQ(sphere->Radius(), 0.25f);
    EXPECT_TRUE(sphere->IsTrigger());
    EXPECT_FLOAT_EQ(capsule->Radius(), 0.2f);
    EXPECT_FLOAT_EQ(capsule->Height(), 3.0f);
    EXPECT_EQ(capsule->Direction(), 0);
    EXPECT_FALSE(capsule->Enabled());
    EXPECT_EQ(box->World(), nullptr) << "template colliders never join the world";

    const SceneObject* bulletTemplate = test->Host().Templates().Get("Bullet");
    ASSERT_NE(bulletTemplate, nullptr);
    auto* body = bulletTemplate->GetComponent<KinematicBody>();
    ASSERT_NE(body, nullptr);
    EXPECT_TRUE(body->UseGravity());
    EXPECT_FALSE(body->IsKinematic());

    // The scene's crate: its box and sphere take part, the disabled capsule does not.
    const auto& colliders = test->Host().GetPhysics().Colliders();
    // A fatal check, because the lines below index the list. The box comes first, as in the
    // template, so `colliders[0]` is the box.
    ASSERT_EQ(colliders.size(), 2u);
    EXPECT_EQ(colliders[0]->Name(), "Crate");
    EXPECT_EQ(colliders[0]->Layer(), 2);

    RaycastHit hit;
    // With triggers left out the ray passes the sphere and meets the top of the box at y 1.
    ASSERT_TRUE(Physics::Raycast(Vec3(4, 10, 0), Vec3(0, -1, 0), hit, 100, LayerMask::GetMask({"GridCell"}), false));
    EXPECT_EQ(hit.Collider, colliders[0]);
    EXPECT_NEAR(hit.Point.y, 1.0f, 1e-5f);
    // The same ray finds nothing on Building, the template's layer, since the scene placed the
    // crate on GridCell.
    EXPECT_FALSE(Physics::Raycast(Vec3(4, 10, 0), Vec3(0, -1, 0), hit, 100, LayerMask::GetMask({"Building"})));
    ASSERT_TRUE(Physics::Raycast(Vec3(4, 10, 0), Vec3(0, -1, 0), hit, 100, LayerMask::GetMask({"GridCell"})));
    EXPECT_TRUE(hit.Collider->IsTrigger()) << "with triggers, the sphere above the box is met first";
    // The message is built only when the check fails, so `front` is not called on an empty list.
    EXPECT_TRUE(log.Entries().empty()) << log.Texts().front();
}

TEST_F(PhysicsContent, CopiesKeepTheirFlagsAndBulletsRaiseContactsThroughTheHostsFrame) {
    const SceneObject* bulletTemplate = test->Host().Templates().Get("Bullet");
    ASSERT_NE(bulletTemplate, nullptr);
    // Placed straight above the crate at y 8, well clear of its sphere, so the first step should
    // count nothing.
    SceneObject* bullet = Instantiate(*bulletTemplate, Vec3(4, 8, 0), Math::Identity());
    ASSERT_NE(bullet, nullptr);
    EXPECT_EQ(bullet->GetComponent<Collider>()->World(), &test->Host().GetPhysics());
    EXPECT_TRUE(bullet->GetComponent<SphereCollider>()->IsTrigger());

    SceneObject* crate = test->GetRuntime().ActiveScene()->Find("Crate");
    ASSERT_NE(crate, nullptr);
    auto* crateHits = crate->GetComponent<HitCounter>();
    auto* bulletHits = bullet->GetComponent<HitCounter>();

    test->Step();
    EXPECT_EQ(bulletHits->Hits, 0);
    // The centres are 0.2 apart and the radii add up to 0.35, so the two trigger spheres overlap.
    bullet->GetTransform().SetPosition({4, 3.2f, 0});  // into the crate's trigger sphere
    test->Step();
    EXPECT_EQ(bulletHits->Hits, 1);
    EXPECT_EQ(crateHits->Hits, 1);
    bullet->GetTransform().SetPosition({4, 0.5f, 0});  // out of the sphere, into the solid box
    // Entering the box is a new pair and adds one to both counters. The two extra steps would push
    // the totals past 2 if a lasting contact were reported again.
    test->Step(3);
    EXPECT_EQ(bulletHits->Hits, 2);
    EXPECT_EQ(crateHits->Hits, 2);
}

}  // namespace
}  // namespace PhysicsTests
