#pragma once
#include "Engine/Physics/Collider.h"

namespace Engine {

// A capsule around `_center`: `_height` from tip to tip along the local axis
// `_direction` (0 = X, 1 = Y, 2 = Z; any other value counts as Y), `_radius`
// across it. The height scales with that axis, the radius with the larger of
// the other two scale components. A height below twice the radius gives a sphere.
class CapsuleCollider : public Collider {
    ENGINE_COMPONENT(CapsuleCollider)
public:
    float Radius() const { return _radius; }
    void SetRadius(float radius) {
        _radius = radius;
        ShapeChanged();
    }
    float Height() const { return _height; }
    void SetHeight(float height) {
        _height = height;
        ShapeChanged();
    }
    int Direction() const { return _direction; }
    void SetDirection(int axis) {
        _direction = axis;
        ShapeChanged();
    }

    WorldShape GetWorldShape() const override;

    void Describe(Fields& f) override {
        f.Within("_center", _center, -WorldReach, WorldReach)
            .Within("_radius", _radius, 0.0, WorldReach)
            .Within("_height", _height, 0.0, WorldReach)("_direction", _direction);
        DescribeFlags(f);
    }

private:
    float _radius = 0.5f;
    float _height = 2.0f;
    int _direction = 1;
};

}  // namespace Engine
