#pragma once
#include "Engine/Physics/Collider.h"

namespace Engine {

// A box of `_size` around `_center`, both in the object's local space: it turns
// with the object and stretches with its lossy scale.
class BoxCollider : public Collider {
    ENGINE_COMPONENT(BoxCollider)
public:
    Vec3 Size() const { return _size; }
    void SetSize(const Vec3& size) {
        _size = size;
        ShapeChanged();
    }

    WorldShape GetWorldShape() const override;

    void Describe(Fields& f) override {
        f.Within("_center", _center, -WorldReach, WorldReach).Within("_size", _size, 0.0, WorldReach);
        DescribeFlags(f);
    }

private:
    Vec3 _size{1.0f};
};

}  // namespace Engine
