#pragma once
#include <cstdint>
#include <vector>

#include "Engine/Core/Event.h"
#include "Engine/Core/MathUtil.h"
#include "Engine/Input/Input.h"
#include "Engine/UI/CanvasRegistry.h"
#include "Engine/UI/PointerEventData.h"

namespace Engine {

class Graphic;
class IDragHandler;
class Runtime;
class SceneObject;

// Turns the frame's pointer events into user-interface events, at the input stage
// of the frame right after the input module has read the pointer.
//
// Hit test: among the active graphics that are raycast targets, inside an enabled
// canvas and not under a canvas group that lets raycasts through, the top-most one
// whose rectangle holds the point. The candidates come from the canvas registry,
// so a pointer event does not walk the scenes. Top-most follows draw order: overlay canvases
// over camera and world-space ones, within each of the two by sort order (higher
// on top; not by distance from the camera), then hierarchy order (children over
// their parents, later siblings over earlier ones).
//
// Dispatch, for the one pointer:
//   press    - the nearest object from the hit upwards with an IPointerDownHandler
//              gets OnPointerDown; the nearest with an IPointerClickHandler becomes the
//              press target, the nearest with an IDragHandler the drag candidate.
//   move     - once the pointer is DragThreshold pixels or more from the press
//              position and there is a drag candidate, the press becomes a drag:
//              OnBeginDrag, then OnDrag on that same move and on every later one.
//   release  - OnPointerUp on the press's down handler; OnEndDrag when dragging;
//              otherwise OnPointerClick when the release lands on the same click
//              target as the press. A press that became a drag never clicks.
// Handlers are behaviours (active and enabled) on the hit object or a parent.
class EventSystem {
public:
    // Small enough for a deliberate flick, large enough that a finger's wobble on
    // a tap does not turn it into a drag.
    static constexpr float DefaultDragThreshold = 10.0f;

    EventSystem() = default;
    ~EventSystem();
    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;

    // Dispatches every frame from the runtime's input stage (add it after the input
    // module's own hook) and becomes the current event system.
    void Attach(Runtime& runtime);
    void Detach();
    static EventSystem* Current();

    float DragThreshold() const { return _dragThreshold; }
    void SetDragThreshold(float pixels) { _dragThreshold = pixels > 0.0f ? pixels : 0.0f; }

    // Graphics under a screen point, top-most first.
    std::vector<Graphic*> RaycastAll(Vec2 screen) const;
    Graphic* RaycastTopmost(Vec2 screen) const;
    // Whether the pointer at `screen` is over any user-interface graphic that takes hits.
    bool IsPointerOverUi(Vec2 screen) const { return RaycastTopmost(screen) != nullptr; }

    // Applies pointer events in order (the stage hook passes the frame's events).
    void Process(const std::vector<InputEvent>& events);
    bool IsPressed() const { return _pressed; }
    bool IsDragging() const { return _pressed && _data.Dragging; }
    const PointerEventData& CurrentPointer() const { return _data; }

private:
    void Press(Vec2 p);
    void Move(Vec2 p);
    void Release(Vec2 p);
    SceneObject* HitObject(Vec2 p) const;
    // Calls fn with each graphic under the point, top-most first, until it returns false.
    template <class F>
    void ForEachHit(Vec2 screen, F&& fn) const;
    const std::vector<int>& TopmostFirst(const std::vector<CanvasRegistry::Batch>& batches) const;
    // The drag target's active drag handler; looked up again only after the
    // hierarchy's structure (components, enabled and active flags) changed.
    IDragHandler* DragHandlerOf(SceneObject& object);

    Runtime* _runtime = nullptr;
    EventHandle _hook;
    float _dragThreshold = DefaultDragThreshold;
    bool _pressed = false;
    PointerEventData _data;
    Ref<SceneObject> _downTarget;
    mutable std::vector<int> _order;  // reused by every hit test
    const SceneObject* _dragHandlerObject = nullptr;
    IDragHandler* _dragHandler = nullptr;
    std::uint64_t _dragHandlerVersion = 0;
};

}  // namespace Engine
