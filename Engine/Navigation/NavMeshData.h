#pragma once
#include <cstdint>
#include <memory>

#include "Engine/Core/MathUtil.h"

class dtNavMesh;
class dtNavMeshQuery;
class dtQueryFilter;

namespace Engine {

// One baked navigation mesh and the query object over it. Engine-internal: the
// navigation module's sources include the Detour headers, nothing else does.
// Polygon references are Detour's 32-bit ones.
class NavMeshData {
public:
    NavMeshData(dtNavMesh* mesh, dtNavMeshQuery* query, int polygonCount, const Vec3& boundsMin,
                const Vec3& boundsMax);
    ~NavMeshData();
    NavMeshData(const NavMeshData&) = delete;
    NavMeshData& operator=(const NavMeshData&) = delete;

    dtNavMesh& Mesh() const { return *_mesh; }
    // Not thread-safe: every query of one mesh runs on the main thread.
    dtNavMeshQuery& Query() const { return *_query; }
    const dtQueryFilter& Filter() const { return *_filter; }
    int PolygonCount() const { return _polygonCount; }
    Vec3 BoundsMin() const { return _boundsMin; }
    Vec3 BoundsMax() const { return _boundsMax; }

    // The polygon nearest to `point` within the box of `halfExtents` around it,
    // and the nearest point on it. False when no polygon is in the box.
    bool FindNearest(const Vec3& point, const Vec3& halfExtents, std::uint32_t& polygon, Vec3& nearest) const;

private:
    dtNavMesh* _mesh;
    dtNavMeshQuery* _query;
    std::unique_ptr<dtQueryFilter> _filter;
    int _polygonCount;
    Vec3 _boundsMin;
    Vec3 _boundsMax;
};

}  // namespace Engine
