#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Engine/Core/MathUtil.h"

namespace Engine {

class NavMeshData;

// World-space triangles to bake, wound so that cross(b - a, c - a) points out
// of the solid (up for a floor).
struct NavMeshGeometry {
    std::vector<float> Vertices;  // x, y, z per vertex
    std::vector<int> Triangles;   // three vertex indices per triangle

    int VertexCount() const { return static_cast<int>(Vertices.size() / 3); }
    int TriangleCount() const { return static_cast<int>(Triangles.size() / 3); }
    void AddTriangle(const Vec3& a, const Vec3& b, const Vec3& c);
    void Clear();
};

// What an agent needs of the ground, and the voxel size the bake works at.
struct NavMeshBuildSettings {
    float AgentRadius = 0.35f;    // kept clear of walls and obstacles
    float AgentHeight = 1.8f;     // free height needed above walkable ground
    float AgentMaxClimb = 0.4f;   // highest step walked up
    float AgentMaxSlope = 45.0f;  // degrees
    float CellSize = 0.1f;        // horizontal voxel size
    float CellHeight = 0.02f;     // vertical voxel size (the mesh's height error)
};

// Bakes a navigation mesh over Recast: voxelises the triangles, keeps the
// spans an agent can stand on (slope, clearance, step height), erodes them by
// the agent's radius so obstacles and edges are kept at that distance, and
// turns the result into one Detour tile.
class NavMeshBuilder {
public:
    // Bakes within the given world box, or within the geometry's own bounds.
    // Null with `error` set when nothing walkable comes out.
    static std::unique_ptr<NavMeshData> Build(const NavMeshGeometry& geometry, const NavMeshBuildSettings& settings,
                                              const std::optional<std::pair<Vec3, Vec3>>& bounds,
                                              std::string& error);
};

}  // namespace Engine
