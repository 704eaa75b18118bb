/*
 * Owns one Detour mesh with the query over it, and answers nearest-polygon lookups in engine
 * types. The constructor takes over both raw pointers, and the destructor gives them back to
 * Detour's own free functions.
 */
#include "Engine/Navigation/NavMeshData.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <type_traits>

namespace Engine {

static_assert(std::is_same_v<dtPolyRef, std::uint32_t>, "the engine keeps polygon references in 32 bits");

NavMeshData::NavMeshData(dtNavMesh* mesh, dtNavMeshQuery* query, int polygonCount, const Vec3& boundsMin,
                         const Vec3& boundsMax)
    : _mesh(mesh),
      _query(query),
      _filter(std::make_unique<dtQueryFilter>()),
      _polygonCount(polygonCount),
      _boundsMin(boundsMin),
      _boundsMax(boundsMax) {}

NavMeshData::~NavMeshData() {
    // The query refers to the mesh, so it is freed first.
    dtFreeNavMeshQuery(_query);
    dtFreeNavMesh(_mesh);
}

bool NavMeshData::FindNearest(const Vec3& point, const Vec3& halfExtents, std::uint32_t& polygon,
                              Vec3& nearest) const {
    dtPolyRef ref = 0;
    float out[3] = {point.x, point.y, point.z};
    const dtStatus status = _query->findNearestPoly(&point.x, &halfExtents.x, _filter.get(), &ref, out);
    // Detour can succeed and still find nothing, which leaves the reference at 0. On false the
    // caller's outputs are untouched.
    if (dtStatusFailed(status) || ref == 0) return false;
    polygon = ref;
    nearest = Vec3(out[0], out[1], out[2]);
    return true;
}

}  // namespace Engine
