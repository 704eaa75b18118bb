#pragma once
#include "Engine/Core/Behaviour.h"
#include "Engine/Core/MathUtil.h"
#include "Engine/Core/Ray.h"

namespace Engine {

class Runtime;

// A perspective camera looking along its object's +Z. Screen points are pixels
// with the origin at the bottom-left of Screen::Width() x Screen::Height().
class Camera : public Behaviour {
    ENGINE_COMPONENT(Camera)
public:
    float FieldOfView() const { return _fieldOfView; }  // vertical, degrees
    void SetFieldOfView(float deg) { _fieldOfView = deg; }
    float NearClip() const { return _near; }
    float FarClip() const { return _far; }
    void SetClipPlanes(float nearClip, float farClip) {
        _near = nearClip;
        _far = farClip;
    }
    const Color& BackgroundColor() const { return _background; }
    void SetBackgroundColor(const Color& c) { _background = c; }
    bool IsMain() const { return _isMain; }
    void SetIsMain(bool isMain);

    Vec3 Forward() const;
    Mat4 ViewMatrix() const;
    Mat4 ProjectionMatrix(float aspect) const;
    // The ray from the near plane through the screen point.
    Ray ScreenPointToRay(const Vec2& screen) const;
    // Screen pixels and, in z, the distance in front of the camera (negative: behind).
    Vec3 WorldToScreenPoint(const Vec3& world) const;

    // The first enabled camera marked main, else the first enabled camera; null when none.
    static Camera* Main();
    // The same among the live objects of `runtime`.
    static Camera* Main(const Runtime& runtime);

    void Describe(Fields& f) override {
        f("_fieldOfView", _fieldOfView)("_near", _near)("_far", _far)("_background", _background)("_isMain", _isMain);
        MainMayHaveChanged();
    }

private:
    float _fieldOfView = 60.0f;
    float _near = 0.3f;
    float _far = 1000.0f;
    Color _background{0.09f, 0.11f, 0.15f, 1.0f};
    bool _isMain = true;
    // tan(half the field of view), worked out again only when the field of view changed.
    mutable float _tanHalfFor = -1.0f;
    mutable float _tanHalf = 0.0f;
    float TanHalf() const;
    static void MainMayHaveChanged();
};

}  // namespace Engine
