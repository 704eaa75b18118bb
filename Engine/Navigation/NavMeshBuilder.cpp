/*
 * Turns triangles into a Detour mesh with its query through a fixed chain: settings become voxel
 * counts, Recast voxelises, filters, erodes, partitions and outlines the ground, and Detour packs
 * the polygons into a tile. Each stage reads the result of the one before, so the first failure
 * sets `error` and returns null. Recast's results are freed by a scope owner, while the Detour
 * objects are released by hand on each failure until NavMeshData receives them.
 */
#include "Engine/Navigation/NavMeshBuilder.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Engine/Navigation/NavMeshData.h"

namespace Engine {

void NavMeshGeometry::AddTriangle(const Vec3& a, const Vec3& b, const Vec3& c) {
    // Taken before the vertices are added. Vertices are not shared between triangles: the second
    // triangle gets indices 3, 4 and 5.
    const int base = VertexCount();
    for (const Vec3* v : {&a, &b, &c}) {
        Vertices.push_back(v->x);
        Vertices.push_back(v->y);
        Vertices.push_back(v->z);
    }
    Triangles.push_back(base);
    Triangles.push_back(base + 1);
    Triangles.push_back(base + 2);
}

void NavMeshGeometry::Clear() {
    Vertices.clear();
    Triangles.clear();
}

namespace {

// Detour's standard filter refuses polygons with no flag set, so each one is given this bit.
constexpr unsigned short WalkableFlag = 1;
constexpr int MaxVertsPerPoly = 6;
// Size of the query's node pool. A search that uses it up yields a partial path.
constexpr int MaxQueryNodes = 2048;

// Owners of Recast's intermediate results, freed on every exit path.
struct Intermediate {
    rcHeightfield* Solid = nullptr;
    rcCompactHeightfield* Compact = nullptr;
    rcContourSet* Contours = nullptr;
    rcPolyMesh* Polys = nullptr;
    rcPolyMeshDetail* Detail = nullptr;
    // Recast's free functions accept null, so leaving before some stages have run is fine.
    ~Intermediate() {
        rcFreeHeightField(Solid);
        rcFreeCompactHeightfield(Compact);
        rcFreeContourSet(Contours);
        rcFreePolyMesh(Polys);
        rcFreePolyMeshDetail(Detail);
    }
};

}  // namespace

std::unique_ptr<NavMeshData> NavMeshBuilder::Build(const NavMeshGeometry& geometry,
                                                   const NavMeshBuildSettings& settings,
                                                   const std::optional<std::pair<Vec3, Vec3>>& bounds,
                                                   std::string& error) {
    const int nverts = geometry.VertexCount();
    const int ntris = geometry.TriangleCount();
    if (ntris == 0) {
        error = "no geometry to bake";
        return nullptr;
    }
    // The cell sizes are divisors below, so zero must be refused here.
    if (settings.CellSize <= 0.0f || settings.CellHeight <= 0.0f || settings.AgentHeight <= 0.0f ||
        settings.AgentRadius < 0.0f || settings.AgentMaxClimb < 0.0f) {
        error = "cell sizes and agent height must be positive, radius and climb not negative";
        return nullptr;
    }

    rcConfig cfg;
    std::memset(&cfg, 0, sizeof(cfg));
    cfg.cs = settings.CellSize;
    cfg.ch = settings.CellHeight;
    cfg.walkableSlopeAngle = settings.AgentMaxSlope;
    // Rounded toward caution: height and radius up, climb down. Radius 0.35 with cells of 0.1 is
    // 3.5 cells and becomes 4, so agents keep 0.4 clear.
    cfg.walkableHeight = static_cast<int>(std::ceil(settings.AgentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(settings.AgentMaxClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(settings.AgentRadius / cfg.cs));
    // In cells: 12 units at 0.1 give 120.
    cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    // Islands smaller than about half a square metre are dropped.
    cfg.minRegionArea = static_cast<int>(std::ceil(0.5f / (cfg.cs * cfg.cs)));
    // Regions under this size are merged into a neighbour where possible. With cells of 0.1 it is
    // 200 cells, against a minimum of 50.
    cfg.mergeRegionArea = static_cast<int>(std::ceil(2.0f / (cfg.cs * cfg.cs)));
    cfg.maxVertsPerPoly = MaxVertsPerPoly;
    // Heights are sampled every 6 cells, and the detail surface may be off by one voxel height.
    cfg.detailSampleDist = 6.0f * cfg.cs;
    cfg.detailSampleMaxError = cfg.ch;

    if (bounds) {
        // Sorting per axis lets the two corners come in any order.
        const Vec3 lo = glm::min(bounds->first, bounds->second);
        const Vec3 hi = glm::max(bounds->first, bounds->second);
        rcVcopy(cfg.bmin, &lo.x);
        rcVcopy(cfg.bmax, &hi.x);
    } else {
        rcCalcBounds(geometry.Vertices.data(), nverts, cfg.bmin, cfg.bmax);
    }
    // Room above the highest surface so its clearance is measured.
    cfg.bmax[1] = std::max(cfg.bmax[1], cfg.bmin[1] + settings.AgentHeight);
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    // The grid size is rounded to the nearest cell, so a box 0.04 wide with cells of 0.1 has no
    // columns.
    if (cfg.width <= 0 || cfg.height <= 0) {
        error = "the bake volume is empty";
        return nullptr;
    }
    // Recast stores span heights in 13 bits. At a cell height of 0.02 that allows just under 164
    // units.
    if ((cfg.bmax[1] - cfg.bmin[1]) / cfg.ch >= static_cast<float>(RC_SPAN_MAX_HEIGHT)) {
        error = "the bake volume is too tall for the cell height";
        return nullptr;
    }

    // False turns off Recast's logging and timers.
    rcContext ctx(false);
    Intermediate work;
    work.Solid = rcAllocHeightfield();
    if (!work.Solid || !rcCreateHeightfield(&ctx, *work.Solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
        error = "could not make the height field";
        return nullptr;
    }
    // Triangles start as unwalkable and only those within the slope limit are marked. Steep ones
    // are still rasterised, so they act as obstacles.
    std::vector<unsigned char> areas(static_cast<std::size_t>(ntris), RC_NULL_AREA);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, geometry.Vertices.data(), nverts,
                            geometry.Triangles.data(), ntris, areas.data());
    if (!rcRasterizeTriangles(&ctx, geometry.Vertices.data(), nverts, geometry.Triangles.data(), areas.data(), ntris,
                              *work.Solid, cfg.walkableClimb)) {
        error = "could not rasterise the geometry";
        return nullptr;
    }
    // The order matters: the first filter makes low steps next to walkable ground walkable, and
    // the next two then take away ledges and spans without headroom, including any just added.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *work.Solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *work.Solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *work.Solid);

    work.Compact = rcAllocCompactHeightfield();
    if (!work.Compact ||
        !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *work.Solid, *work.Compact)) {
        error = "could not compact the height field";
        return nullptr;
    }
    // The compact field replaces this one, so its memory is released early. The pointer must be
    // nulled or the destructor would free it again.
    rcFreeHeightField(work.Solid);
    work.Solid = nullptr;
    // Erosion comes first so that regions cover only ground the agent's centre may use. The
    // distance field is what rcBuildRegions grows its regions from.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *work.Compact) || !rcBuildDistanceField(&ctx, *work.Compact) ||
        !rcBuildRegions(&ctx, *work.Compact, 0, cfg.minRegionArea, cfg.mergeRegionArea)) {
        error = "could not partition the walkable area";
        return nullptr;
    }
    work.Contours = rcAllocContourSet();
    if (!work.Contours ||
        !rcBuildContours(&ctx, *work.Compact, cfg.maxSimplificationError, cfg.maxEdgeLen, *work.Contours)) {
        error = "could not trace the walkable outlines";
        return nullptr;
    }
    work.Polys = rcAllocPolyMesh();
    if (!work.Polys || !rcBuildPolyMesh(&ctx, *work.Contours, cfg.maxVertsPerPoly, *work.Polys)) {
        error = "could not build the polygons";
        return nullptr;
    }
    work.Detail = rcAllocPolyMeshDetail();
    // Needs the compact field as well as the polygons, because the heights are sampled from it.
    if (!work.Detail || !rcBuildPolyMeshDetail(&ctx, *work.Polys, *work.Compact, cfg.detailSampleDist,
                                               cfg.detailSampleMaxError, *work.Detail)) {
        error = "could not build the height detail";
        return nullptr;
    }
    // Recast can succeed with no polygons at all, for example when every surface is too steep.
    if (work.Polys->npolys == 0) {
        error = "nothing walkable in the geometry";
        return nullptr;
    }
    for (int i = 0; i < work.Polys->npolys; ++i) {
        // Recast's walkable value is remapped to area 0, matching `NavMesh::WalkableArea` and bit
        // 0 of an area mask.
        if (work.Polys->areas[i] == RC_WALKABLE_AREA) work.Polys->areas[i] = 0;
        work.Polys->flags[i] = WalkableFlag;
    }

    dtNavMeshCreateParams params;
    std::memset(&params, 0, sizeof(params));
    params.verts = work.Polys->verts;
    params.vertCount = work.Polys->nverts;
    params.polys = work.Polys->polys;
    params.polyAreas = work.Polys->areas;
    params.polyFlags = work.Polys->flags;
    params.polyCount = work.Polys->npolys;
    params.nvp = work.Polys->nvp;
    params.detailMeshes = work.Detail->meshes;
    params.detailVerts = work.Detail->verts;
    params.detailVertsCount = work.Detail->nverts;
    params.detailTris = work.Detail->tris;
    params.detailTriCount = work.Detail->ntris;
    // These three are in world units, unlike the voxel counts in `cfg`.
    params.walkableHeight = settings.AgentHeight;
    params.walkableRadius = settings.AgentRadius;
    params.walkableClimb = settings.AgentMaxClimb;
    rcVcopy(params.bmin, work.Polys->bmin);
    rcVcopy(params.bmax, work.Polys->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    // The tree speeds up finding polygons near a point.
    params.buildBvTree = true;

    unsigned char* data = nullptr;
    int dataSize = 0;
    if (!dtCreateNavMeshData(&params, &data, &dataSize)) {
        error = "could not pack the navigation mesh";
        return nullptr;
    }
    dtNavMesh* mesh = dtAllocNavMesh();
    if (!mesh) {
        dtFree(data);
        error = "out of memory";
        return nullptr;
    }
    // After a successful init the mesh frees the tile data itself, so only failures up to here
    // release `data` separately.
    if (dtStatusFailed(mesh->init(data, dataSize, DT_TILE_FREE_DATA))) {
        dtFree(data);
        dtFreeNavMesh(mesh);
        error = "could not load the navigation mesh";
        return nullptr;
    }
    dtNavMeshQuery* query = dtAllocNavMeshQuery();
    if (!query || dtStatusFailed(query->init(mesh, MaxQueryNodes))) {
        // The query goes before the mesh it refers to; freeing a null query does nothing.
        dtFreeNavMeshQuery(query);
        dtFreeNavMesh(mesh);
        error = "could not make the mesh query";
        return nullptr;
    }
    const Vec3 lo(work.Polys->bmin[0], work.Polys->bmin[1], work.Polys->bmin[2]);
    const Vec3 hi(work.Polys->bmax[0], work.Polys->bmax[1], work.Polys->bmax[2]);
    return std::make_unique<NavMeshData>(mesh, query, work.Polys->npolys, lo, hi);
}

}  // namespace Engine
