/*
 * Caches world poses and recomputes them only when they are read. MarkSubtreeChanged marks a
 * subtree stale and tells its watchers; the next read calls UpdateWorld, which first brings stale
 * parents up to date. This rests on one rule: a transform whose pose is current has a current
 * parent, so everything below a stale transform is stale too and marking can stop there. Watchers
 * sit in a linked list threaded through the watchers themselves, and both destructors undo the
 * links.
 */
#include "Engine/Core/Transform.h"

#include "Engine/Core/SceneObject.h"

namespace Engine {

namespace {
// Versions come from one counter, so a version also orders changes in time.
std::uint64_t s_lastVersion = 0;
}  // namespace

// Unlinking here keeps the transform from calling a watcher that is gone.
TransformWatcher::~TransformWatcher() {
    if (_watched) _watched->RemoveWatcher(*this);
}

// Watchers may outlive the transform, so each is cut loose; its own destructor then finds nothing
// to remove. They are not notified.
Transform::~Transform() {
    for (TransformWatcher* w = _watchers; w;) {
        TransformWatcher* next = w->_next;
        w->_watched = nullptr;
        w->_next = nullptr;
        w = next;
    }
    _watchers = nullptr;
}

void Transform::AddWatcher(TransformWatcher& watcher) {
    if (watcher._watched == this) return;
    // A watcher has a single _next link, so it can be in one list at a time and leaves the old one
    // first. New watchers go to the front and are told first.
    if (watcher._watched) watcher._watched->RemoveWatcher(watcher);
    watcher._watched = this;
    watcher._next = _watchers;
    _watchers = &watcher;
}

void Transform::RemoveWatcher(TransformWatcher& watcher) {
    if (watcher._watched != this) return;
    // Walking the links rather than the nodes lets removal of the first watcher work like any
    // other.
    for (TransformWatcher** link = &_watchers; *link; link = &(*link)->_next) {
        if (*link == &watcher) {
            *link = watcher._next;
            break;
        }
    }
    watcher._watched = nullptr;
    watcher._next = nullptr;
}

void Transform::MarkSubtreeChanged(bool hierarchy) {
    // A pose change stops at stale transforms: their subtree is stale already and
    // its watchers have heard of it. A hierarchy change reaches every watcher.
    if (_worldDirty && !hierarchy) return;
    if (hierarchy) _hierarchyVersion = ++s_lastVersion;
    if (!_worldDirty) {
        _worldDirty = true;
        // The version rises only when a current pose turns stale. Several changes without a read
        // in between count as one, so whoever compares versions should read the pose as well.
        _worldVersion = ++s_lastVersion;
        // Counted in the parent it had then, also when it has just been moved to another.
        if (_countedIn) {
            // _currentChildren counts the children whose pose is current, which lets a pose change
            // skip the others.
            --_countedIn->_currentChildren;
            _countedIn = nullptr;
        }
    }
    for (TransformWatcher* w = _watchers; w;) {
        // Read before the callback, so a watcher can remove itself while being told.
        TransformWatcher* next = w->_next;
        w->OnTransformChanged(*this, hierarchy);
        w = next;
    }
    if (!OwnerPtr()) return;
    for (auto& child : Owner().Children()) {
        // Marking a child lowers the count, so the loop ends once no current child is left: if
        // only the first of 100 children was read, it stops after that one. A hierarchy change
        // visits them all.
        if (!hierarchy && _currentChildren <= 0) break;
        child->GetTransform().MarkSubtreeChanged(hierarchy);
    }
}

void Transform::NotifyHierarchyChanged() { MarkSubtreeChanged(true); }

namespace {
// A point through an affine matrix (last row 0, 0, 0, 1): the terms the zeros would add left out.
Vec4 AffinePoint(const Mat4& a, const Vec3& p) { return a[0] * p.x + a[1] * p.y + a[2] * p.z + a[3]; }
}  // namespace

void Transform::UpdateWorld() const {
    // Same operations, in the same order, as walking the chain uncached.
    Mat4 local = Math::TRS(_localPosition, _localRotation, _localScale);
    // Recursion climbs only as far as the nearest ancestor with a current pose.
    const Transform* p = Parent();
    if (p) {
        if (p->_worldDirty) p->UpdateWorld();
        // Both matrices are affine (last row 0, 0, 0, 1): the product leaves out the
        // terms those zeros would add, and its last column is the world position.
        const Mat4& a = p->_localToWorld;
        for (int c = 0; c < 3; ++c) _localToWorld[c] = a[0] * local[c][0] + a[1] * local[c][1] + a[2] * local[c][2];
        _localToWorld[3] = AffinePoint(a, _localPosition);  // the local matrix's last column is the position
        _worldPosition = Vec3(_localToWorld[3]);
        // Rotation is carried separately because the matrix has scale mixed in. Normalising at
        // each level keeps rounding errors from growing down the chain.
        _worldRotation = glm::normalize(p->_worldRotation * _localRotation);
    } else {
        _localToWorld = local;
        _worldPosition = _localPosition;
        _worldRotation = _localRotation;
    }
    _worldDirty = false;
    // The inverse is left for WorldToLocal to compute, as many poses are read without it.
    _inverseDirty = true;
    // Remembering the parent prevents counting twice and lets the count be taken back from the
    // same parent after a move.
    if (p && !_countedIn) {
        ++p->_currentChildren;
        _countedIn = p;
    }
}

void Transform::SetLocalRotation(const Quat& q) {
    // Normalising again is not always exact: what it reads back sets nothing.
    if (Math::SameBits(q, _localRotation)) return;
    SetLocalRotationValue(glm::normalize(q));
}
Vec3 Transform::LocalEulerAngles() const { return Math::ToEuler(_localRotation); }
void Transform::SetLocalEulerAngles(const Vec3& deg) { SetLocalRotationValue(Math::Euler(deg)); }

// Stores q as given, without normalising. An identical value returns early and leaves the
// subtree's cached poses current.
void Transform::SetLocalRotationValue(const Quat& q) {
    if (Math::SameBits(q, _localRotation)) return;
    _localRotation = q;
    MarkWorldChanged();
}

Transform* Transform::Parent() const {
    auto* p = Owner().Parent();
    return p ? &p->GetTransform() : nullptr;
}

Mat4 Transform::LocalToWorld() const {
    if (_worldDirty) UpdateWorld();
    return _localToWorld;
}

Mat4 Transform::WorldToLocal() const {
    // The world update has to come first, because it is what marks the inverse as stale.
    if (_worldDirty) UpdateWorld();
    if (_inverseDirty) {
        _worldToLocal = glm::inverse(_localToWorld);
        _inverseDirty = false;
    }
    return _worldToLocal;
}

Vec3 Transform::Position() const {
    if (_worldDirty) UpdateWorld();
    return _worldPosition;
}

void Transform::SetPosition(const Vec3& world) {
    // The parent's scale and rotation count as well: under an unrotated parent at x = 10 with
    // scale 2, world x = 16 becomes local x = 3.
    SetLocalPosition(Parent() ? Parent()->InverseTransformPoint(world) : world);
}

Quat Transform::Rotation() const {
    if (_worldDirty) UpdateWorld();
    return _worldRotation;
}

void Transform::SetRotation(const Quat& world) {
    // World rotation is parent times local, so the parent's inverse goes on the left; quaternion
    // products depend on order.
    if (auto* p = Parent()) SetLocalRotationValue(glm::normalize(glm::inverse(p->Rotation()) * world));
    else SetLocalRotationValue(glm::normalize(world));
}

Vec3 Transform::EulerAngles() const { return Math::ToEuler(Rotation()); }
void Transform::SetEulerAngles(const Vec3& deg) { SetRotation(Math::Euler(deg)); }

void Transform::SetPositionAndRotation(const Vec3& p, const Quat& q) {
    SetPosition(p);
    SetRotation(q);
}

// Multiplies the scales axis by axis and ignores rotations: 3 under a parent of 2 gives 6. With
// rotated, unevenly scaled parents the matrix can hold a skew that this does not show.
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

// Gives the world position a child at this local position would have, without needing the child.
// It uses the same sum as UpdateWorld, so the two results agree.
Vec3 Transform::ChildPosition(const Vec3& localPosition) const {
    if (_worldDirty) UpdateWorld();
    return Vec3(AffinePoint(_localToWorld, localPosition));
}

Vec3 Transform::TransformPoint(const Vec3& local) const { return Vec3(LocalToWorld() * Vec4(local, 1.0f)); }
Vec3 Transform::InverseTransformPoint(const Vec3& world) const { return Vec3(WorldToLocal() * Vec4(world, 1.0f)); }
// Directions use rotation alone, so scale and position have no effect and the length is kept.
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
// SetSiblingIndex clamps this oversized index to the end of the list.
void Transform::SetAsLastSibling() { Owner().SetSiblingIndex(1 << 30); }

bool Transform::IsChildOf(const Transform* parent) const {
    return parent && Owner().IsChildOf(&parent->Owner());
}

Transform* Transform::Find(const std::string& path) const {
    auto* o = Owner().FindChild(path);
    return o ? &o->GetTransform() : nullptr;
}

// Copies local values, so the world poses match only if the parents' poses do.
void Transform::CopyPoseFrom(const Transform& other) {
    _localPosition = other._localPosition;
    _localRotation = other._localRotation;
    _localScale = other._localScale;
    MarkWorldChanged();
}

}  // namespace Engine
