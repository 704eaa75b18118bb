#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Core/MathUtil.h"

namespace Engine {

// Position, rotation and scale of an object relative to its parent. World values
// are derived through the parent chain on request. Every object has exactly one,
// its first component.
class Transform : public Component {
    ENGINE_COMPONENT(Transform)
public:
    Vec3 LocalPosition() const { return _localPosition; }
    Quat LocalRotation() const { return _localRotation; }
    Vec3 LocalScale() const { return _localScale; }
    void SetLocalPosition(const Vec3& p) { _localPosition = p; }
    void SetLocalRotation(const Quat& q);
    void SetLocalScale(const Vec3& s) { _localScale = s; }
    Vec3 LocalEulerAngles() const;
    void SetLocalEulerAngles(const Vec3& deg);

    Vec3 Position() const;
    void SetPosition(const Vec3& world);
    Quat Rotation() const;
    void SetRotation(const Quat& world);
    Vec3 EulerAngles() const;
    void SetEulerAngles(const Vec3& deg);
    void SetPositionAndRotation(const Vec3& p, const Quat& q);
    Vec3 LossyScale() const;

    Vec3 Forward() const;
    Vec3 Right() const;
    Vec3 Up() const;
    void SetForward(const Vec3& forward);
    void LookAt(const Vec3& worldPoint, const Vec3& up = Vec3(0, 1, 0));
    void Translate(const Vec3& worldDelta) { SetPosition(Position() + worldDelta); }

    Mat4 LocalToWorld() const;
    Mat4 WorldToLocal() const;
    Vec3 TransformPoint(const Vec3& local) const;
    Vec3 InverseTransformPoint(const Vec3& world) const;
    Vec3 TransformDirection(const Vec3& local) const;
    Vec3 InverseTransformDirection(const Vec3& world) const;

    // Hierarchy, forwarded to the owning object.
    Transform* Parent() const;
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int ChildCount() const;
    Transform* GetChild(int index) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling();
    void SetAsLastSibling();
    bool IsChildOf(const Transform* parent) const;
    // A descendant by '/'-separated path of names, inactive ones included.
    Transform* Find(const std::string& path) const;

    virtual void CopyPoseFrom(const Transform& other);

private:
    Vec3 _localPosition{0.0f};
    Quat _localRotation{1, 0, 0, 0};
    Vec3 _localScale{1.0f};
};

}  // namespace Engine
