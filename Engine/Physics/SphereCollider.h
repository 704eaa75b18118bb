#pragma once
#include "Engine/Physics/Collider.h"

namespace Engine {

// A sphere of `_radius` around `_center`. A non-uniform scale keeps it round:
// the radius grows with the largest scale component.
class SphereCollider : public Collider {
    ENGINE_COMPONENT(SphereCollider)
public:
    float Radius() const { return _radius; }
    void SetRadius(float radius) {
        _radius = radius;
        ShapeChanged();
    }

    WorldShape GetWorldShape() const override;

    void Describe(Fields& f) override {
        f.Within("_center", _center, -WorldReach, WorldReach).Within("_radius", _radius, 0.0, WorldReach);
        DescribeFlags(f);
    }

private:
    float _radius = 0.5f;
};

}  // namespace Engine
