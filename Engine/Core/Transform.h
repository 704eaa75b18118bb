#pragma once
#include <cstdint>

#include "Engine/Core/Component.h"
#include "Engine/Core/MathUtil.h"

namespace Engine {

class Transform;

// Hears when a transform's world pose may have changed. Attach it with
// Transform::AddWatcher; it is called once when the pose goes stale (a move of
// the transform or of an ancestor, or a reparent), and again only after the new
// pose has been read. Watchers must not change transforms in the call.
class TransformWatcher {
public:
    virtual ~TransformWatcher();
    // `hierarchy`: the transform or an ancestor changed parent or components
    // that nest below it (a reparent, a body added), not only a pose.
    virtual void OnTransformChanged(Transform& transform, bool hierarchy) = 0;
    Transform* Watched() const { return _watched; }

private:
    friend class Transform;
    Transform* _watched = nullptr;
    TransformWatcher* _next = nullptr;
};

// Position, rotation and scale of an object relative to its parent. Every object
// has exactly one, its first component.
//
// World values are cached: a change of local values marks this transform and
// its descendants stale (stopping at ones already stale, since a stale
// transform's descendants are always stale too), and the next read recomputes
// through the parent chain with the same arithmetic as an uncached walk.
class Transform : public Component {
    ENGINE_COMPONENT(Transform)
public:
    Vec3 LocalPosition() const { return _localPosition; }
    Quat LocalRotation() const { return _localRotation; }
    Vec3 LocalScale() const { return _localScale; }
    // Setting the values a transform already has changes nothing: no version,
    // no watcher, no stale subtree (cameras and rigs are posed every frame).
    void SetLocalPosition(const Vec3& p) {
        if (Math::SameBits(p, _localPosition)) return;
        _localPosition = p;
        MarkWorldChanged();
    }
    void SetLocalRotation(const Quat& q);
    void SetLocalScale(const Vec3& s) {
        if (Math::SameBits(s, _localScale)) return;
        _localScale = s;
        MarkWorldChanged();
    }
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
    // The world position a child at `localPosition` has, to the bit, without
    // bringing that child's pose up to date (a child about to be turned anyway).
    Vec3 ChildPosition(const Vec3& localPosition) const;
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

    // Changes whenever the world pose changes (own move, an ancestor's move, a
    // reparent): two reads give the same value only if the pose stayed the same.
    std::uint64_t WorldVersion() const {
        if (_worldDirty) UpdateWorld();
        return _worldVersion;
    }
    // Changes whenever this transform or an ancestor changes parent: with the same
    // value, the parent and the chain above it are the ones of the earlier read.
    std::uint64_t HierarchyVersion() const { return _hierarchyVersion; }
    void AddWatcher(TransformWatcher& watcher);
    void RemoveWatcher(TransformWatcher& watcher);
    // Called by the hierarchy: this transform's parent changed, or something that
    // nests below it did (every watcher in the subtree hears it).
    void NotifyHierarchyChanged();

    ~Transform() override;

private:
    // Sets an already normalised local rotation.
    void SetLocalRotationValue(const Quat& q);
    void MarkWorldChanged() {
        if (!_worldDirty) MarkSubtreeChanged(false);
    }
    void MarkSubtreeChanged(bool hierarchy);
    void UpdateWorld() const;

    Vec3 _localPosition{0.0f};
    Quat _localRotation{1, 0, 0, 0};
    Vec3 _localScale{1.0f};

    // World cache; valid while !_worldDirty. The inverse is made on first use.
    mutable Mat4 _localToWorld{1.0f};
    mutable Mat4 _worldToLocal{1.0f};
    mutable Quat _worldRotation{1, 0, 0, 0};
    mutable Vec3 _worldPosition{0.0f};
    mutable std::uint64_t _worldVersion = 0;
    std::uint64_t _hierarchyVersion = 0;
    mutable bool _worldDirty = true;
    mutable bool _inverseDirty = true;
    TransformWatcher* _watchers = nullptr;
    // A current child counts itself here in the parent it had when it came up to
    // date, until it goes stale again; so a move of this transform stops looking
    // at its children once every current one has been marked. A child destroyed
    // while current stays counted, which only makes the look longer.
    mutable int _currentChildren = 0;
    mutable const Transform* _countedIn = nullptr;
};

}  // namespace Engine
