/*
 * Gathers triangles from an object and those below it, has the builder bake them, and offers the
 * result to the navigation world. Bake drives it all: CollectGeometry fills the triangle list
 * through AddMesh, colliders passing through AddShape first, and the volume becomes world bounds.
 * A surface is registered here only once it has a mesh, so Bake, Clear and OnEnable must keep
 * _data and _world in step. Bake and Clear tell the world before they free a mesh.
 */
#include "Engine/Navigation/NavMeshSurface.h"

#include <array>
#include <limits>
#include <optional>
#include <string>

#include "Engine/Core/Log.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Core/Transform.h"
#include "Engine/Navigation/NavMeshBuilder.h"
#include "Engine/Navigation/NavMeshData.h"
#include "Engine/Navigation/NavigationWorld.h"
#include "Engine/Physics/Collider.h"
#include "Engine/Render/MeshRenderer.h"
#include "Engine/Render/PrimitiveMeshes.h"

namespace Engine {

template <>
const EnumNames* EnumNamesOf<NavMeshGeometrySource>() {
    static const EnumNames names{{{"RenderMeshes", 0}, {"PhysicsColliders", 1}}};
    return &names;
}

namespace {

// The unit primitives, built once: bakes only read them.
const MeshData& Primitive(PrimitiveMesh mesh) {
    static const std::array<MeshData, 7> meshes = [] {
        std::array<MeshData, 7> all;
        for (int i = 0; i < 7; ++i) all[static_cast<std::size_t>(i)] = BuildPrimitiveMesh(static_cast<PrimitiveMesh>(i));
        return all;
    }();
    const int index = static_cast<int>(mesh);
    // An index outside 0 to 6 falls back to primitive 0 instead of reading past the array.
    return meshes[static_cast<std::size_t>(index >= 0 && index < 7 ? index : 0)];
}

Vec3 Apply(const Mat4& m, const Vec3& p) { return Vec3(m * Vec4(p, 1.0f)); }

// Appends a primitive under `model`. A mirroring model flips the winding back.
void AddMesh(NavMeshGeometry& out, const MeshData& mesh, const Mat4& model) {
    // A negative determinant means the model mirrors: scale (-1, 1, 1) gives -1. The triangle
    // would then face the other way, so two of its corners are swapped.
    const bool mirrored = glm::determinant(glm::mat3(model)) < 0.0f;
    // Testing i + 2 drops an incomplete last triangle: 7 indices give two triangles.
    for (std::size_t i = 0; i + 2 < mesh.Indices.size(); i += 3) {
        const Vec3 a = Apply(model, mesh.Vertices[mesh.Indices[i]].Position);
        const Vec3 b = Apply(model, mesh.Vertices[mesh.Indices[i + 1]].Position);
        const Vec3 c = Apply(model, mesh.Vertices[mesh.Indices[i + 2]].Position);
        if (mirrored) out.AddTriangle(a, c, b);
        else out.AddTriangle(a, b, c);
        // Open surfaces are walkable from either side.
        if (mesh.TwoSided) {
            if (mirrored) out.AddTriangle(a, b, c);
            else out.AddTriangle(a, c, b);
        }
    }
}

// Whatever is not a box is treated as the segment A to B with a radius around it, so a sphere is
// just a segment of no length.
void AddShape(NavMeshGeometry& out, const WorldShape& shape) {
    if (shape.Type == WorldShape::Kind::Box) {
        const Mat4 model = Math::TRS(shape.Center, shape.Rotation, shape.HalfExtents * 2.0f);
        AddMesh(out, Primitive(PrimitiveMesh::Cube), model);
        return;
    }
    const Vec3 axis = shape.B - shape.A;
    const float length = Math::Length(axis);
    const Vec3 centre = (shape.A + shape.B) * 0.5f;
    const float d = shape.Radius * 2.0f;
    // Without a length there is no direction to turn to, and the division by length below would
    // fail.
    if (length <= Math::Epsilon) {
        AddMesh(out, Primitive(PrimitiveMesh::Sphere), Math::TRS(centre, Math::Identity(), Vec3(d)));
        return;
    }
    // The unit capsule stands along +Y, diameter 1 and height 2 end to end.
    const Quat rotation(Vec3(0, 1, 0), axis / length);
    // The unit capsule is 2 high, hence the half: a segment of 2 with radius 0.5 has d = 1 and a Y
    // scale of 1.5, which makes it 3 from end to end.
    AddMesh(out, Primitive(PrimitiveMesh::Capsule),
            Math::TRS(centre, rotation, Vec3(d, (length + d) * 0.5f, d)));
}

}  // namespace

NavMeshSurface::NavMeshSurface() = default;
NavMeshSurface::~NavMeshSurface() {
    // The world lists surfaces by raw pointer, so none may be destroyed while still registered.
    if (_world) _world->Unregister(*this);
}

int NavMeshSurface::PolygonCount() const { return _data ? _data->PolygonCount() : 0; }

void NavMeshSurface::CollectGeometry(NavMeshGeometry& geometry) const {
    geometry.Clear();
    if (_useGeometry == NavMeshGeometrySource::RenderMeshes) {
        for (MeshRenderer* r : Owner().GetComponentsInChildren<MeshRenderer>()) {
            if (!r->Enabled() || !LayerMask::Contains(_layerMask, r->Owner().Layer())) continue;
            Mat4 model = r->GetTransform().LocalToWorld();
            // The offset is applied before the renderer's own scale, so that scale does not
            // stretch it: offset 1 with scale 2 still puts the centre at 1 in the object's space.
            model = glm::scale(glm::translate(model, r->Offset()), r->Scale());
            AddMesh(geometry, Primitive(r->Mesh()), model);
        }
    } else {
        for (Collider* c : Owner().GetComponentsInChildren<Collider>()) {
            if (!c->Enabled() || c->IsTrigger() || !LayerMask::Contains(_layerMask, c->Owner().Layer())) continue;
            AddShape(geometry, c->GetWorldShape());
        }
    }
}

bool NavMeshSurface::Bake() {
    ++_bakeCount;
    NavMeshGeometry geometry;
    CollectGeometry(geometry);

    std::optional<std::pair<Vec3, Vec3>> bounds;
    // With any component at zero or below, bounds stays empty and the builder gets no box.
    if (_volumeSize.x > 0.0f && _volumeSize.y > 0.0f && _volumeSize.z > 0.0f) {
        const Transform& t = GetTransform();
        const Vec3 half = _volumeSize * 0.5f;
        Vec3 lo(std::numeric_limits<float>::max());
        Vec3 hi(-std::numeric_limits<float>::max());
        for (int i = 0; i < 8; ++i) {
            // The low three bits of i pick the signs, so i = 5 is (+x, -y, +z). All eight corners
            // are needed because a turned box can have its world extremes at any of them.
            const Vec3 corner(i & 1 ? half.x : -half.x, i & 2 ? half.y : -half.y, i & 4 ? half.z : -half.z);
            const Vec3 world = t.TransformPoint(_volumeCenter + corner);
            lo = glm::min(lo, world);
            hi = glm::max(hi, world);
        }
        bounds = std::make_pair(lo, hi);
    }

    NavMeshBuildSettings settings;
    settings.AgentRadius = _agentRadius;
    settings.AgentHeight = _agentHeight;
    settings.AgentMaxClimb = _agentMaxClimb;
    settings.AgentMaxSlope = _agentMaxSlope;
    settings.CellSize = _cellSize;
    settings.CellHeight = _cellHeight;
    std::string error;
    std::unique_ptr<NavMeshData> baked = NavMeshBuilder::Build(geometry, settings, bounds, error);
    if (!baked) Log::Error("[NavMeshSurface] " + Owner().Name() + ": the navigation mesh was not baked: " + error + ".");

    // Agents leave the old mesh before it is freed, then look for the new one.
    std::unique_ptr<NavMeshData> old = std::move(_data);
    _data = std::move(baked);
    // _data already holds the new mesh here, so lookups made while agents are being told see the
    // new one. After a failed bake it is null, and the surface leaves the world.
    if (_world) {
        if (_data) _world->SurfaceRebaked(*this);
        else _world->Unregister(*this);
    } else if (_data && IsCreated() && IsActiveAndEnabled() && NavigationWorld::Current()) {
        // A live surface without a mesh was passed over by OnEnable, for instance after Clear or a
        // failed bake, so its first good bake has to register it.
        NavigationWorld::Current()->Register(*this);
    }
    old.reset();
    return _data != nullptr;
}

void NavMeshSurface::Clear() {
    // Unregistering reaches the agents while the mesh still exists; the reset must stay after it.
    if (_world) _world->Unregister(*this);
    _data.reset();
}

void NavMeshSurface::OnCreate() { Bake(); }

void NavMeshSurface::OnEnable() {
    // With no mesh yet the surface stays out, and a later successful Bake registers it.
    if (_data && !_world)
        if (NavigationWorld* world = NavigationWorld::Current()) world->Register(*this);
}

void NavMeshSurface::OnDisable() {
    if (_world) _world->Unregister(*this);
}

void NavMeshSurface::OnDestroy() { _data.reset(); }

}  // namespace Engine
