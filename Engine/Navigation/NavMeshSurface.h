#pragma once
#include <cstdint>
#include <memory>

#include "Engine/Core/Behaviour.h"
#include "Engine/Core/MathUtil.h"
#include "Engine/Physics/LayerMask.h"

namespace Engine {

class NavMeshData;
class NavigationWorld;
struct NavMeshGeometry;

// Where a surface takes its triangles from.
enum class NavMeshGeometrySource {
    RenderMeshes = 0,      // the primitives of enabled mesh renderers
    PhysicsColliders = 1,  // the shapes of enabled box, sphere and capsule colliders
};

template <>
const EnumNames* EnumNamesOf<NavMeshGeometrySource>();

// Bakes a navigation mesh from the geometry of its object and the active
// objects below it, when the object is first created in a live scene (a
// template never bakes). Geometry on layers outside `_layerMask` is left out;
// with a `_volumeSize` of which every component is positive only what lies
// inside that box (centred on `_volumeCenter`, both local to the object, taken
// as the world box around it) is baked, so ground or walls under a roof can be
// kept out. Anything standing on the walkable ground higher than the agent's
// climb is an obstacle, carved out with the agent's radius around it.
//
// The mesh is in world space as it was at the bake: after the object or its
// geometry moves, call Bake again. The mesh is offered to agents while the
// surface is enabled.
class NavMeshSurface : public Behaviour {
    ENGINE_COMPONENT(NavMeshSurface)
public:
    NavMeshSurface();
    ~NavMeshSurface() override;

    // Bakes again from the geometry as it is now; agents on the old mesh are
    // placed on the new one. On failure (logged with the object's name) the
    // surface has no mesh and false is returned.
    bool Bake();
    // Drops the mesh; agents on it leave it.
    void Clear();
    bool HasNavMesh() const { return _data != nullptr; }
    int PolygonCount() const;
    // Counts bakes, failed ones included.
    int BakeCount() const { return _bakeCount; }
    // The triangles a bake would use now.
    void CollectGeometry(NavMeshGeometry& geometry) const;

    float AgentRadius() const { return _agentRadius; }
    void SetAgentRadius(float r) { _agentRadius = r; }
    float AgentHeight() const { return _agentHeight; }
    void SetAgentHeight(float h) { _agentHeight = h; }
    float AgentMaxClimb() const { return _agentMaxClimb; }
    void SetAgentMaxClimb(float c) { _agentMaxClimb = c; }
    float AgentMaxSlope() const { return _agentMaxSlope; }
    void SetAgentMaxSlope(float degrees) { _agentMaxSlope = degrees; }
    float CellSize() const { return _cellSize; }
    void SetCellSize(float s) { _cellSize = s; }
    float CellHeight() const { return _cellHeight; }
    void SetCellHeight(float h) { _cellHeight = h; }
    int LayerMaskValue() const { return _layerMask; }
    void SetLayerMask(int mask) { _layerMask = mask; }
    NavMeshGeometrySource GeometrySource() const { return _useGeometry; }
    void SetGeometrySource(NavMeshGeometrySource source) { _useGeometry = source; }
    Vec3 VolumeCenter() const { return _volumeCenter; }
    Vec3 VolumeSize() const { return _volumeSize; }
    void SetVolume(const Vec3& center, const Vec3& size) {
        _volumeCenter = center;
        _volumeSize = size;
    }

    void Describe(Fields& f) override {
        f("_agentRadius", _agentRadius)("_agentHeight", _agentHeight)("_agentMaxClimb", _agentMaxClimb)(
            "_agentMaxSlope", _agentMaxSlope)("_cellSize", _cellSize)("_cellHeight", _cellHeight)(
            "_layerMask", _layerMask)("_useGeometry", _useGeometry)("_volumeCenter", _volumeCenter)(
            "_volumeSize", _volumeSize);
    }

    // Engine-internal: the baked mesh, or null.
    NavMeshData* Data() const { return _data.get(); }
    NavigationWorld* World() const { return _world; }

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class NavigationWorld;

    float _agentRadius = 0.35f;
    float _agentHeight = 1.8f;
    float _agentMaxClimb = 0.4f;
    float _agentMaxSlope = 45.0f;
    float _cellSize = 0.1f;
    float _cellHeight = 0.02f;
    int _layerMask = AllLayers;
    NavMeshGeometrySource _useGeometry = NavMeshGeometrySource::RenderMeshes;
    Vec3 _volumeCenter{0.0f};
    Vec3 _volumeSize{0.0f};

    std::unique_ptr<NavMeshData> _data;
    NavigationWorld* _world = nullptr;
    int _bakeCount = 0;
};

}  // namespace Engine
