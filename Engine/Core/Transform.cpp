#include "Engine/Core/Transform.h"

#include "Engine/Core/SceneObject.h"

namespace Engine {

void Transform::SetLocalRotation(const Quat& q) { _localRotation = glm::normalize(q); }
Vec3 Transform::LocalEulerAngles() const { return Math::ToEuler(_localRotation); }
void Transform::SetLocalEulerAngles(const Vec3& deg) { _localRotation = Math::Euler(deg); }

Transform* Transform::Parent() const {
    auto* p = Owner().Parent();
    return p ? &p->GetTransform() : nullptr;
}

Mat4 Transform::LocalToWorld() const {
    Mat4 local = Math::TRS(_localPosition, _localRotation, _localScale);
    if (auto* p = Parent()) return p->LocalToWorld() * local;
    return local;
}

Mat4 Transform::WorldToLocal() const { return glm::inverse(LocalToWorld()); }

Vec3 Transform::Position() const {
    if (auto* p = Parent()) return p->TransformPoint(_localPosition);
    return _localPosition;
}

void Transform::SetPosition(const Vec3& world) {
    if (auto* p = Parent()) _localPosition = p->InverseTransformPoint(world);
    else _localPosition = world;
}

Quat Transform::Rotation() const {
    if (auto* p = Parent()) return glm::normalize(p->Rotation() * _localRotation);
    return _localRotation;
}

void Transform::SetRotation(const Quat& world) {
    if (auto* p = Parent()) _localRotation = glm::normalize(glm::inverse(p->Rotation()) * world);
    else _localRotation = glm::normalize(world);
}

Vec3 Transform::EulerAngles() const { return Math::ToEuler(Rotation()); }
void Transform::SetEulerAngles(const Vec3& deg) { SetRotation(Math::Euler(deg)); }

void Transform::SetPositionAndRotation(const Vec3& p, const Quat& q) {
    SetPosition(p);
    SetRotation(q);
}

Vec3 Transform::LossyScale() const {
    Vec3 s = _localScale;
    for (auto* p = Parent(); p; p = p->Parent()) s *= p->_localScale;
    return s;
}

Vec3 Transform::Forward() const { return Rotation() * Vec3(0, 0, 1); }
Vec3 Transform::Right() const { return Rotation() * Vec3(1, 0, 0); }
Vec3 Transform::Up() const { return Rotation() * Vec3(0, 1, 0); }

void Transform::SetForward(const Vec3& forward) { SetRotation(Math::LookRotation(forward)); }

void Transform::LookAt(const Vec3& worldPoint, const Vec3& up) {
    Vec3 d = worldPoint - Position();
    if (Math::IsNone(d)) return;
    SetRotation(Math::LookRotation(d, up));
}

Vec3 Transform::TransformPoint(const Vec3& local) const { return Vec3(LocalToWorld() * Vec4(local, 1.0f)); }
Vec3 Transform::InverseTransformPoint(const Vec3& world) const { return Vec3(WorldToLocal() * Vec4(world, 1.0f)); }
Vec3 Transform::TransformDirection(const Vec3& local) const { return Rotation() * local; }
Vec3 Transform::InverseTransformDirection(const Vec3& world) const { return glm::inverse(Rotation()) * world; }

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    Owner().SetParent(parent ? &parent->Owner() : nullptr, worldPositionStays);
}

int Transform::ChildCount() const { return Owner().ChildCount(); }

Transform* Transform::GetChild(int index) const {
    auto* c = Owner().Child(index);
    return c ? &c->GetTransform() : nullptr;
}

int Transform::GetSiblingIndex() const { return Owner().SiblingIndex(); }
void Transform::SetSiblingIndex(int index) { Owner().SetSiblingIndex(index); }
void Transform::SetAsFirstSibling() { Owner().SetSiblingIndex(0); }
void Transform::SetAsLastSibling() { Owner().SetSiblingIndex(1 << 30); }

bool Transform::IsChildOf(const Transform* parent) const {
    return parent && Owner().IsChildOf(&parent->Owner());
}

Transform* Transform::Find(const std::string& path) const {
    auto* o = Owner().FindChild(path);
    return o ? &o->GetTransform() : nullptr;
}

void Transform::CopyPoseFrom(const Transform& other) {
    _localPosition = other._localPosition;
    _localRotation = other._localRotation;
    _localScale = other._localScale;
}

}  // namespace Engine
