/*
 * Builds the vertices and indices of the unit primitives on the CPU. Each shape function fills a
 * Builder from flat quads, discs and lathed rows of rings, and all triangles end up in
 * Builder::Triangle, which drops collapsed ones and fixes the winding. Round shapes share vertices
 * between neighbouring triangles for smooth shading, while hard edges get separate vertices with
 * their own normals. BuildPrimitiveMesh picks the shape and marks the open ones as two-sided.
 */
#include "Engine/Render/PrimitiveMeshes.h"

#include <cmath>
#include <numbers>

namespace Engine {

namespace {

constexpr int Segments = 32;  // around the Y axis
constexpr int Rings = 16;     // pole to pole on round shapes
constexpr float Pi = std::numbers::pi_v<float>;

class Builder {
public:
    MeshData Data;

    // Returns the new vertex's index, which callers use at once to form triangles. The normal may
    // have any length except zero, since it is normalised here.
    std::uint32_t Vertex(const Vec3& p, const Vec3& n) {
        Data.Vertices.push_back({p, glm::normalize(n)});
        return static_cast<std::uint32_t>(Data.Vertices.size() - 1);
    }

    // Winding follows the vertex normals, so callers need not care about the order.
    void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        const auto& va = Data.Vertices[a];
        const auto& vb = Data.Vertices[b];
        const auto& vc = Data.Vertices[c];
        // The cross product is twice the triangle's area long, so the test below compares a
        // squared length: anything shorter than 1e-7 counts as collapsed.
        Vec3 face = glm::cross(vb.Position - va.Position, vc.Position - va.Position);
        if (glm::dot(face, face) < 1e-14f) return;  // collapsed at a pole
        // Summing the three normals gives an average facing even where they differ, as on a
        // sphere. A negative dot product means the triangle faces inwards, and swapping two
        // corners turns it round.
        if (glm::dot(face, va.Normal + vb.Normal + vc.Normal) < 0.0f) std::swap(b, c);
        Data.Indices.insert(Data.Indices.end(), {a, b, c});
    }

    // Corners go round the outline, and the split runs from a to c. Where two corners coincide at
    // a pole, one half has no area and is dropped while the other is kept.
    void Quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
        Triangle(a, b, c);
        Triangle(a, c, d);
    }

    // u and v are half the sides: the cube passes vectors of length 0.5 and gets a face of side 1.
    void FlatQuad(const Vec3& centre, const Vec3& u, const Vec3& v, const Vec3& normal) {
        auto a = Vertex(centre - u - v, normal);
        auto b = Vertex(centre + u - v, normal);
        auto c = Vertex(centre + u + v, normal);
        auto d = Vertex(centre - u + v, normal);
        Quad(a, b, c, d);
    }

    // A disc of radius 0.5 at height y facing `normalY` (+1 or -1).
    void Disc(float y, float normalY) {
        Vec3 n(0, normalY, 0);
        auto centre = Vertex({0, y, 0}, n);
        // The last rim vertex repeats the first one's position to close the disc. Rim vertices are
        // added one after another, so v - 1 is the previous one.
        for (int s = 0; s <= Segments; ++s) {
            float phi = 2.0f * Pi * static_cast<float>(s) / static_cast<float>(Segments);
            auto v = Vertex({0.5f * std::cos(phi), y, 0.5f * std::sin(phi)}, n);
            if (s > 0) Triangle(centre, v - 1, v);
        }
    }

    // Rows of rings around Y, each (height, radius, normal at phi = 0 as radial and up parts),
    // joined row to row.
    struct Row {
        float Y;
        float Radius;
        float NormalRadial;
        float NormalUp;
    };
    void Lathe(const std::vector<Row>& rows) {
        std::uint32_t previous = 0;
        for (std::size_t r = 0; r < rows.size(); ++r) {
            std::uint32_t start = static_cast<std::uint32_t>(Data.Vertices.size());
            // Each row has Segments + 1 = 33 vertices, the last in the same place as the first.
            // That lets the joining loop use s + 1 without wrapping round.
            for (int s = 0; s <= Segments; ++s) {
                float phi = 2.0f * Pi * static_cast<float>(s) / static_cast<float>(Segments);
                float c = std::cos(phi), sn = std::sin(phi);
                const Row& row = rows[r];
                Vertex({row.Radius * c, row.Y, row.Radius * sn},
                       {row.NormalRadial * c, row.NormalUp, row.NormalRadial * sn});
            }
            if (r > 0) {
                for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(Segments); ++s)
                    Quad(previous + s, previous + s + 1, start + s + 1, start + s);
            }
            previous = start;
        }
    }
};

// Each face has its own four vertices, 24 in all, so that normals stay flat and edges look sharp.
MeshData Cube() {
    Builder b;
    const float h = 0.5f;
    b.FlatQuad({h, 0, 0}, {0, h, 0}, {0, 0, h}, {1, 0, 0});
    b.FlatQuad({-h, 0, 0}, {0, h, 0}, {0, 0, h}, {-1, 0, 0});
    b.FlatQuad({0, h, 0}, {h, 0, 0}, {0, 0, h}, {0, 1, 0});
    b.FlatQuad({0, -h, 0}, {h, 0, 0}, {0, 0, h}, {0, -1, 0});
    b.FlatQuad({0, 0, h}, {h, 0, 0}, {0, h, 0}, {0, 0, 1});
    b.FlatQuad({0, 0, -h}, {h, 0, 0}, {0, h, 0}, {0, 0, -1});
    return std::move(b.Data);
}

// Half-sphere rows from the pole down to the equator (upper) or from the equator down (lower).
void HemisphereRows(std::vector<Builder::Row>& rows, float centreY, bool upper) {
    const int half = Rings / 2;
    for (int i = 0; i <= half; ++i) {
        // With 16 rings, half is 8: the upper half runs theta from 0 to pi/2 and the lower from
        // pi/2 to pi, both including the equator.
        float theta = static_cast<float>(upper ? i : half + i) * Pi / static_cast<float>(Rings);  // from +Y
        float radial = std::sin(theta), up = std::cos(theta);
        rows.push_back({centreY + 0.5f * up, 0.5f * radial, radial, up});
    }
}

MeshData Sphere() {
    Builder b;
    std::vector<Builder::Row> rows;
    for (int i = 0; i <= Rings; ++i) {
        float theta = static_cast<float>(i) * Pi / static_cast<float>(Rings);
        float radial = std::sin(theta), up = std::cos(theta);
        rows.push_back({0.5f * up, 0.5f * radial, radial, up});
    }
    b.Lathe(rows);
    return std::move(b.Data);
}

MeshData Capsule() {
    Builder b;
    std::vector<Builder::Row> rows;
    // Centred at 0.5 with radius 0.5, this half runs from Y = 1 down to 0.5; the lower one runs
    // from -0.5 to -1. Lathe joins the two equators.
    HemisphereRows(rows, 0.5f, true);
    HemisphereRows(rows, -0.5f, false);  // its first row repeats the equator lower down: the straight side
    b.Lathe(rows);
    return std::move(b.Data);
}

MeshData Cylinder() {
    Builder b;
    // The side's normals are purely radial. The discs add rim vertices of their own with vertical
    // normals, which keeps the edge at each cap hard.
    b.Lathe({{1.0f, 0.5f, 1.0f, 0.0f}, {-1.0f, 0.5f, 1.0f, 0.0f}});
    b.Disc(1.0f, 1.0f);
    b.Disc(-1.0f, -1.0f);
    return std::move(b.Data);
}

MeshData Cone() {
    Builder b;
    // Side normals lean up by radius over height (0.5 / 1).
    Vec3 n = glm::normalize(Vec3(1.0f, 0.5f, 0.0f));
    // The apex is a whole row of radius 0 rather than one point, so each segment keeps its own
    // normal there. One triangle of each quad collapses and Triangle leaves it out.
    b.Lathe({{-0.5f, 0.5f, n.x, n.y}, {0.5f, 0.0f, n.x, n.y}});
    b.Disc(-0.5f, -1.0f);
    return std::move(b.Data);
}

}  // namespace

MeshData BuildPrimitiveMesh(PrimitiveMesh mesh) {
    switch (mesh) {
        case PrimitiveMesh::Cube:
            return Cube();
        case PrimitiveMesh::Sphere:
            return Sphere();
        case PrimitiveMesh::Cylinder:
            return Cylinder();
        case PrimitiveMesh::Capsule:
            return Capsule();
        case PrimitiveMesh::Cone:
            return Cone();
        case PrimitiveMesh::Plane: {
            Builder b;
            b.FlatQuad({0, 0, 0}, {0.5f, 0, 0}, {0, 0, 0.5f}, {0, 1, 0});
            b.Data.TwoSided = true;
            return std::move(b.Data);
        }
        case PrimitiveMesh::Quad: {
            Builder b;
            b.FlatQuad({0, 0, 0}, {0.5f, 0, 0}, {0, 0.5f, 0}, {0, 0, -1});
            b.Data.TwoSided = true;
            return std::move(b.Data);
        }
    }
    // Reached only by a value that matches no enumerator; the caller still gets a drawable mesh.
    return Cube();
}

}  // namespace Engine
