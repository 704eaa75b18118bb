/*
 * Runs rays, sphere casts and sphere overlaps against small box and sphere scenes and checks which
 * colliders come back, in what order and at what distance. Most tests use the shared scene
 * fixture, whose helpers create the colliders. The queries are static calls that name no world, so
 * they answer from the current PhysicsWorld. Some checks run both right after a change and again
 * after Step, since the answer must not depend on whether a frame has passed. The last two tests
 * make their own worlds to cover attaching, nesting and layer names.
 */
#include <algorithm>
#include <cmath>
#include <vector>

#include "Engine/Content/AssetDatabase.h"
#include "Engine/Physics/LayerTable.h"
#include "Engine/Physics/LayerMask.h"
#include "Engine/Physics/Physics.h"
#include "Tests/Engine/Physics/PhysicsTestScene.h"

namespace PhysicsTests {
namespace {

// Starts at y 10 and points straight down, so a hit distance is 10 minus the height of the
// surface: a unit box centred at y 6 has its top at 6.5 and is hit at 3.5.
const Ray Down(Vec3(0, 10, 0), Vec3(0, -1, 0));

// Keeps the order of the hits, so comparing the result also checks the sorting.
std::vector<Collider*> HitColliders(const std::vector<RaycastHit>& hits) {
    std::vector<Collider*> out;
    for (auto& h : hits) out.push_back(h.Collider);
    return out;
}

using PhysicsQueries = PhysicsScene;

TEST_F(PhysicsQueries, LayerMaskAndTriggerFlagFilterEveryQuery) {
    // A trigger on layer 3 above a solid on layer 5, both under the ray and the sphere.
    auto* trigger = Box("Trigger", {0, 2, 0});
    trigger->SetIsTrigger(true);
    trigger->Owner().SetLayer(3);
    auto* solid = Box("Solid", {0, 0, 0});
    solid->Owner().SetLayer(5);

    struct Filter {
        const char* Name;
        int Mask;
        bool Triggers;
        // The nearest match, expected from the single-hit forms; All is what the list forms must
        // return, in order.
        Collider* First;  // null: nothing
        std::vector<Collider*> All;
    };
    const std::vector<Filter> filters = {
        {"everything", AllLayers, true, trigger, {trigger, solid}},
        {"triggers left out", AllLayers, false, solid, {solid}},
        {"layer 5 only", 1 << 5, true, solid, {solid}},
        {"layer 3 only", 1 << 3, true, trigger, {trigger}},
        {"layer 3 without triggers", 1 << 3, false, nullptr, {}},
        {"no layers", 0, true, nullptr, {}},
    };
    // The buffer-filling forms share one buffer across the cases: what an earlier
    // case left in it must not show in a later one.
    std::vector<RaycastHit> hitBuffer;
    // The last two filters match nothing, so they also show that a query empties a buffer still
    // holding earlier results.
    std::vector<Collider*> overlapBuffer;
    // Once right after the colliders came, once with the scene settled for frames.
    for (int pass = 0; pass < 2; ++pass) {
        if (pass == 1) Step(2);
        for (const Filter& f : filters) {
            SCOPED_TRACE(std::string(f.Name) + (pass == 1 ? ", settled" : ""));
            RaycastHit hit;
            bool hits = Physics::Raycast(Down, 100, hit, f.Mask, f.Triggers);
            // The hit is read only when the call reports success, so a miss compares as null
            // whatever an earlier case left in it.
            EXPECT_EQ(hits ? hit.Collider : nullptr, f.First);
            EXPECT_EQ(HitColliders(Physics::RaycastAll(Down, 100, f.Mask, f.Triggers)), f.All);
            EXPECT_EQ(Physics::RaycastAll(Down, hitBuffer, 100, f.Mask, f.Triggers), f.All.size());
            EXPECT_EQ(HitColliders(hitBuffer), f.All);
            hits = Physics::SphereCast(Down, 0.25f, hit, 100, f.Mask, f.Triggers);
            EXPECT_EQ(hits ? hit.Collider : nullptr, f.First);
            // Both boxes are 0.5 from the centre at y 1: the trigger's bottom is at 1.5 and the
            // solid's top at 0.5. The tie goes to the older collider, so the trigger comes first
            // here as well.
            EXPECT_EQ(Physics::OverlapSphere({0, 1, 0}, 1.0f, f.Mask, f.Triggers), f.All);
            EXPECT_EQ(Physics::OverlapSphere({0, 1, 0}, 1.0f, overlapBuffer, f.Mask, f.Triggers), f.All.size());
            EXPECT_EQ(overlapBuffer, f.All);
        }
    }

    // A layer or trigger flag changed after those queries counts from the next one.
    solid->Owner().SetLayer(3);
    // Both boxes are now solid and on layer 3, so a mask of that layer without triggers must
    // return the two of them, and layer 5 must be empty.
    trigger->SetIsTrigger(false);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Down, 100, hit, 1 << 3, false));
    EXPECT_EQ(hit.Collider, trigger);
    EXPECT_EQ(HitColliders(Physics::RaycastAll(Down, 100, 1 << 3, false)), (std::vector<Collider*>{trigger, solid}));
    EXPECT_EQ(Physics::OverlapSphere({0, 1, 0}, 1.0f, 1 << 5, true), std::vector<Collider*>{});

    // A layer changed while nothing moves, after the scene settled.
    Step(2);
    // Only the layer changes here and no pose does, so a world that refreshed its filter data on
    // movement alone would still find the box on layer 5.
    solid->Owner().SetLayer(7);
    ASSERT_TRUE(Physics::Raycast(Down, 100, hit, 1 << 7, true));
    EXPECT_EQ(hit.Collider, solid);
    EXPECT_FALSE(Physics::SphereCast(Down, 0.25f, hit, 100, 1 << 5, true)) << "nothing is left on layer 5";
}

// Box tops are at 6.5, 4.5, 4.5 and 0.5, which puts the hits at 3.5, 5.5, 5.5 and 9.5. Far is
// created first and Near between the twins, so creation order alone cannot give the expected list.
// A length of 6 keeps the twins at 5.5 and drops Far at 9.5.
TEST_F(PhysicsQueries, NearestHitWinsAndTiesGoToTheOlderCollider) {
    auto* far = Box("Far", {0, 0, 0});
    auto* twinA = Box("TwinA", {0, 4, 0});
    auto* near = Box("Near", {0, 6, 0});
    auto* twinB = Box("TwinB", {0, 4, 0});

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Down, hit));
    EXPECT_EQ(hit.Collider, near);
    EXPECT_FLOAT_EQ(hit.Distance, 3.5f);

    EXPECT_EQ(HitColliders(Physics::RaycastAll(Down, 100)), (std::vector<Collider*>{near, twinA, twinB, far}));
    EXPECT_EQ(HitColliders(Physics::RaycastAll(Down, 6.0f)), (std::vector<Collider*>{near, twinA, twinB}))
        << "the length cuts the far box off";
    std::vector<RaycastHit> buffer;
    Physics::RaycastAll(Down, buffer, 100);
    const auto all = Physics::RaycastAll(Down, 100);
    ASSERT_EQ(buffer.size(), all.size());
    // The two forms must agree exactly, not just nearly, so distances, points and normals are
    // compared without a tolerance.
    for (std::size_t i = 0; i < all.size(); ++i) {
        EXPECT_EQ(buffer[i].Collider, all[i].Collider);
        EXPECT_EQ(buffer[i].Distance, all[i].Distance);
        EXPECT_EQ(buffer[i].Point, all[i].Point);
        EXPECT_EQ(buffer[i].Normal, all[i].Normal);
    }

    near->SetEnabled(false);
    ASSERT_TRUE(Physics::Raycast(Vec3(0, 10, 0), Vec3(0, -1, 0), hit));
    EXPECT_EQ(hit.Collider, twinA) << "equal distance: the one created first";
    Step(2);
    // The start is moved off the centre but stays within the boxes' half width of 0.5, so both
    // twins are still hit at the same distance.
    ASSERT_TRUE(Physics::Raycast(Vec3(0.1f, 10, 0.2f), Vec3(0, -1, 0), hit));
    EXPECT_EQ(hit.Collider, twinA) << "the same once the scene settled";
    ASSERT_TRUE(Physics::SphereCast(Vec3(0, 10, 0), 0.3f, Vec3(0, -1, 0), hit));
    EXPECT_EQ(hit.Collider, twinA) << "a sphere cast too";

    // The ray enters the ball's bounding box (top at 7) before the block's (top
    // at 6.5) but meets the ball's surface only at about 5.6.
    auto* ball = Sphere("Ball", {1.9f, 5, 0}, 2.0f);
    // Near is still disabled, so the block takes its place at y 6 as the closest surface. Stopping
    // at the first bounding box entered would wrongly return the ball.
    auto* block = Box("Block", {0, 6, 0});
    ASSERT_TRUE(Physics::Raycast(Down, hit));
    EXPECT_EQ(hit.Collider, block);
    EXPECT_FLOAT_EQ(hit.Distance, 3.5f);
    block->SetEnabled(false);
    ASSERT_TRUE(Physics::Raycast(Down, hit));
    EXPECT_EQ(hit.Collider, ball);
    // The ray passes 1.9 beside the centre of a ball of radius 2, so it meets the surface sqrt(4 -
    // 3.61), about 0.62, above y 5. That is y 5.62 and a distance of about 4.38, still ahead of
    // the twins at 5.5.
    EXPECT_NEAR(hit.Distance, 10.0f - (5.0f + std::sqrt(4.0f - 1.9f * 1.9f)), 1e-4f);
    ASSERT_TRUE(Physics::SphereCast(Down, 0.25f, hit));
    EXPECT_EQ(hit.Collider, ball);
}

// Sorting goes by distance from the query centre to the nearest surface point, and a collider that
// contains the centre counts as 0. Holder and Inner therefore tie at 0 and keep creation order,
// followed by Ball at 0.7 and Edge at 1.9.
TEST_F(PhysicsQueries, OverlapSphereListsCollidersByDistanceToTheirSurface) {
    auto* edge = Box("Edge", {2.4f, 0, 0});            // surface 1.9 away
    auto* beyond = Box("Beyond", {3.0f, 0, 0});        // 2.5 away: out of reach
    auto* holder = Box("Holder", {0, 0, 0}, Vec3(4));  // holds the centre
    auto* ball = Sphere("Ball", {0, -1.2f, 0});        // surface 0.7 away
    auto* inner = Sphere("Inner", {0.1f, 0, 0});       // holds the centre, created after the holder
    auto* off = Box("Off", {0, 1.5f, 0});
    off->SetEnabled(false);
    // Sleeping would also contain the centre, so it would show up near the front of the list if
    // inactive objects were not left out.
    auto* sleeping = Box("Sleeping", {0, 0, 0});
    sleeping->Owner().SetActive(false);

    EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 2.0f), (std::vector<Collider*>{holder, inner, ball, edge}));
    // The buffer starts with a disabled collider that must be gone afterwards: results replace the
    // contents instead of being appended.
    std::vector<Collider*> buffer{off};
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 2.0f, buffer), 4u);
    EXPECT_EQ(buffer, (std::vector<Collider*>{holder, inner, ball, edge}));
    // Beyond's surface is exactly 2.5 away, equal to the radius, so the limit is inclusive.
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 2.5f).back(), beyond) << "touching counts";
    EXPECT_TRUE(Physics::OverlapSphere({0, 50, 0}, 1.0f).empty());
}

TEST_F(PhysicsQueries, QueriesSeePosesSetEarlierInTheSameFrame) {
    auto* box = Box("Box", {0, 0, 0});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Down, hit));
    EXPECT_FLOAT_EQ(hit.Point.y, 0.5f);

    // There is no Step between the move and the query, so the query itself has to pick up the new
    // transform.
    box->GetTransform().SetPosition({0, 3, 0});
    ASSERT_TRUE(Physics::Raycast(Down, hit));
    EXPECT_FLOAT_EQ(hit.Point.y, 3.5f);

    // The box now spans x 4.5 to 5.5 and the ray runs at x 0. The overlap at the new place shows
    // that it moved and did not just vanish.
    box->GetTransform().SetPosition({5, 3, 0});
    EXPECT_FALSE(Physics::Raycast(Down, hit));
    EXPECT_EQ(Physics::OverlapSphere({5, 3, 0}, 0.1f), (std::vector<Collider*>{box}));
}

TEST_F(PhysicsQueries, OnlyEnabledCollidersOnActiveObjectsInLiveScenesTakePart) {
    auto* box = Box("Box", {0, 0, 0});
    EXPECT_EQ(world.Colliders(), (std::vector<Collider*>{box}));
    EXPECT_EQ(box->World(), &world);

    box->SetEnabled(false);
    // This form takes no hit argument and only tells whether something was struck.
    EXPECT_FALSE(Physics::Raycast(Down.Origin, Down.Direction, 100));
    EXPECT_TRUE(world.Colliders().empty());
    box->SetEnabled(true);
    EXPECT_TRUE(Physics::Raycast(Down.Origin, Down.Direction, 100));

    box->Owner().SetActive(false);
    EXPECT_FALSE(Physics::Raycast(Down.Origin, Down.Direction, 100));
    box->Owner().SetActive(true);
    EXPECT_TRUE(Physics::Raycast(Down.Origin, Down.Direction, 100));

    // A scene that is not live (a template holder, a scene still loading) keeps its colliders out.
    Scene& holder = runtime.CreateScene("Holder", -1);
    SceneObject* prototype = holder.CreateObject("Prototype");
    auto* templateBox = prototype->AddComponent<BoxCollider>();
    // A null world is how a collider shows that it takes no part in queries.
    EXPECT_EQ(templateBox->World(), nullptr);
    EXPECT_EQ(world.Colliders().size(), 1u);

    // Its copies join as they become active.
    SceneObject* copy = Instantiate(*prototype, Vec3(0, 5, 0), Math::Identity());
    ASSERT_NE(copy, nullptr);
    RaycastHit hit;
    // The copy's top is at 5.5, above the first box's 0.5, so the ray can return the copy only if
    // it has joined the world.
    ASSERT_TRUE(Physics::Raycast(Down, hit));
    EXPECT_EQ(hit.Collider, copy->GetComponent<BoxCollider>());
    EXPECT_EQ(templateBox->World(), nullptr);
}

TEST_F(PhysicsQueries, DestroyedCollidersLeaveTheWorld) {
    auto* box = Box("Box", {0, 0, 0});
    auto* other = Box("Other", {0, 3, 0});

    Destroy(&box->Owner());
    // Destroy only marks the object: its collider still counts until Step finishes the frame.
    // DestroyImmediate, used further down, removes it without a Step.
    EXPECT_EQ(world.Colliders().size(), 2u) << "a deferred destroy waits for the end of the frame";
    Step();
    EXPECT_EQ(world.Colliders(), (std::vector<Collider*>{other}));

    Destroy(other);  // the component alone
    Step();
    EXPECT_TRUE(world.Colliders().empty());
    EXPECT_FALSE(Physics::Raycast(Down.Origin, Down.Direction));

    auto* third = Box("Third", {0, 0, 0});
    DestroyImmediate(third);
    EXPECT_TRUE(world.Colliders().empty());

    // A whole scene unloading takes its colliders with it.
    Box("Fourth", {0, 0, 0});
    runtime.UnloadScene(*scene);
    // The fixture's pointer is cleared because the scene it named has been unloaded.
    scene = nullptr;
    EXPECT_TRUE(world.Colliders().empty());
}

TEST_F(PhysicsQueries, CollidersAddedAtRunTimeAreFoundAtOnce) {
    SceneObject* cell = Make("Cell", {0, 0, 0});
    // The cell has no collider yet, so this miss shows that the later hit comes from the component
    // added in between.
    EXPECT_FALSE(Physics::Raycast(Down.Origin, Down.Direction));
    auto* box = cell->AddComponent<BoxCollider>();
    // The height of 0.1 reaches 0.05 either side of the centre, which is the hit height expected
    // below.
    box->SetSize({0.95f, 0.1f, 0.95f});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Down, hit));
    EXPECT_EQ(hit.Collider, box);
    EXPECT_NEAR(hit.Point.y, 0.05f, 1e-5f);
}

// Uses no fixture, because the fixture already has a world. The colliders exist first, and Attach
// has to go through the runtime and take in those that are enabled.
TEST(PhysicsWorld, AttachAdoptsCollidersEnabledBeforeTheWorldExisted) {
    Runtime runtime;
    Scene& scene = runtime.CreateScene("Early", 0);
    scene.SetLive(true);
    auto* early = scene.CreateObject("Early")->AddComponent<SphereCollider>();
    auto* off = scene.CreateObject("Off")->AddComponent<SphereCollider>();
    off->SetEnabled(false);
    EXPECT_EQ(early->World(), nullptr);
    EXPECT_FALSE(Physics::Raycast(Vec3(0, 0, -5), Vec3(0, 0, 1))) << "no world: nothing is hit";

    {
        PhysicsWorld world;
        world.Attach(runtime);
        EXPECT_EQ(PhysicsWorld::Current(), &world);
        EXPECT_EQ(world.Colliders(), (std::vector<Collider*>{early}));
        EXPECT_TRUE(Physics::Raycast(Vec3(0, 0, -5), Vec3(0, 0, 1)));

        // A newer world is current while it lives.
        {
            PhysicsWorld newer;
            EXPECT_EQ(PhysicsWorld::Current(), &newer);
            off->SetEnabled(true);
            // A collider enabled now joins the current world, even though the runtime was attached
            // to the older one.
            EXPECT_EQ(off->World(), &newer);
            // Leaves the newer world before that world is destroyed at the end of the block.
            off->SetEnabled(false);
        }
        EXPECT_EQ(PhysicsWorld::Current(), &world);
    }
    EXPECT_EQ(PhysicsWorld::Current(), nullptr);
    EXPECT_EQ(early->World(), nullptr) << "a world going away lets go of its colliders";
    // The world is gone but the collider lives on, so disabling it must not reach back to a
    // destroyed world.
    early->SetEnabled(false);  // nothing left to leave
    EXPECT_TRUE(Physics::OverlapSphere(Vec3(0.0f), 1.0f).empty());
}

// Name lookups go through the current world's table, so the first checks run before any world
// exists and the rest after SetLayers.
TEST(LayerMask, NamesComeFromTheCurrentWorldsLayerTable) {
    EXPECT_EQ(LayerMask::NameToLayer("Default"), 0) << "without a world: only the default layer";
    EXPECT_EQ(LayerMask::NameToLayer("GridCell"), -1);

    LayerTable layers;
    layers.SetName(3, "GridCell");
    layers.SetName(31, "Building");
    PhysicsWorld world;
    world.SetLayers(layers);

    EXPECT_EQ(LayerMask::NameToLayer("GridCell"), 3);
    EXPECT_EQ(LayerMask::NameToLayer("Missing"), -1);
    EXPECT_EQ(LayerMask::NameToLayer(""), -1);
    EXPECT_EQ(LayerMask::LayerToName(31), "Building");
    // The shift is done on unsigned values because layer 31 uses the top bit of an int. The
    // resulting mask is negative, and Contains must still find layer 31 in it.
    EXPECT_EQ(LayerMask::GetMask({"GridCell", "Building"}), static_cast<int>((1u << 3) | (1u << 31)));
    EXPECT_EQ(LayerMask::GetMask({"GridCell", "Missing"}), 1 << 3) << "unknown names add nothing";
    EXPECT_EQ(LayerMask::GetMask(std::vector<std::string>{"Default"}), 1);
    EXPECT_TRUE(LayerMask::Contains(LayerMask::GetMask({"Building"}), 31));
    // Even a mask of all layers does not contain a number outside 0 to 31.
    EXPECT_FALSE(LayerMask::Contains(AllLayers, -1));
    EXPECT_FALSE(LayerMask::Contains(AllLayers, 32));
}

}  // namespace
}  // namespace PhysicsTests
