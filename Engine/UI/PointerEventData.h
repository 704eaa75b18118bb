#pragma once
#include "Engine/Core/MathUtil.h"
#include "Engine/Core/Object.h"
#include "Engine/Core/SceneObject.h"

namespace Engine {

class EventSystem;

// What a pointer handler learns about the press it belongs to. Positions are
// screen pixels, origin bottom-left.
struct PointerEventData {
    Vec2 Position{0.0f};            // where the pointer is now
    Vec2 Delta{0.0f};               // movement since the previous pointer event of this press
    Vec2 PressPosition{0.0f};       // where the press began
    Ref<SceneObject> PointerPress;  // the object handling the click of this press, if any
    Ref<SceneObject> PointerDrag;   // the object receiving the drag of this press, if any
    bool Dragging = false;

    // The object of the top-most graphic under the pointer now. A move finds it
    // only when a handler asks, so dragging over the interface costs no hit test.
    SceneObject* Hit() const { return _hit.Get(); }

private:
    friend class EventSystem;
    // Found on first ask; a copy asks at once, so it never outlives its event system.
    class LazyHit {
    public:
        LazyHit() = default;
        LazyHit(const LazyHit& other) : _object(other.Get()) {}
        LazyHit& operator=(const LazyHit& other) {
            Set(other.Get());
            return *this;
        }
        LazyHit(LazyHit&&) = default;
        LazyHit& operator=(LazyHit&&) = default;

        void Set(SceneObject* object) {
            _source = nullptr;
            _object = object;
        }
        void Defer(const EventSystem* source, Vec2 at) {
            _source = source;
            _at = at;
        }
        SceneObject* Get() const;

    private:
        mutable const EventSystem* _source = nullptr;  // set while the hit is still to be found
        Vec2 _at{0.0f};
        mutable Ref<SceneObject> _object;
    };
    LazyHit _hit;
};

}  // namespace Engine
