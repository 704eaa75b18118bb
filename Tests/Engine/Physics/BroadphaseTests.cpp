// The collision world's tree, its change tracking and swept bodies, checked
// against the exact shape tests over every collider.
#include <algorithm>
#include <cctype>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "Engine/Core/Random.h"
#include "Engine/Physics/Physics.h"
#include "Engine/Physics/ShapeMath.h"
#include "Tests/Engine/Physics/PhysicsTestScene.h"

namespace PhysicsTests {
namespace {

// The log that listeners write to. It points at the running fixture's `heard` between SetUp and
// TearDown and is null otherwise, when listeners stay silent.
std::vector<std::string>* g_heard = nullptr;

// Writes one line per trigger enter, named from its own side. A pair whose two objects both carry
// a Listener therefore gives two lines, and their order in the log shows which side was told
// first.
class Listener : public Behaviour {
    ENGINE_COMPONENT(Listener)
protected:
    void OnTriggerEnter(Component* other) override {
        if (g_heard) g_heard->push_back(Name() + " hit " + other->Name());
    }
};

// Fixture whose tests compare whole frames of enter lines, order included. Objects without a
// Listener still take part in contacts but leave no line.
struct Broadphase : PhysicsScene {
    std::vector<std::string> heard;
    void SetUp() override {
        PhysicsScene::SetUp();
        g_heard = &heard;
    }
    void TearDown() override {
        // Cut the log off before the base detaches the world, so nothing raised during the
        // teardown is written to it.
        g_heard = nullptr;
        PhysicsScene::TearDown();
    }
    using Lines = std::vector<std::string>;
    // Runs one step and returns a copy of the lines from that step alone, because the log is
    // emptied first. Calling it without using the result is how the tests make the world take in
    // new poses before the move they care about.
    Lines Frame() {
        heard.clear();
        Step();
        return heard;
    }
    // A bullet: a small kinematic trigger sphere.
    SphereCollider* Shot(const std::string& name, const Vec3& at, float radius = 0.1f) {
        auto* c = Sphere(name, at, radius);
        c->SetIsTrigger(true);
        c->Owner().AddComponent<KinematicBody>();
        c->Owner().AddComponent<Listener>();
        return c;
    }
    // A zombie: an upright solid capsule on a kinematic body without gravity.
    CapsuleCollider* Walker(const std::string& name, const Vec3& at) {
        SceneObject* o = Make(name, at);
        o->AddComponent<KinematicBody>()->SetUseGravity(false);
        auto* c = o->AddComponent<CapsuleCollider>();
        c->SetRadius(0.35f);
        c->SetHeight(1.8f);
        // Half the height of 1.8, so the capsule spans y 0 to 1.8 and the object's position is at
        // its feet.
        c->SetCenter({0, 0.9f, 0});
        o->AddComponent<Listener>();
        return c;
    }
};

TEST_F(Broadphase, AFastBulletCannotPassThroughAZombieBetweenFrames) {
    auto* shot = Shot("Bullet", {0, 1, -2});  // older than the zombies: its pairs come first
    Walker("Zombie", {0, 0, 0});
    Walker("Bystander", {3, 0, 0});
    // Takes in the starting poses with nothing touching, so later moves are swept from a known
    // place.
    EXPECT_EQ(Frame(), Lines{});

    // 60 m/s at 60 Hz: one metre per frame, from in front of the zombie to behind it.
    struct Case {
        const char* what;
        Vec3 from, to;
        Lines expected;
    };
    // The radii add up to 0.35 + 0.1 = 0.45. A pass at x 0.44 therefore touches and one at 0.46
    // does not, while at y 1.95 the bullet's underside is at 1.85, above the head at 1.8. The
    // start and end points are clear of both capsules, so a hit can come only from the path
    // between them. The last case runs 6 m along x past the capsules at 0 and 3, and must report
    // them in the order listed.
    const std::vector<Case> cases = {
        {"straight through", {0, 1, -0.5f}, {0, 1, 0.5f}, {"Bullet hit Zombie", "Zombie hit Bullet"}},
        {"grazing the side", {0.44f, 1, -0.5f}, {0.44f, 1, 0.5f}, {"Bullet hit Zombie", "Zombie hit Bullet"}},
        {"just clear of the side", {0.46f, 1, -0.5f}, {0.46f, 1, 0.5f}, {}},
        {"over the head", {0, 1.95f, -0.5f}, {0, 1.95f, 0.5f}, {}},
        {"across two, far step", {-1.5f, 1, 0}, {4.5f, 1, 0},
         {"Bullet hit Zombie", "Zombie hit Bullet", "Bullet hit Bystander", "Bystander hit Bullet"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        shot->GetTransform().SetPosition(c.from);
        // Placing the bullet at the start is itself a move, so it gets a frame of its own. Without
        // it the sweep would run from the previous resting place straight to `c.to`.
        Frame();
        shot->GetTransform().SetPosition(c.to);
        EXPECT_EQ(Frame(), c.expected);
        EXPECT_EQ(world.ContactCount(), 0u) << "apart at the end: nothing is kept";
        EXPECT_EQ(Frame(), Lines{}) << "heard once";
        // The way back to z -5 may cross the zombie again, so the lines of this frame are left
        // unchecked. The next case then starts clear of both walkers.
        shot->GetTransform().SetPosition({0, 1, -5});
        Frame();
    }

    // A bullet that stops inside is a contact like any overlap, heard once.
    shot->GetTransform().SetPosition({0, 1, -0.9f});
    Frame();
    // One metre again, but the end lies 0.1 from the capsule's axis, well within 0.45. The pair is
    // now kept and counted, and the further move to z 0.2 stays inside, so it brings no second
    // enter.
    shot->GetTransform().SetPosition({0, 1, 0.1f});
    EXPECT_EQ(Frame(), (Lines{"Bullet hit Zombie", "Zombie hit Bullet"}));
    EXPECT_EQ(world.ContactCount(), 1u);
    shot->GetTransform().SetPosition({0, 1, 0.2f});
    EXPECT_EQ(Frame(), Lines{});
}

TEST_F(Broadphase, FastBoxesAndCapsulesAreSweptToo) {
    // The gate is 0.05 thick and the cart goes from z -3 to 3 in one step, so neither end pose
    // comes near it. The gate was created first but has no body: the line of the moving side still
    // comes first.
    auto* gate = Box("Gate", {0, 0, 0}, {2, 2, 0.05f});
    gate->SetIsTrigger(true);
    gate->Owner().AddComponent<Listener>();
    SceneObject* cart = Make("Cart", {0, 0, -3});
    cart->AddComponent<KinematicBody>();
    cart->AddComponent<BoxCollider>()->SetSize({0.2f, 0.2f, 0.2f});
    cart->AddComponent<Listener>();
    Frame();
    cart->GetTransform().SetPosition({0, 0, 3});
    EXPECT_EQ(Frame(), (Lines{"Cart hit Gate", "Gate hit Cart"}));

    // Moving by its parent counts as moving.
    SceneObject* rig = Make("Rig", {5, 0, -3});
    // The body and the capsule sit on the child while only the parent is moved later. The pod's
    // own local position does not change, so its movement has to be noticed through the parent.
    auto* pod = rig->AddChild(std::make_unique<SceneObject>("Pod"));
    pod->AddComponent<KinematicBody>();
    auto* capsule = pod->AddComponent<CapsuleCollider>();
    capsule->SetRadius(0.1f);
    capsule->SetHeight(0.5f);
    pod->AddComponent<Listener>();
    // The gate is brought into the rig's lane and given a frame there, so that the next step
    // contains the rig's move alone.
    gate->GetTransform().SetPosition({5, 0, 0});
    Frame();
    heard.clear();
    rig->GetTransform().SetPosition({5, 0, 3});
    EXPECT_EQ(Frame(), (Lines{"Pod hit Gate", "Gate hit Pod"}));
}

TEST_F(Broadphase, PairsAreLookedAtAgainWhereEitherSideChanged) {
    // This bullet rests at the origin for the whole test. The changes come first from the crate's
    // pose and size, then from the bullet's trigger flag, and each must make the pair be tested
    // again though the bullet does not move.
    auto* shot = Shot("Bullet", {0, 0, 0}, 0.25f);
    auto* crate = Box("Crate", {5, 0, 0});
    crate->Owner().AddComponent<Listener>();
    EXPECT_EQ(Frame(), Lines{});

    // The static side moves onto the resting bullet, through its transform...
    crate->GetTransform().SetPosition({0.5f, 0, 0});
    EXPECT_EQ(Frame(), (Lines{"Bullet hit Crate", "Crate hit Bullet"}));
    EXPECT_EQ(Frame(), Lines{});
    // ...and away again by shrinking, then back by growing its size.
    crate->SetSize({0.2f, 0.2f, 0.2f});
    EXPECT_EQ(Frame(), Lines{});
    EXPECT_EQ(world.ContactCount(), 0u);
    crate->SetSize({1, 1, 1});
    EXPECT_EQ(Frame(), (Lines{"Bullet hit Crate", "Crate hit Bullet"}));

    // The trigger flag turning off ends the pair (two solids), turning on starts one.
    shot->SetIsTrigger(false);
    EXPECT_EQ(Frame(), Lines{});
    EXPECT_EQ(world.ContactCount(), 0u);
    shot->SetIsTrigger(true);
    EXPECT_EQ(Frame(), (Lines{"Bullet hit Crate", "Crate hit Bullet"}));
}

TEST_F(Broadphase, EntersOfOneStageGoByTheMovingSidesCreationOrder) {
    // Created in this order; all overlap at the origin once the bullets arrive.
    Box("WallA", {0, 0, 0})->Owner().AddComponent<Listener>();
    // Created between the two walls and parked 10 m away, so the walls' places in the creation
    // order lie on both sides of it.
    auto* older = Shot("Older", {10, 0, 0});
    Box("WallB", {0, 0, 0})->Owner().AddComponent<Listener>();
    auto* newer = Shot("Newer", {-10, 0, 0});
    Frame();
    // The moves are made in the reverse of the creation order, so an order taken from the sequence
    // of changes would fail the check below.
    newer->GetTransform().SetPosition({0, 0, 0});  // moved first, created later
    older->GetTransform().SetPosition({0, 0, 0});
    // Pairs are grouped by the bullet, older one first, and within a group follow the other side's
    // creation order: WallA, WallB, Newer. The two bullets meet once, in the group of the older,
    // so Newer's group holds just the walls. The walls overlap each other too, but both are solid
    // and without a body, so they give no line.
    EXPECT_EQ(Frame(), (Lines{"Older hit WallA", "WallA hit Older", "Older hit WallB", "WallB hit Older",
                              "Older hit Newer", "Newer hit Older", "Newer hit WallA", "WallA hit Newer",
                              "Newer hit WallB", "WallB hit Newer"}));
}

TEST_F(Broadphase, AttachedBodiesFollowReparentsAndBodiesComingAndGoing) {
    auto* zone = Box("Zone", {0, 0, 0});
    zone->SetIsTrigger(true);
    zone->Owner().AddComponent<Listener>();
    // The zone is a trigger and the crate overlaps it from the start, but neither has a body. In
    // this test the shapes stay where they are, and contacts come and go purely with the crate's
    // attached body.
    auto* crate = Box("Crate", {0, 0, 0});  // solid, no body: nothing yet
    crate->Owner().AddComponent<Listener>();
    EXPECT_EQ(Frame(), Lines{});
    EXPECT_EQ(crate->AttachedBody(), nullptr);

    // Put on a truck with a body, it moves with it now.
    SceneObject* truck = Make("Truck", {0, 0, 0});
    auto* truckBody = truck->AddComponent<KinematicBody>();
    crate->Owner().SetParent(truck);
    // The attached body is right as soon as the parent changes, while the contact itself waits for
    // the next step.
    EXPECT_EQ(crate->AttachedBody(), truckBody);
    EXPECT_EQ(Frame(), (Lines{"Crate hit Zone", "Zone hit Crate"}));

    // Taken off again: no body, so the pair ends.
    crate->Owner().SetParent(nullptr);
    EXPECT_EQ(crate->AttachedBody(), nullptr);
    EXPECT_EQ(Frame(), Lines{});
    EXPECT_EQ(world.ContactCount(), 0u);

    // A body added to its own object at run time, then destroyed.
    auto* own = crate->Owner().AddComponent<KinematicBody>();
    EXPECT_EQ(crate->AttachedBody(), own);
    EXPECT_EQ(Frame(), (Lines{"Crate hit Zone", "Zone hit Crate"}));
    // Destroyed at once, not at the end of the frame, so the collider must have let go of the body
    // by the next line.
    DestroyImmediate(own);
    EXPECT_EQ(crate->AttachedBody(), nullptr);
    EXPECT_EQ(Frame(), Lines{});
    EXPECT_EQ(world.ContactCount(), 0u);

    // Bodies on ancestors two levels up: the nearest one counts, and a grandparent's
    // reparent reaches it.
    SceneObject* train = Make("Train", {0, 0, 0});
    auto* trainBody = train->AddComponent<KinematicBody>();
    crate->Owner().SetParent(truck);
    truck->SetParent(train);
    EXPECT_EQ(crate->AttachedBody(), truckBody);
    // With the truck's body gone the search goes on upwards and finds the train's. No step has run
    // since the pair last ended, so the next frame reports one enter.
    DestroyImmediate(truckBody);
    EXPECT_EQ(crate->AttachedBody(), trainBody);
    EXPECT_EQ(Frame(), (Lines{"Crate hit Zone", "Zone hit Crate"}));
    SceneObject* depot = Make("Depot", {0, 0, 0});
    train->SetParent(depot);
    // The crate keeps the truck as its parent; it is the truck that leaves the train. The depot
    // has no body, so none is left above the crate, and the pair ends.
    truck->SetParent(depot);
    EXPECT_EQ(crate->AttachedBody(), nullptr);
    EXPECT_EQ(Frame(), Lines{});
    EXPECT_EQ(world.ContactCount(), 0u);
}

TEST_F(Broadphase, StaticCollidersAreNotSyncedWhileNothingMoves) {
    std::vector<BoxCollider*> cells;
    for (int i = 0; i < 50; ++i) cells.push_back(Box("Cell" + std::to_string(i), {float(i % 10), 0, float(i / 10)}));
    auto* shot = Shot("Bullet", {0, 5, 0});
    // Lets the first computation of the new colliders finish, so that the count taken next is a
    // resting baseline.
    Step(2);
    auto idle = world.SyncCount();
    Step(10);
    EXPECT_EQ(world.SyncCount(), idle) << "no collider is computed again while nothing moves";
    RaycastHit hit;
    EXPECT_TRUE(Physics::Raycast(Vec3(0, 10, 0), Vec3(0, -1, 0), hit));
    EXPECT_EQ(world.SyncCount(), idle) << "nor by a query";

    shot->GetTransform().Translate({0, -0.1f, 0});
    // Moved twice before the step but computed once, so with the bullet the count goes up by 2 and
    // not by 3.
    cells[7]->GetTransform().Translate({0, 0.1f, 0});
    cells[7]->GetTransform().Translate({0, 0.1f, 0});
    Step();
    EXPECT_EQ(world.SyncCount(), idle + 2) << "only what moved, once each";
}

// Queries over the tree give exactly what the exact tests over every collider give.
TEST_F(Broadphase, QueriesAgreeWithTestingEveryColliderAsThingsMove) {
    // A fixed seed repeats the same scene and the same rounds on each run of a build, so a failing
    // round named by the trace can be reproduced.
    Random::Seed(7);
    // Filled in creation order. The expected lists below rely on that for their ties, so new
    // colliders have to be appended.
    std::vector<Collider*> all;
    auto randomVec = [](float range) {
        return Vec3(Random::Range(-range, range), Random::Range(-range, range), Random::Range(-range, range));
    };
    for (int i = 0; i < 150; ++i) {
        SceneObject* o = Make("C" + std::to_string(i), randomVec(20));
        o->GetTransform().SetEulerAngles(randomVec(180));
        o->GetTransform().SetLocalScale(Vec3(Random::Range(0.5f, 2.0f), Random::Range(0.5f, 2.0f), 1.0f));
        o->SetLayer(i % 4);
        Collider* c = nullptr;
        // Gives 50 of each kind, with the spheres at indices 1, 4, 7 and so on. The radius change
        // further down counts on this pattern.
        switch (i % 3) {
            case 0: c = o->AddComponent<BoxCollider>(); break;
            case 1: c = o->AddComponent<SphereCollider>(); break;
            default: c = o->AddComponent<CapsuleCollider>(); break;
        }
        c->SetIsTrigger(i % 5 == 0);
        all.push_back(c);
    }
    // Exact twins share a pose, so ties have to fall to creation order.
    for (std::size_t i = 0; i < 30; i += 3) {
        const Transform& original = all[i]->GetTransform();
        // A step of 3 picks indices 0, 3 up to 27, which are boxes, so a BoxCollider of default
        // size makes a true twin. Position, rotation, scale and layer are copied, but not the
        // trigger flag.
        SceneObject* o = Make("Twin" + std::to_string(i), original.Position());
        o->GetTransform().SetRotation(original.Rotation());
        o->GetTransform().SetLocalScale(original.LocalScale());
        o->SetLayer(original.Owner().Layer());
        all.push_back(o->AddComponent<BoxCollider>());
    }

    // The reference answer: filters by trigger flag and layer, tests each remaining shape directly
    // without the tree, and returns the hits nearest first. A radius of 0 stands for a ray.
    auto exactCast = [&](const Vec3& origin, const Vec3& dir, float radius, float length, int mask, bool triggers) {
        std::vector<std::pair<float, Collider*>> out;
        for (Collider* c : all) {
            if (!triggers && c->IsTrigger()) continue;
            if (!LayerMask::Contains(mask, c->Layer())) continue;
            ShapeMath::CastResult r;
            if (ShapeMath::Cast(c->GetWorldShape(), origin, Math::Normalized(dir), radius, length, r))
                out.emplace_back(r.Distance, c);
        }
        // The sort must be stable: twins hit at the same distance then keep the creation order of
        // `all`, which is the order the queries promise.
        std::stable_sort(out.begin(), out.end(), [](auto& a, auto& b) { return a.first < b.first; });
        std::vector<Collider*> ids;
        for (auto& h : out) ids.push_back(h.second);
        return ids;
    };

    for (int round = 0; round < 300; ++round) {
        SCOPED_TRACE(round);
        // Move a few, scale one, between queries.
        for (int m = 0; m < 3; ++m) {
            // The index must stay below the size, so this relies on the integer Range leaving out
            // its upper end.
            Collider* c = all[static_cast<std::size_t>(Random::Range(0, static_cast<int>(all.size())))];
            c->GetTransform().Translate(randomVec(2));
        }
        if (round % 7 == 0) {
            // The index 1 + 3k with k below 40 runs from 1 to 118 and always lands on a sphere,
            // which is what makes the cast valid.
            auto* s = static_cast<SphereCollider*>(all[1 + 3 * static_cast<std::size_t>(Random::Range(0, 40))]);
            s->SetRadius(Random::Range(0.1f, 2.0f));
        }
        // Most rounds query straight after the changes with no step between, so queries must pick
        // up new poses and sizes themselves.
        if (round % 50 == 0) Step();
        // A tree that stays as it is for a whole frame is read from its packed copy.
        if (round % 3 == 2) {
            // The first step takes in this round's moves; the second passes with nothing changed.
            Step();
            Step();
        }

        Vec3 origin = randomVec(30);
        Vec3 dir = randomVec(1);
        // Some casts run along an axis or within a plane of two, as a probe straight down does.
        if (round % 4 == 1) dir = Vec3(0.0f);
        // The remainder by 4 picks the kind of direction: 0 is fully random, 1 runs along an axis,
        // 2 has one component set to 1 or -1, and 3 also has the next one zeroed. Round 5 runs
        // along z; round 7 has y at 1 or -1, z at 0 and x random.
        if (round % 4 != 0) dir[round % 3] = Random::Range(0, 2) == 0 ? -1.0f : 1.0f;
        if (round % 4 == 3) dir[(round + 1) % 3] = 0.0f;
        if (Math::IsNone(dir)) continue;
        // The settings change with different periods so that they mix. Round 12, for example, is
        // an endless ray against layers 2 and 3 with triggers counted.
        float length = round % 3 == 0 ? Physics::Infinity : Random::Range(0.0f, 40.0f);
        int mask = round % 4 == 0 ? (1 << 2 | 1 << 3) : AllLayers;
        bool triggers = round % 5 != 0;
        float radius = round % 2 == 0 ? 0.0f : Random::Range(0.05f, 1.5f);

        std::vector<Collider*> expected = exactCast(origin, dir, radius, length, mask, triggers);
        if (radius == 0.0f) {
            std::vector<Collider*> got;
            for (auto& h : Physics::RaycastAll(origin, dir, length, mask, triggers)) got.push_back(h.Collider);
            EXPECT_EQ(got, expected) << "ray all";
            RaycastHit hit;
            bool any = Physics::Raycast(origin, dir, hit, length, mask, triggers);
            // The single-hit form must return the front of the sorted list, or nothing when the
            // list is empty.
            EXPECT_EQ(any ? hit.Collider : nullptr, expected.empty() ? nullptr : expected.front()) << "ray";
        } else {
            RaycastHit hit;
            bool any = Physics::SphereCast(origin, radius, dir, hit, length, mask, triggers);
            EXPECT_EQ(any ? hit.Collider : nullptr, expected.empty() ? nullptr : expected.front()) << "sphere cast";
        }

        float reach = Random::Range(0.0f, 6.0f);
        std::vector<std::pair<float, Collider*>> near;
        for (Collider* c : all) {
            if (!triggers && c->IsTrigger()) continue;
            if (!LayerMask::Contains(mask, c->Layer())) continue;
            // Squared distance from the centre to the nearest point of the collider, compared with
            // the squared reach. The bound is inclusive, and sorting by the square gives the same
            // order as sorting by distance.
            float d = Math::SqrLength(c->ClosestPoint(origin) - origin);
            if (d <= reach * reach) near.emplace_back(d, c);
        }
        std::stable_sort(near.begin(), near.end(), [](auto& a, auto& b) { return a.first < b.first; });
        std::vector<Collider*> nearIds;
        for (auto& n : near) nearIds.push_back(n.second);
        EXPECT_EQ(Physics::OverlapSphere(origin, reach, mask, triggers), nearIds) << "overlap";
    }
}

TEST_F(Broadphase, AFarColliderIsFoundByAnEndlessRay) {
    Box("Near", {0, 0, 5});
    auto* far = Box("Far", {0, 0, 20000});
    RaycastHit hit;
    // The ray starts at z 10, past the near box, which ends at 5.5. The far box's front face is at
    // 19999.5, hence a distance of 19989.5; the tolerance leaves room for float steps of about
    // 0.002 at that size. A limit of 1000 falls short of it.
    ASSERT_TRUE(Physics::Raycast(Vec3(0, 0, 10), Vec3(0, 0, 1), hit));
    EXPECT_EQ(hit.Collider, far);
    EXPECT_NEAR(hit.Distance, 19989.5f, 0.01f);
    EXPECT_FALSE(Physics::Raycast(Vec3(0, 0, 10), Vec3(0, 0, 1), hit, 1000.0f));
}

// Shapes the tree cannot hold as they are (code and scales can make them, whatever
// content allows): the world keeps them within its reach, so rebuilding the tree for a
// settled scene and moving things about afterwards leaves it whole and the ordinary
// colliders still found.
struct HostileShape {
    const char* Name;
    std::function<Collider*(Broadphase&)> Make;
};

const float kHuge = 1e30f, kNaN = std::numeric_limits<float>::quiet_NaN(),
            kInf = std::numeric_limits<float>::infinity();

const HostileShape kHostileShapes[] = {
    {"sphere of radius 1e30",
     [](Broadphase& b) -> Collider* {
         return b.Sphere("Hostile", {3, 0, 0}, kHuge);
     }},
    {"sphere of radius -1e30",
     [](Broadphase& b) -> Collider* {
         return b.Sphere("Hostile", {3, 0, 0}, -kHuge);
     }},
    {"sphere of radius NaN",
     [](Broadphase& b) -> Collider* {
         return b.Sphere("Hostile", {3, 0, 0}, kNaN);
     }},
    {"box of infinite size",
     [](Broadphase& b) -> Collider* {
         return b.Box("Hostile", {3, 0, 0}, {kInf, 1, 1});
     }},
    {"box 1e30 away",
     [](Broadphase& b) -> Collider* {
         return b.Box("Hostile", {kHuge, 0, -kHuge});
     }},
    {"box at NaN",
     [](Broadphase& b) -> Collider* {
         return b.Box("Hostile", {kNaN, 0, 0});
     }},
    {"capsule 1e30 long",
     [](Broadphase& b) -> Collider* {
         auto* c = b.Make("Hostile", {3, 0, 0})->AddComponent<CapsuleCollider>();
         c->SetHeight(kHuge);
         return c;
     }},
    {"sphere scaled 1e10 times a 1e10 radius",
     [](Broadphase& b) -> Collider* {
         auto* c = b.Sphere("Hostile", {3, 0, 0}, 1e10f);
         c->Owner().GetTransform().SetLocalScale(Vec3(1e10f));
         return c;
     }},
};

class HostileShapes : public Broadphase, public ::testing::WithParamInterface<HostileShape> {};

TEST_P(HostileShapes, LeaveTheTreeWholeThroughRebuildsAndMoves) {
    std::vector<BoxCollider*> boxes;
    for (int i = 0; i < 40; ++i) {
        const Vec3 at(static_cast<float>(i % 8) * 2.0f, 0, static_cast<float>(i / 8) * 2.0f + 10.0f);
        boxes.push_back(Box("Box" + std::to_string(i), at));
    }
    // On a layer of its own, so the ray below looks past it.
    GetParam().Make(*this)->Owner().SetLayer(1);
    Step(40);  // past the settling: the tree is rebuilt from the top
    for (int round = 0; round < 3; ++round) {
        boxes[5]->Owner().GetTransform().SetPosition({1.0f + static_cast<float>(round), 0, 50});
        auto* shot = Shot("Shot" + std::to_string(round), {0, 0, -5});
        Step(35);
        Destroy(&shot->Owner());
        Step(35);
    }
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vec3(14, 0, 30), Vec3(0, 0, -1), hit, 100.0f, 1 << 0));
    EXPECT_EQ(hit.Collider, boxes[39]);
}

INSTANTIATE_TEST_SUITE_P(Cases, HostileShapes, ::testing::ValuesIn(kHostileShapes),
                         [](const ::testing::TestParamInfo<HostileShape>& shape) {
                             std::string name;
                             for (const char* p = shape.param.Name; *p; ++p)
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });

}  // namespace
}  // namespace PhysicsTests
