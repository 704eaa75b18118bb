#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Core/MathUtil.h"

namespace Engine {

enum class PrimitiveMesh { Cube = 0, Sphere = 1, Cylinder = 2, Capsule = 3, Plane = 4, Quad = 5, Cone = 6 };

template <>
const EnumNames* EnumNamesOf<PrimitiveMesh>();

// Draws a simple primitive with a flat colour, lit. The primitive is unit-sized
// (a cube of side 1, a sphere of diameter 1, a plane of 1 x 1 in X/Z; cylinder and
// capsule of diameter 1 and height 2; a cone of base diameter 1 and height 1; a quad
// of 1 x 1 in X/Y facing -Z) and takes the object's transform; `_offset` and
// `_scale` shape it further without extra objects. A colour with alpha below 1 is
// drawn blended, after the opaque ones.
class MeshRenderer : public Component {
    ENGINE_COMPONENT(MeshRenderer)
public:
    PrimitiveMesh Mesh() const { return _mesh; }
    void SetMesh(PrimitiveMesh m) { _mesh = m; }
    const Color& GetColor() const { return _color; }
    void SetColor(const Color& c) { _color = c; }
    Vec3 Offset() const { return _offset; }
    void SetOffset(const Vec3& offset) { _offset = offset; }
    Vec3 Scale() const { return _scale; }
    void SetScale(const Vec3& scale) { _scale = scale; }
    bool Enabled() const { return _enabled; }
    void SetEnabled(bool e) { _enabled = e; }

    void Describe(Fields& f) override {
        f("_mesh", _mesh)("_color", _color)("_offset", _offset)("_scale", _scale)("_enabled", _enabled);
    }

private:
    PrimitiveMesh _mesh = PrimitiveMesh::Cube;
    Color _color{0.8f, 0.8f, 0.8f, 1.0f};
    Vec3 _offset{0.0f};
    Vec3 _scale{1.0f};
    bool _enabled = true;
};

}  // namespace Engine
