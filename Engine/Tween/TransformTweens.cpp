/*
 * Builds tweens that drive a transform's position, rotation or scale. Each function wraps the
 * transform in a handle, which serves as the tween's target and is captured by the functions that
 * read and write the value. Moves, scales and shortest-way rotations go through the typed value
 * helpers, while large Euler turns and shakes supply their own begin and apply functions to
 * ValueTween::Create. Nothing is read from the transform here; that waits until the tween starts.
 */
#include "Engine/Tween/TransformTweens.h"

#include <memory>

#include "Engine/Core/Transform.h"
#include "Engine/Tween/ShakePattern.h"
#include "Engine/Tween/ValueTween.h"
#include "Engine/Tween/ValueTweens.h"

namespace Engine {

namespace {

// Numeric lerp of the angles, for turns of any size.
TweenHandle EulerBeyond360(Transform& transform, const Vec3& toEuler, float duration, bool local) {
    Ref<Transform> t(&transform);
    // Shared by both lambdas: the first fills it when the tween starts, the second reads it at
    // each write.
    auto from = std::make_shared<Vec3>();
    return ValueTween::Create(
        &transform, duration, [t, from, local] { *from = local ? t->LocalEulerAngles() : t->EulerAngles(); },
        [t, from, toEuler, local](float eased) {
            // From 0 to 720 degrees, an eased value of 0.25 gives 180. A quaternion blend would
            // see equal ends and not turn at all.
            Vec3 euler = *from * (1.0f - eased) + toEuler * eased;
            if (local)
                t->SetLocalEulerAngles(euler);
            else
                t->SetEulerAngles(euler);
        });
}

}  // namespace

TweenHandle TweenMove(Transform& transform, const Vec3& to, float duration) {
    Ref<Transform> t(&transform);
    // The handle goes in as the target too, so the tween can tell that the transform is gone
    // before it calls the getter or setter.
    return TweenVec3(
        t, [t] { return t->Position(); }, [t](const Vec3& p) { t->SetPosition(p); }, to, duration);
}

TweenHandle TweenLocalMove(Transform& transform, const Vec3& to, float duration) {
    Ref<Transform> t(&transform);
    return TweenVec3(
        t, [t] { return t->LocalPosition(); }, [t](const Vec3& p) { t->SetLocalPosition(p); }, to, duration);
}

TweenHandle TweenScale(Transform& transform, const Vec3& to, float duration) {
    Ref<Transform> t(&transform);
    return TweenVec3(
        t, [t] { return t->LocalScale(); }, [t](const Vec3& s) { t->SetLocalScale(s); }, to, duration);
}

TweenHandle TweenScale(Transform& transform, float to, float duration) {
    // One number scales all three axes alike.
    return TweenScale(transform, Vec3(to), duration);
}

TweenHandle TweenRotate(Transform& transform, const Quat& to, float duration) {
    Ref<Transform> t(&transform);
    return TweenQuat(
        t, [t] { return t->Rotation(); }, [t](const Quat& q) { t->SetRotation(q); }, to, duration);
}

TweenHandle TweenRotate(Transform& transform, const Vec3& toEuler, float duration, RotateMode mode) {
    if (mode == RotateMode::Beyond360) return EulerBeyond360(transform, toEuler, duration, false);
    // Converting to a quaternion loses whole turns: 360 degrees about an axis becomes the same
    // rotation as 0. Beyond360 must therefore branch off before this point.
    return TweenRotate(transform, Math::Euler(toEuler), duration);
}

TweenHandle TweenLocalRotate(Transform& transform, const Quat& to, float duration) {
    Ref<Transform> t(&transform);
    return TweenQuat(
        t, [t] { return t->LocalRotation(); }, [t](const Quat& q) { t->SetLocalRotation(q); }, to, duration);
}

TweenHandle TweenLocalRotate(Transform& transform, const Vec3& toEuler, float duration, RotateMode mode) {
    // The last argument selects the local angles for both the read and the write, so the two stay
    // in the same space.
    if (mode == RotateMode::Beyond360) return EulerBeyond360(transform, toEuler, duration, true);
    return TweenLocalRotate(transform, Math::Euler(toEuler), duration);
}

TweenHandle TweenShake(Transform& transform, ShakeProperty property, float duration, const Vec3& strength, int vibrato,
                       float randomness, bool fadeOut) {
    // Holds what begin finds out and apply needs. Only one of the two start fields is used,
    // depending on the property. It is shared because the two lambdas are stored separately and
    // outlive this call.
    struct State {
        ShakePattern Pattern;
        Vec3 StartVector{0.0f};
        Quat StartRotation{1, 0, 0, 0};
    };
    Ref<Transform> t(&transform);
    auto state = std::make_shared<State>();
    // Captures by value, strength included, because it runs after this function has returned and
    // its reference parameters may be gone. It runs once per tween, so looped plays repeat the
    // same pattern.
    auto begin = [=] {
        switch (property) {
            case ShakeProperty::Position:
                state->StartVector = t->LocalPosition();
                break;
            case ShakeProperty::Scale:
                state->StartVector = t->LocalScale();
                break;
            case ShakeProperty::Rotation:
                state->StartRotation = t->LocalRotation();
                break;
        }
        // Drawn at the start, not on creation, like every other start value.
        state->Pattern.Generate(duration, strength, vibrato, randomness, fadeOut);
    };
    auto apply = [=](float progress) {
        Vec3 offset = state->Pattern.OffsetAt(progress);
        switch (property) {
            case ShakeProperty::Position:
                // Added to the stored start value, not to the current one, so offsets do not pile
                // up from frame to frame. It also means that other changes to this value during
                // the shake are overwritten.
                t->SetLocalPosition(state->StartVector + offset);
                break;
            case ShakeProperty::Scale:
                t->SetLocalScale(state->StartVector + offset);
                break;
            case ShakeProperty::Rotation:
                // A zero offset writes the start rotation back exactly.
                t->SetLocalRotation(offset == Vec3(0.0f) ? state->StartRotation
                                                         : state->StartRotation * Math::Euler(offset));
                break;
        }
    };
    auto tween = ValueTween::Create(t, duration, std::move(begin), std::move(apply));
    // Replaces the default OutQuad, which would crowd the swings into the early part of the shake
    // instead of spacing them evenly in time.
    tween->SetEase(Ease::Linear);
    return tween;
}

}  // namespace Engine
