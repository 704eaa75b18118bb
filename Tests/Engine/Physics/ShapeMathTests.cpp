/*
 * Checks the overlap and cast functions of ShapeMath on boxes, spheres and capsules, first against
 * a hand-made table and then on thousands of random shapes. RandomShapes draws the inputs from a
 * fixed seed, and the random tests work each answer out a second way, mainly from ClosestPoint
 * through DistanceTo, before comparing. Cases too close to touching for the slower method to
 * decide are skipped, so both random tests count what they really checked and demand a minimum.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "Engine/Physics/ShapeMath.h"

namespace PhysicsTests {
namespace {

using namespace Engine;

// half is half the side length, so a cube with half = 1 is 2 wide. The angles are in degrees.
WorldShape Cube(const Vec3& center, float half, const Vec3& euler = Vec3(0.0f)) {
    return WorldShape::Box(center, Math::Euler(euler), Vec3(half));
}

struct OverlapCase {
    const char* Name;
    WorldShape A;
    WorldShape B;
    bool Overlaps;
};

TEST(ShapeOverlap, PairsOfEveryKindTouchOrNotAsGeometrySays) {
    // A cube with half = 1 turned 45 degrees has its ridge sqrt(2) from its centre, so two such
    // ridges touch with the centres 2.83 apart. The two ridge rows sit 0.1 to either side of that.
    const float ridge = 2.0f * std::sqrt(2.0f);  // where a 45-degree ridge of one cube meets the other's
    // Most rows come in pairs just either side of contact. A sphere at (1.3, 1.3) is 0.3 * sqrt(2)
    // = 0.42 from the box edge, within its radius of 0.5; at (1.4, 1.4) it is 0.57 away. A turned
    // cube's corner reaches 1.41 from its centre, so against a face at x = 1 it touches up to x =
    // 2.41: 2.3 overlaps, 2.5 does not. Exact touching counts as overlap, as 1 + 0.5 = 1.5 in the
    // first row.
    const std::vector<OverlapCase> cases = {
        {"spheres touching", WorldShape::Sphere({0, 0, 0}, 1), WorldShape::Sphere({1.5f, 0, 0}, 0.5f), true},
        {"spheres apart", WorldShape::Sphere({0, 0, 0}, 1), WorldShape::Sphere({1.51f, 0, 0}, 0.5f), false},
        {"crossed capsules near", WorldShape::Capsule({-2, 0, 0}, {2, 0, 0}, 0.3f),
         WorldShape::Capsule({0, 0.5f, -2}, {0, 0.5f, 2}, 0.3f), true},
        {"crossed capsules apart", WorldShape::Capsule({-2, 0, 0}, {2, 0, 0}, 0.3f),
         WorldShape::Capsule({0, 0.7f, -2}, {0, 0.7f, 2}, 0.3f), false},
        {"sphere and capsule end", WorldShape::Capsule({0, -1, 0}, {0, 1, 0}, 0.5f),
         WorldShape::Sphere({0, 1.9f, 0}, 0.45f), true},
        {"sphere by the box edge", Cube({0, 0, 0}, 1), WorldShape::Sphere({1.3f, 1.3f, 0}, 0.5f), true},
        {"sphere off the box edge", Cube({0, 0, 0}, 1), WorldShape::Sphere({1.4f, 1.4f, 0}, 0.5f), false},
        {"sphere inside the box", Cube({0, 0, 0}, 1), WorldShape::Sphere({0.2f, 0, 0}, 0.1f), true},
        {"capsule through the box", Cube({0, 0, 0}, 1), WorldShape::Capsule({-3, 0, 0}, {3, 0, 0}, 0.1f), true},
        {"capsule along a face, near", Cube({0, 0, 0}, 1), WorldShape::Capsule({-3, 1.05f, 0}, {3, 1.05f, 0}, 0.1f),
         true},
        {"capsule along a face, clear", Cube({0, 0, 0}, 1), WorldShape::Capsule({-3, 1.05f, 0}, {3, 1.05f, 0}, 0.04f),
         false},
        {"capsule across a turned box corner", Cube({0, 0, 0}, 1, {0, 45, 0}),
         WorldShape::Capsule({-3, 0, -1.6f}, {3, 0, -1.6f}, 0.2f), true},
        {"capsule past a turned box corner", Cube({0, 0, 0}, 1, {0, 45, 0}),
         WorldShape::Capsule({-3, 0, -1.7f}, {3, 0, -1.7f}, 0.2f), false},
        {"boxes face to face", Cube({0, 0, 0}, 1), Cube({2, 0, 0}, 1), true},
        {"boxes a gap apart", Cube({0, 0, 0}, 1), Cube({2.01f, 0, 0}, 1), false},
        {"turned box corner reaches in", Cube({0, 0, 0}, 1), Cube({2.3f, 0, 0}, 1, {0, 45, 0}), true},
        {"turned box corner stops short", Cube({0, 0, 0}, 1), Cube({2.5f, 0, 0}, 1, {0, 45, 0}), false},
        // Ridges crossing at right angles: only an edge-by-edge axis can separate them.
        {"crossed ridges meet", Cube({0, 0, 0}, 1, {0, 0, 45}), Cube({0, ridge - 0.1f, 0}, 1, {45, 0, 0}), true},
        {"crossed ridges clear", Cube({0, 0, 0}, 1, {0, 0, 45}), Cube({0, ridge + 0.1f, 0}, 1, {45, 0, 0}), false},
        {"box inside a box", Cube({0, 0, 0}, 2), Cube({0.5f, 0, 0}, 0.5f, {10, 20, 30}), true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ShapeMath::Overlap(c.A, c.B), c.Overlaps) << c.Name;
        // The answer must not depend on which shape is passed first.
        EXPECT_EQ(ShapeMath::Overlap(c.B, c.A), c.Overlaps) << c.Name << " (swapped)";
    }
}

// Randomised cross-checks against slower methods that use only the distance to
// a shape: they catch faults in the edge, corner and separating-axis cases that
// a hand-picked table can miss.
class RandomShapes {
public:
    // The same build draws the same sequence on each run, so the case number in a failure message
    // is enough to find the shapes again.
    explicit RandomShapes(unsigned seed) : _gen(seed) {}
    float Uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(_gen); }
    Vec3 Point(float spread) { return {Uniform(-spread, spread), Uniform(-spread, spread), Uniform(-spread, spread)}; }
    WorldShape Shape() {
        switch (std::uniform_int_distribution<int>(0, 2)(_gen)) {
            case 0:
                return WorldShape::Box(Point(1), Math::Euler(Point(180)),
                                       {Uniform(0.2f, 2), Uniform(0.2f, 2), Uniform(0.2f, 2)});
            case 1:
                return WorldShape::Sphere(Point(1), Uniform(0.2f, 2));
            default: {
                Vec3 a = Point(1.5f);
                // The second end is drawn relative to the first, which keeps the segment within 2
                // units along each axis.
                return WorldShape::Capsule(a, a + Point(2), Uniform(0.1f, 1));
            }
        }
    }

private:
    std::mt19937 _gen;
};

// Zero for a point inside the shape, since the closest point is then the point itself; it never
// gives a negative depth.
float DistanceTo(const WorldShape& s, const Vec3& p) { return Math::Distance(ShapeMath::ClosestPoint(s, p), p); }

TEST(ShapeCast, AgreesWithSphereTracingTheDistanceField) {
    RandomShapes random(2024);
    int hitsChecked = 0, missesChecked = 0;
    for (int n = 0; n < 3000; ++n) {
        WorldShape shape = random.Shape();
        Vec3 origin = random.Point(6);
        // Aiming at a point near the world centre, where the shapes lie, makes a good share of the
        // casts hit. The unit length also lets t be read as a distance.
        Vec3 dir = Math::Normalized(random.Point(1.5f) - origin);
        float radius = n % 3 == 0 ? 0.0f : random.Uniform(0.05f, 1.0f);
        // Free space left between the moving sphere and the shape after travelling t; for a ray,
        // the plain distance. It is negative while a sphere overlaps the shape.
        auto gap = [&](float t) { return DistanceTo(shape, origin + dir * t) - radius; };
        const float start = gap(0);
        // Only clear overlaps are asserted. A start between -0.01 and 0.01 is too near touching to
        // call and is passed over, apart from a ray origin at distance exactly 0.
        if (start < 0.01f) {
            // Starting inside (a ray) or overlapping (a sphere) hits nothing.
            ShapeMath::CastResult r;
            if (start < -0.01f || (radius == 0 && start == 0)) {
                EXPECT_FALSE(ShapeMath::Cast(shape, origin, dir, radius, 100, r)) << "case " << n;
            }
            continue;
        }
        // March by the distance to the shape: never past the first contact.
        float t = 0.0f, least = start;
        bool traced = false, clear = false;
        // A path that skims the surface takes tiny steps. If the steps run out first, neither flag
        // is set and the case counts as undecided.
        for (int i = 0; i < 4000; ++i) {
            float g = gap(t);
            least = std::min(least, g);
            if (g < 1e-5f) {
                traced = true;
                break;
            }
            // Moving by g cannot jump over a contact: dir has unit length, so the gap shrinks by
            // at most g on the way.
            t += g;
            // Origins lie within about 10.4 of the world centre and shapes within about 7.1, so
            // nothing is left to meet after 40. A path that came within 0.01 is not called a miss.
            if (t > 40.0f) {
                clear = least > 1e-2f;
                break;
            }
        }
        ShapeMath::CastResult r;
        bool cast = ShapeMath::Cast(shape, origin, dir, radius, 100, r);
        const std::string where = "case " + std::to_string(n);
        if (traced) {
            ASSERT_TRUE(cast) << where;
            EXPECT_NEAR(gap(r.Distance), 0.0f, 1e-3f) << where;
            // t stops at or just short of the first contact, so a cast distance clearly below it
            // cannot be real.
            EXPECT_GE(r.Distance, t - 1e-3f) << where << ": a contact before the first one";
            // Just before an entry the sphere is still outside; just before an exit it would
            // overlap and the gap would be negative. The max keeps the step back from going behind
            // the origin.
            EXPECT_GE(gap(std::max(r.Distance - 1e-2f, 0.0f)), -1e-4f) << where << ": the exit, not the entry";
            EXPECT_NEAR(Math::Length(r.Normal), 1.0f, 1e-4f) << where;
            // The normal points out of the shape: the surface point is nearest to any point along it.
            Vec3 out = r.Point + r.Normal * 0.05f;
            EXPECT_LT(Math::Distance(ShapeMath::ClosestPoint(shape, out), r.Point), 2e-3f) << where;
            ++hitsChecked;
        } else if (clear) {
            EXPECT_FALSE(cast) << where << " at " << r.Distance;
            ++missesChecked;
        }
    }
    // Without these floors, a change to the generator could leave nearly all cases skipped and the
    // test would still pass.
    EXPECT_GT(hitsChecked, 500);
    EXPECT_GT(missesChecked, 300);
}

// Overlap against slower tests: the least distance along a round shape's segment
// for round shapes, and the edges of each box for box pairs.
TEST(ShapeOverlap, AgreesWithDistanceSamplingAndEdgeTests) {
    RandomShapes random(77);
    int checked = 0;
    for (int n = 0; n < 3000; ++n) {
        WorldShape a = random.Shape();
        WorldShape b = random.Shape();
        Vec3 shift = random.Point(1.5f);
        // Boxes are placed by Center and round shapes by the ends A and B, so all three move
        // together whatever the kind.
        b.Center += shift;
        b.A += shift;
        b.B += shift;
        const std::string where = "case " + std::to_string(n);
        bool overlap = ShapeMath::Overlap(a, b);
        if (a.Type == WorldShape::Kind::Box && b.Type == WorldShape::Kind::Box) {
            // Two convex solids meet when one holds the other's centre or an edge of one meets the other.
            auto edgesMeet = [](const WorldShape& box, const WorldShape& other) {
                for (int axis = 0; axis < 3; ++axis)
                    for (int corner = 0; corner < 4; ++corner) {
                        // p and q are the two ends of one edge: they differ only in sign along
                        // axis, and the bits of corner pick the signs on the other two axes. Three
                        // axes with four corners each give the 12 edges. For axis 0 and corner 1
                        // the edge runs from (-x, -y, z) to (x, -y, z).
                        Vec3 p = box.HalfExtents, q = box.HalfExtents;
                        int u = (axis + 1) % 3, v = (axis + 2) % 3;
                        p[axis] = -p[axis];
                        if (corner & 1) p[u] = -p[u], q[u] = -q[u];
                        if (corner & 2) p[v] = -p[v], q[v] = -q[v];
                        // With radius 0 the capsule is a bare segment, so box pairs are judged by
                        // the box-and-round path of Overlap, which the sampling below checks on
                        // its own.
                        WorldShape edge =
                            WorldShape::Capsule(box.Center + box.Rotation * p, box.Center + box.Rotation * q, 0.0f);
                        if (ShapeMath::Overlap(other, edge)) return true;
                    }
                return false;
            };
            // The edges of both boxes are needed: a thin bar through the middle of a plate meets
            // it with its own edges, while the plate's edges touch nothing.
            bool expected = ShapeMath::Contains(a, b.Center) || ShapeMath::Contains(b, a.Center) || edgesMeet(a, b) ||
                            edgesMeet(b, a);
            EXPECT_EQ(overlap, expected) << where;
            ++checked;
            continue;
        }
        // If both are round, a supplies the segment. The distance to b's surface already allows
        // for b's radius, so only round.Radius is taken off later.
        const WorldShape& round = a.Type == WorldShape::Kind::Round ? a : b;
        const WorldShape& other = a.Type == WorldShape::Kind::Round ? b : a;
        // The distance to a convex shape is convex along the segment: a ternary search finds its least value.
        auto along = [&](float s) { return DistanceTo(other, round.A + (round.B - round.A) * s); };
        float lo = 0.0f, hi = 1.0f;
        // Each round keeps two thirds of the interval, and 80 rounds shrink it far below what a
        // float can tell apart.
        for (int i = 0; i < 80; ++i) {
            float m1 = lo + (hi - lo) / 3.0f, m2 = hi - (hi - lo) / 3.0f;
            if (along(m1) <= along(m2))
                hi = m2;
            else
                lo = m1;
        }
        // The search closes in on an end of the segment without landing on it, so both ends are
        // measured too.
        float least = std::min({along(0.0f), along(1.0f), along((lo + hi) * 0.5f)}) - round.Radius;
        if (std::fabs(least) < 1e-3f) continue;  // too close to touching for the search to decide
        EXPECT_EQ(overlap, least <= 0.0f) << where << " least gap " << least;
        ++checked;
    }
    // At most 499 of the 3000 cases may be skipped as too close to call.
    EXPECT_GT(checked, 2500);
}

}  // namespace
}  // namespace PhysicsTests
