#pragma once
#include <cstdint>
#include <vector>

#include "Engine/Core/MathUtil.h"
#include "Engine/Render/MeshRenderer.h"

namespace Engine {

// Triangles of one primitive: positions with normals, indexed. Every triangle
// (a, b, c) has cross(b - a, c - a) along its outward normal.
struct MeshData {
    struct Vertex {
        Vec3 Position;
        Vec3 Normal;
    };
    std::vector<Vertex> Vertices;
    std::vector<std::uint32_t> Indices;
    // Open surfaces (plane, quad) are seen from both sides; closed ones are culled.
    bool TwoSided = false;
};

// The unit primitives, centred on the origin:
//   Cube      side 1
//   Sphere    diameter 1
//   Cylinder  diameter 1, height 2 (Y from -1 to 1), capped
//   Capsule   diameter 1, height 2 (hemispherical ends)
//   Cone      base diameter 1 at Y = -0.5, apex at Y = 0.5, capped
//   Plane     1 x 1 in X/Z, facing +Y
//   Quad      1 x 1 in X/Y, facing -Z (towards a camera looking along +Z)
MeshData BuildPrimitiveMesh(PrimitiveMesh mesh);

}  // namespace Engine
