/*
 * Builds each primitive mesh and checks its geometry: bounds, normals, winding and, for closed
 * shapes, the absence of holes. One table of shapes feeds two parameterised suites, the second
 * limited to closed shapes. The meshes are examined as plain vertex and index data, with no
 * rendering.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "Engine/Render/PrimitiveMeshes.h"

using namespace Engine;

namespace {

// Min and Max are the exact corners of the bounding box, centred on the origin for every entry in
// the table.
struct Shape {
    PrimitiveMesh Mesh;
    Vec3 Min, Max;
    bool Closed;  // every edge shared by two triangles, faces pointing out of the centre
};

const Shape Shapes[] = {
    {PrimitiveMesh::Cube, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true},
    {PrimitiveMesh::Sphere, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true},
    {PrimitiveMesh::Cylinder, {-0.5f, -1.0f, -0.5f}, {0.5f, 1.0f, 0.5f}, true},
    {PrimitiveMesh::Capsule, {-0.5f, -1.0f, -0.5f}, {0.5f, 1.0f, 0.5f}, true},
    {PrimitiveMesh::Cone, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true},
    {PrimitiveMesh::Plane, {-0.5f, 0.0f, -0.5f}, {0.5f, 0.0f, 0.5f}, false},
    {PrimitiveMesh::Quad, {-0.5f, -0.5f, 0.0f}, {0.5f, 0.5f, 0.0f}, false},
};

struct PrimitiveMeshTest : ::testing::TestWithParam<Shape> {};

TEST_P(PrimitiveMeshTest, FillsItsUnitBoxWithUnitNormals) {
    const Shape& shape = GetParam();
    MeshData mesh = BuildPrimitiveMesh(shape.Mesh);
    ASSERT_FALSE(mesh.Vertices.empty());
    ASSERT_EQ(mesh.Indices.size() % 3, 0u);
    // The bounds start inverted, so the first vertex replaces both.
    Vec3 lo(1e9f), hi(-1e9f);
    for (const auto& v : mesh.Vertices) {
        lo = glm::min(lo, v.Position);
        hi = glm::max(hi, v.Position);
        EXPECT_NEAR(glm::length(v.Normal), 1.0f, 1e-5f);
    }
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_NEAR(lo[axis], shape.Min[axis], 1e-5f) << "axis " << axis;
        EXPECT_NEAR(hi[axis], shape.Max[axis], 1e-5f) << "axis " << axis;
    }
    // An index past the end would make the other tests read outside the vertex array.
    for (std::uint32_t i : mesh.Indices) ASSERT_LT(i, mesh.Vertices.size());
    // Open sheets have no inside to hide, so they must be marked two-sided and closed shapes must
    // not.
    EXPECT_EQ(mesh.TwoSided, !shape.Closed);
}

// The renderer culls by winding, so each triangle must turn towards its normals and,
// on the closed shapes (all convex), away from the centre.
TEST_P(PrimitiveMeshTest, TrianglesWindTowardsTheirOutwardNormals) {
    const Shape& shape = GetParam();
    MeshData mesh = BuildPrimitiveMesh(shape.Mesh);
    for (std::size_t t = 0; t < mesh.Indices.size(); t += 3) {
        const auto& a = mesh.Vertices[mesh.Indices[t]];
        const auto& b = mesh.Vertices[mesh.Indices[t + 1]];
        const auto& c = mesh.Vertices[mesh.Indices[t + 2]];
        // The cross product points to the side from which a, b, c run counter-clockwise: (0,0,0),
        // (1,0,0), (0,1,0) gives +z. Swapping two indices flips it.
        Vec3 face = glm::cross(b.Position - a.Position, c.Position - a.Position);
        ASSERT_GT(glm::length(face), 0.0f) << "triangle " << t / 3 << " has no area";
        for (const auto* v : {&a, &b, &c}) EXPECT_GT(glm::dot(face, v->Normal), 0.0f) << "triangle " << t / 3;
        // With the origin inside a convex shape, a triangle's centroid points outwards. The flat
        // shapes pass through the origin, so there this product would be 0.
        if (shape.Closed) {
            Vec3 centroid = (a.Position + b.Position + c.Position) / 3.0f;
            EXPECT_GT(glm::dot(face, centroid), 0.0f) << "triangle " << t / 3 << " faces inwards";
        }
    }
}

struct ClosedPrimitiveTest : ::testing::TestWithParam<Shape> {};

TEST_P(ClosedPrimitiveTest, HasNoHoles) {
    const Shape& shape = GetParam();
    MeshData mesh = BuildPrimitiveMesh(shape.Mesh);
    // Vertices repeat along creases (their normals differ), so edges are matched by position.
    auto key = [](const Vec3& p) {
        // Rounds to steps of 0.0001, so 0.5 becomes 5000 and corners that differ only by float
        // error share a key.
        return std::make_tuple(std::lround(p.x * 1e4f), std::lround(p.y * 1e4f), std::lround(p.z * 1e4f));
    };
    using Key = decltype(key(Vec3()));
    std::map<std::pair<Key, Key>, int> directed;
    for (std::size_t t = 0; t < mesh.Indices.size(); t += 3) {
        for (std::size_t e = 0; e < 3; ++e) {
            Key from = key(mesh.Vertices[mesh.Indices[t + e]].Position);
            Key to = key(mesh.Vertices[mesh.Indices[t + (e + 1) % 3]].Position);
            // Direction matters: two neighbouring triangles with the same winding walk their
            // common edge in opposite directions.
            ++directed[{from, to}];
        }
    }
    // On a closed, consistently wound surface each edge is walked once each way.
    int unmatched = 0;
    for (const auto& [edge, count] : directed) {
        auto reverse = directed.find({edge.second, edge.first});
        // An open border has no reverse edge, and a flipped triangle makes its edges run twice in
        // one direction. Either one counts as unmatched.
        if (count != 1 || reverse == directed.end() || reverse->second != 1) ++unmatched;
    }
    EXPECT_EQ(unmatched, 0);
}

// Names each test case after its enum value, so a failure shows the shape and not an index. The
// value needs a registered name, since the result is dereferenced unchecked.
std::string ShapeName(const ::testing::TestParamInfo<Shape>& info) {
    return *EnumNamesOf<PrimitiveMesh>()->NameOf(static_cast<int>(info.param.Mesh));
}

// The plane and the quad have borders by design and would fail the hole test, so they are filtered
// out here.
std::vector<Shape> ClosedShapes() {
    std::vector<Shape> out;
    for (const Shape& s : Shapes)
        if (s.Closed) out.push_back(s);
    return out;
}

INSTANTIATE_TEST_SUITE_P(Primitives, PrimitiveMeshTest, ::testing::ValuesIn(Shapes), ShapeName);
INSTANTIATE_TEST_SUITE_P(Primitives, ClosedPrimitiveTest, ::testing::ValuesIn(ClosedShapes()), ShapeName);

}  // namespace
