/*
 * Tests the physics queries on real collider components against numbers worked out by hand. Each
 * table row holds a function that adds a collider, a pose for its object and the expected result.
 * The CastTable fixture builds the object, the test runs a cast, a closest-point query or a bounds
 * query on it, and the object is destroyed before the next row, so that one row's shape cannot get
 * in the way of another's. The last test checks the Bounds type alone, without a scene.
 */
#include <cmath>
#include <functional>
#include <vector>

#include "Engine/Physics/Physics.h"
#include "Tests/Engine/Physics/PhysicsTestScene.h"

namespace PhysicsTests {
namespace {

// Also the distance from the centre of a size 2 box to its upright edges, which is where a box
// turned 45 degrees about Y reaches along X and Z.
constexpr float Root2 = 1.41421356f;
// An absolute margin, used alike for distances, points and the parts of a normal.
constexpr float Tolerance = 1e-4f;

using Shaper = std::function<Collider*(SceneObject&)>;

// size is the full side length and center is an offset in the object's own space, so the object's
// scale acts on both.
Shaper BoxOf(Vec3 size, Vec3 center = Vec3(0.0f)) {
    // The captures are copies because the function is stored in a table and runs long after the
    // arguments are gone.
    return [=](SceneObject& o) -> Collider* {
        auto* c = o.AddComponent<BoxCollider>();
        c->SetSize(size);
        c->SetCenter(center);
        return c;
    };
}
// The largest scale sets the radius, while the centre scales axis by axis. With radius 0.5, centre
// (0, 1, 0) and scale (1, 3, 1), the sphere has radius 1.5 about (0, 3, 0).
Shaper SphereOf(float radius, Vec3 center = Vec3(0.0f)) {
    return [=](SceneObject& o) -> Collider* {
        auto* c = o.AddComponent<SphereCollider>();
        c->SetRadius(radius);
        c->SetCenter(center);
        return c;
    };
}
// height is the full length including both round ends, so radius 0.5 and height 2 put the tips 1
// from the centre. direction picks the axis: 0 is X, 1 is Y, 2 is Z.
Shaper CapsuleOf(float radius, float height, int direction) {
    return [=](SceneObject& o) -> Collider* {
        auto* c = o.AddComponent<CapsuleCollider>();
        c->SetRadius(radius);
        c->SetHeight(height);
        c->SetDirection(direction);
        return c;
    };
}

// An empty {} for the whole pose leaves the object at the origin, unturned and at scale 1. Writing
// {} for a single member bypasses the initialiser given here, so rows that set a rotation write
// the scale out as {1, 1, 1}.
struct Pose {
    Vec3 Position{0.0f};
    Vec3 Euler{0.0f};
    Vec3 Scale{1.0f};
};

// One cast against one collider. CastRadius 0 is a ray, more is a sphere cast.
struct CastCase {
    const char* Name;
    Shaper Shape;
    Pose Object;
    Vec3 Origin;
    // Need not have unit length; distances are still in world units, as the row with (-3, 0, 0)
    // expects 4 and not 4 / 3.
    Vec3 Direction;
    float CastRadius;
    float MaxDistance;
    // A row that misses ends here; the fields below are compared only for a hit.
    bool Hits;
    // For a sphere cast this is how far the sphere's centre travels, while Point lies on the
    // collider. Onto the box face, a radius 0.5 sphere from z = -5 stops with its centre at -1.5
    // after 3.5, and Point is at z = -1.
    float Distance = 0.0f;
    Vec3 Point{0.0f};
    // Unit length, pointing out of the collider towards the side the cast came from.
    Vec3 Normal{0.0f};
};

const float Far = Physics::Infinity;

// A cast that starts inside or overlapping its shape is expected to miss, and one whose hit lies
// exactly at the maximum distance to hit. For the offset and scaled box, the centre is 10 + 1 * 2
// = 12 and the half width 0.5 * 2 = 1, so the face is at x = 13, which is 7 from 20. For the
// 45-degree box, the front face at x = 0.5 is at z = 0.5 - Root2, which is 5.5 - Root2 from z =
// -5.
const std::vector<CastCase>& CastCases() {
    // Sphere casts onto edges come from right triangles. At x = 1.3 the centre is 0.3 beside the
    // edge, so contact comes sqrt(0.25 - 0.09) = 0.4 before it, at z = -1.4 after 3.6, with normal
    // (0.3, 0, -0.4) / 0.5. At the corner the rest is 0.25 - 0.04 - 0.04 = 0.17. Grazing the
    // sphere, the centres are 1 + 0.5 = 1.5 apart at contact, so z is -sqrt(2.25 - 1.44) = -0.9;
    // dividing by 1.5 gives the point and, on a unit sphere at the origin, the normal as well.
    static const std::vector<CastCase> cases = {
        // Boxes (size 2: faces at +-1 unless posed otherwise).
        {"box front face", BoxOf(Vec3(2)), {}, {0, 0, -5}, {0, 0, 1}, 0, Far, true, 4, {0, 0, -1}, {0, 0, -1}},
        {"box top face off centre",
         BoxOf(Vec3(2)),
         {},
         {0.5f, 5, 0.25f},
         {0, -1, 0},
         0,
         Far,
         true,
         4,
         {0.5f, 1, 0.25f},
         {0, 1, 0}},
        {"box unnormalised direction",
         BoxOf(Vec3(2)),
         {},
         {5, 0, 0},
         {-3, 0, 0},
         0,
         Far,
         true,
         4,
         {1, 0, 0},
         {1, 0, 0}},
        {"box slanted ray",
         BoxOf(Vec3(2)),
         {},
         {-3, 0, -2.5f},
         {1, 0, 1},
         0,
         Far,
         true,
         2 * Root2,
         {-1, 0, -0.5f},
         {-1, 0, 0}},
        {"box passes beside", BoxOf(Vec3(2)), {}, {1.01f, 0, -5}, {0, 0, 1}, 0, Far, false},
        {"box behind the origin", BoxOf(Vec3(2)), {}, {0, 0, -5}, {0, 0, -1}, 0, Far, false},
        {"box from inside", BoxOf(Vec3(2)), {}, {0, 0, 0.5f}, {0, 0, 1}, 0, Far, false},
        {"box exactly at max distance",
         BoxOf(Vec3(2)),
         {},
         {0, 0, -5},
         {0, 0, 1},
         0,
         4,
         true,
         4,
         {0, 0, -1},
         {0, 0, -1}},
        {"box beyond max distance", BoxOf(Vec3(2)), {}, {0, 0, -5}, {0, 0, 1}, 0, 3.99f, false},
        {"box centre offset and scale",
         BoxOf(Vec3(1), Vec3(1, 0, 0)),
         {{10, 0, 0}, {}, {2, 1, 1}},
         {20, 0, 0},
         {-1, 0, 0},
         0,
         Far,
         true,
         7,
         {13, 0, 0},
         {1, 0, 0}},
        {"box turned 45 degrees",
         BoxOf(Vec3(2)),
         {{}, {0, 45, 0}, {1, 1, 1}},
         {0.5f, 0, -5},
         {0, 0, 1},
         0,
         Far,
         true,
         5.5f - Root2,
         {0.5f, 0, 0.5f - Root2},
         {Root2 / 2, 0, -Root2 / 2}},
        {"box turned and stretched",
         BoxOf(Vec3(1, 1, 4)),
         {{0, 0, 0}, {0, 90, 0}, {1, 1, 1}},
         {5, 0, 0},
         {-1, 0, 0},
         0,
         Far,
         true,
         3,
         {2, 0, 0},
         {1, 0, 0}},
        {"box negative scale",
         BoxOf(Vec3(2)),
         {{}, {}, {-1, 1, 1}},
         {-5, 0, 0},
         {1, 0, 0},
         0,
         Far,
         true,
         4,
         {-1, 0, 0},
         {-1, 0, 0}},

        // Spheres.
        {"sphere straight on", SphereOf(1), {}, {0, 0, -5}, {0, 0, 1}, 0, Far, true, 4, {0, 0, -1}, {0, 0, -1}},
        {"sphere off centre",
         SphereOf(1),
         {},
         {0.6f, 0, -5},
         {0, 0, 1},
         0,
         Far,
         true,
         4.2f,
         {0.6f, 0, -0.8f},
         {0.6f, 0, -0.8f}},
        {"sphere passes beside", SphereOf(1), {}, {1.01f, 0, -5}, {0, 0, 1}, 0, Far, false},
        {"sphere from inside", SphereOf(1), {}, {0.2f, 0, 0}, {0, 0, 1}, 0, Far, false},
        {"sphere beyond max distance", SphereOf(1), {}, {0, 0, -5}, {0, 0, 1}, 0, 3.9f, false},
        {"sphere grows with largest scale",
         SphereOf(0.5f, Vec3(0, 1, 0)),
         {{0, 0, 0}, {}, {1, 3, 1}},
         {0, 3, -5},
         {0, 0, 1},
         0,
         Far,
         true,
         3.5f,
         {0, 3, -1.5f},
         {0, 0, -1}},

        // Capsules (radius 0.5, height 2 along Y: end spheres at y = +-0.5).
        {"capsule side",
         CapsuleOf(0.5f, 2, 1),
         {},
         {-5, 0, 0},
         {1, 0, 0},
         0,
         Far,
         true,
         4.5f,
         {-0.5f, 0, 0},
         {-1, 0, 0}},
        {"capsule tip", CapsuleOf(0.5f, 2, 1), {}, {0, 5, 0}, {0, -1, 0}, 0, Far, true, 4, {0, 1, 0}, {0, 1, 0}},
        {"capsule end sphere off axis",
         CapsuleOf(0.5f, 2, 1),
         {},
         {0.3f, 5, 0},
         {0, -1, 0},
         0,
         Far,
         true,
         4.1f,
         {0.3f, 0.9f, 0},
         {0.6f, 0.8f, 0}},
        {"capsule along X",
         CapsuleOf(0.5f, 3, 0),
         {},
         {5, 0, 0},
         {-1, 0, 0},
         0,
         Far,
         true,
         3.5f,
         {1.5f, 0, 0},
         {1, 0, 0}},
        {"capsule along Z turned to X",
         CapsuleOf(0.5f, 2, 2),
         {{}, {0, 90, 0}, {1, 1, 1}},
         {5, 0, 0},
         {-1, 0, 0},
         0,
         Far,
         true,
         4,
         {1, 0, 0},
         {1, 0, 0}},
        {"capsule height scales along its axis",
         CapsuleOf(0.5f, 2, 1),
         {{}, {}, {1, 2, 1}},
         {0, 5, 0},
         {0, -1, 0},
         0,
         Far,
         true,
         3,
         {0, 2, 0},
         {0, 1, 0}},
        {"capsule short height is a sphere",
         CapsuleOf(1, 1, 1),
         {},
         {0, 5, 0},
         {0, -1, 0},
         0,
         Far,
         true,
         4,
         {0, 1, 0},
         {0, 1, 0}},
        {"capsule passes beside", CapsuleOf(0.5f, 2, 1), {}, {0.51f, 0, -5}, {0, 0, 1}, 0, Far, false},
        {"capsule from inside its end", CapsuleOf(0.5f, 2, 1), {}, {0, 0.7f, 0}, {0, 1, 0}, 0, Far, false},

        // Sphere casts (radius 0.5).
        {"sweep onto box face",
         BoxOf(Vec3(2)),
         {},
         {0.5f, 0, -5},
         {0, 0, 1},
         0.5f,
         Far,
         true,
         3.5f,
         {0.5f, 0, -1},
         {0, 0, -1}},
        {"sweep onto box edge",
         BoxOf(Vec3(2)),
         {},
         {1.3f, 0, -5},
         {0, 0, 1},
         0.5f,
         Far,
         true,
         3.6f,
         {1, 0, -1},
         {0.6f, 0, -0.8f}},
        {"sweep onto box corner",
         BoxOf(Vec3(2)),
         {},
         {1.2f, 1.2f, -5},
         {0, 0, 1},
         0.5f,
         Far,
         true,
         5 - 1 - std::sqrt(0.17f),
         {1, 1, -1},
         Vec3(0.2f, 0.2f, -std::sqrt(0.17f)) / 0.5f},
        {"sweep past box edge", BoxOf(Vec3(2)), {}, {1.6f, 0, -5}, {0, 0, 1}, 0.5f, Far, false},
        {"sweep onto turned box edge",
         BoxOf(Vec3(2)),
         {{}, {0, 45, 0}, {1, 1, 1}},
         {0, 0, -5},
         {0, 0, 1},
         0.5f,
         Far,
         true,
         4.5f - Root2,
         {0, 0, -Root2},
         {0, 0, -1}},
        {"sweep starts overlapping box", BoxOf(Vec3(2)), {}, {0, 0, -1.2f}, {0, 0, 1}, 0.5f, Far, false},
        {"sweep onto sphere", SphereOf(1), {}, {0, 0, -5}, {0, 0, 1}, 0.5f, Far, true, 3.5f, {0, 0, -1}, {0, 0, -1}},
        {"sweep grazes sphere",
         SphereOf(1),
         {},
         {1.2f, 0, -5},
         {0, 0, 1},
         0.5f,
         Far,
         true,
         5 - std::sqrt(0.81f),
         Vec3(1.2f, 0, -std::sqrt(0.81f)) / 1.5f,
         Vec3(1.2f, 0, -std::sqrt(0.81f)) / 1.5f},
        {"sweep onto capsule side",
         CapsuleOf(0.5f, 2, 1),
         {},
         {-5, 0.4f, 0},
         {1, 0, 0},
         0.5f,
         Far,
         true,
         4,
         {-0.5f, 0.4f, 0},
         {-1, 0, 0}},
        {"sweep beyond max distance", SphereOf(1), {}, {0, 0, -5}, {0, 0, 1}, 0.5f, 3.4f, false},
    };
    // Built once on the first call and not changed afterwards, so references to its rows stay
    // valid.
    return cases;
}

struct CastTable : PhysicsScene {
    // Makes the row's object and gives back its collider. Only Name, Object and Shape are read, so
    // other tests can fill the cast fields with anything. The caller must destroy the owner when
    // done. Inside the fixture this name hides the struct Pose.
    Collider* Pose(const CastCase& c) {
        SceneObject* o = Make(c.Name);
        o->GetTransform().SetPosition(c.Object.Position);
        o->GetTransform().SetEulerAngles(c.Object.Euler);
        o->GetTransform().SetLocalScale(c.Object.Scale);
        // Runs last, so the collider is added to an object that already has its final position,
        // rotation and scale.
        return c.Shape(*o);
    }
};

TEST_F(CastTable, RaysAndSphereCastsMeetEachShapeWhereGeometrySays) {
    for (const CastCase& c : CastCases()) {
        // Puts the row's name into each failure message, since all rows share the same assertions.
        SCOPED_TRACE(c.Name);
        Collider* collider = Pose(c);
        RaycastHit hit;
        // Radius 0 goes to the ray query and not to a sphere cast of no size, so both entry points
        // get covered by one table.
        bool hits = c.CastRadius > 0 ? Physics::SphereCast(c.Origin, c.CastRadius, c.Direction, hit, c.MaxDistance)
                                     : Physics::Raycast(c.Origin, c.Direction, hit, c.MaxDistance);
        // A wrong answer here ends the whole test, leaving later rows unrun, because the hit would
        // hold nothing worth comparing.
        ASSERT_EQ(hits, c.Hits);
        if (c.Hits) {
            EXPECT_NEAR(hit.Distance, c.Distance, Tolerance);
            ExpectNear(hit.Point, c.Point, Tolerance, "point");
            ExpectNear(hit.Normal, c.Normal, Tolerance, "normal");
            EXPECT_NEAR(Math::Length(hit.Normal), 1.0f, Tolerance);
            // The hit must also name its source: the collider just built and the transform of that
            // same object.
            EXPECT_EQ(hit.Collider, collider);
            EXPECT_EQ(hit.transform, &collider->GetTransform());
        }
        // Only rays can be repeated this way, as the collider's own query takes no radius.
        if (c.CastRadius == 0) {
            // The collider's own ray cast agrees with the world's.
            RaycastHit own;
            ASSERT_EQ(collider->Raycast(Ray(c.Origin, c.Direction), c.MaxDistance, own), c.Hits);
            if (c.Hits) {
                EXPECT_NEAR(own.Distance, c.Distance, Tolerance);
            }
        }
        // Nearly all rows place their shape around the origin, so one left behind would be hit by
        // the next cast. The collider pointer is dead after this.
        DestroyImmediate(&collider->Owner());
    }
}

// Closest points, one collider at a time.
struct ClosestCase {
    const char* Name;
    Shaper Shape;
    Pose Object;
    Vec3 Query;
    Vec3 Expected;
};

TEST_F(CastTable, ClosestPointLiesOnTheSurfaceOrIsThePointItselfInside) {
    // An outside query expects a point on the surface, an inside one expects itself. The moved box
    // has side 1 and is stretched only along X, so from z = 3 the nearest point is on the face at
    // z = 0.5. The turned box meets the X axis at an upright edge, Root2 from the centre.
    const std::vector<ClosestCase> cases = {
        {"box face", BoxOf(Vec3(2)), {}, {3, 0.5f, 0}, {1, 0.5f, 0}},
        {"box corner", BoxOf(Vec3(2)), {}, {5, 5, -5}, {1, 1, -1}},
        {"box inside", BoxOf(Vec3(2)), {}, {0.2f, 0.3f, -0.4f}, {0.2f, 0.3f, -0.4f}},
        {"turned box vertex", BoxOf(Vec3(2)), {{}, {0, 45, 0}, {1, 1, 1}}, {5, 0, 0}, {Root2, 0, 0}},
        {"moved scaled box", BoxOf(Vec3(1)), {{0, 10, 0}, {}, {4, 1, 1}}, {0, 10, 3}, {0, 10, 0.5f}},
        {"sphere", SphereOf(1), {{0, 2, 0}, {}, {1, 1, 1}}, {0, 5, 0}, {0, 3, 0}},
        {"sphere inside", SphereOf(1), {{0, 2, 0}, {}, {1, 1, 1}}, {0.1f, 2.2f, 0}, {0.1f, 2.2f, 0}},
        {"capsule side", CapsuleOf(0.5f, 2, 1), {}, {3, 0.2f, 0}, {0.5f, 0.2f, 0}},
        {"capsule end", CapsuleOf(0.5f, 2, 1), {}, {0, 4, 0}, {0, 1, 0}},
        {"capsule inside", CapsuleOf(0.5f, 2, 1), {}, {0.1f, -0.7f, 0.1f}, {0.1f, -0.7f, 0.1f}},
    };
    for (const ClosestCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Wraps the row so that Pose can build it; the zeros and false only fill the cast fields,
        // which are not used here.
        CastCase posed{c.Name, c.Shape, c.Object, {}, {}, 0, 0, false};
        Collider* collider = Pose(posed);
        Vec3 closest = Physics::ClosestPoint(*collider, c.Query);
        ExpectNear(closest, c.Expected, Tolerance, "closest point");
        // Holds just for the inside rows, and compares exactly where the check above allows
        // Tolerance.
        if (c.Query == c.Expected) {
            EXPECT_EQ(closest, c.Query) << "inside gives the very point back";
        }
        DestroyImmediate(&collider->Owner());
    }
}

// Extents are half sizes measured along the world axes, not along the turned object's.
struct BoundsCase {
    const char* Name;
    Shaper Shape;
    Pose Object;
    Vec3 Center;
    Vec3 Extents;
};

TEST_F(CastTable, BoundsEncloseTheTurnedAndScaledShape) {
    // A quarter turn about Y swaps the X and Z extents: half sizes (1, 0.5, 0.5) become (0.5, 0.5,
    // 1). The 45-degree box reaches Root2 on X and Z, and its scale of 2 doubles only Y. The
    // stretched sphere grows on all axes, 0.5 * 3 = 1.5. Tilting the capsule 90 degrees about Z
    // lays its half length of 1 along X.
    const std::vector<BoundsCase> cases = {
        {"box turned a quarter", BoxOf(Vec3(2, 1, 1)), {{1, 2, 3}, {0, 90, 0}, {1, 1, 1}}, {1, 2, 3}, {0.5f, 0.5f, 1}},
        {"box turned 45 and stretched", BoxOf(Vec3(2)), {{}, {0, 45, 0}, {1, 2, 1}}, {0, 0, 0}, {Root2, 2, Root2}},
        {"box centre offset under scale",
         BoxOf(Vec3(1), Vec3(0, 1, 0)),
         {{0, 0, 0}, {}, {1, 2, 1}},
         {0, 2, 0},
         {0.5f, 1, 0.5f}},
        {"sphere stretched", SphereOf(0.5f, Vec3(0, 1, 0)), {{0, 0, 0}, {}, {1, 3, 1}}, {0, 3, 0}, {1.5f, 1.5f, 1.5f}},
        {"capsule along X", CapsuleOf(0.5f, 3, 0), {{0, 1, 0}, {}, {1, 1, 1}}, {0, 1, 0}, {1.5f, 0.5f, 0.5f}},
        {"capsule tilted", CapsuleOf(0.5f, 2, 1), {{}, {0, 0, 90}, {1, 1, 1}}, {0, 0, 0}, {1, 0.5f, 0.5f}},
    };
    for (const BoundsCase& c : cases) {
        SCOPED_TRACE(c.Name);
        CastCase posed{c.Name, c.Shape, c.Object, {}, {}, 0, 0, false};
        Collider* collider = Pose(posed);
        Bounds b = collider->Bounds();
        ExpectNear(b.Center, c.Center, Tolerance, "centre");
        ExpectNear(b.Extents, c.Extents, Tolerance, "extents");
        DestroyImmediate(&collider->Owner());
    }
}

TEST(Bounds, ContainsAndIntersectsCountTheFaces) {
    // Built from a centre and half sizes, so it spans x from 0 to 2, y from -2 to 2 and z from -3
    // to 3. These are small whole numbers that a float holds exactly, so the corners can be
    // compared without a tolerance.
    Bounds b(Vec3(1, 0, 0), Vec3(1, 2, 3));
    EXPECT_EQ(b.Min(), Vec3(0, -2, -3));
    EXPECT_EQ(b.Max(), Vec3(2, 2, 3));
    EXPECT_TRUE(b.Contains(Vec3(2, 2, 3)));
    EXPECT_TRUE(b.Contains(Vec3(1, 0, 0)));
    EXPECT_FALSE(b.Contains(Vec3(2.01f, 0, 0)));
    // The other box spans x from 2 to 4 and shares only the plane x = 2; moved by 0.01 it no
    // longer meets.
    EXPECT_TRUE(b.Intersects(Bounds(Vec3(3, 0, 0), Vec3(1, 1, 1)))) << "touching faces";
    EXPECT_FALSE(b.Intersects(Bounds(Vec3(3.01f, 0, 0), Vec3(1, 1, 1))));
    // The boxes overlap on X and Z, but on Y the other starts at 5.5 - 1 = 4.5, above the top at
    // 2. A gap on one axis is enough to keep them apart.
    EXPECT_FALSE(b.Intersects(Bounds(Vec3(1, 5.5f, 0), Vec3(1, 1, 1)))) << "apart on one axis only";
}

}  // namespace
}  // namespace PhysicsTests
