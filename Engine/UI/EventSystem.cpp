/*
 * Finds the graphic under the pointer and drives one press from down through drag to release or
 * click. Attach hooks Process into the input stage, and Process feeds each event to Press, Move or
 * Release, which share the pointer data and the targets chosen at press time. Hit tests walk the
 * registry's batches and their graphics from the top down. Targets are kept as references to
 * objects and their handlers are looked up when needed, since a handler may change the hierarchy
 * in the middle of a dispatch.
 */
#include "Engine/UI/EventSystem.h"

#include <algorithm>

#include "Engine/Core/Runtime.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/CanvasRegistry.h"
#include "Engine/UI/Graphic.h"
#include "Engine/UI/IBeginDragHandler.h"
#include "Engine/UI/IDragHandler.h"
#include "Engine/UI/IEndDragHandler.h"
#include "Engine/UI/IPointerClickHandler.h"
#include "Engine/UI/IPointerDownHandler.h"
#include "Engine/UI/IPointerUpHandler.h"

namespace Engine {

namespace {
EventSystem* g_current = nullptr;

template <class H>
H* HandlerOn(SceneObject& object) {
    for (auto& c : object.Components()) {
        auto* h = dynamic_cast<H*>(c.get());
        if (!h) continue;
        // A behaviour that is inactive or disabled is passed over, and the search goes on to the
        // next component, so a later active one can still answer.
        if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && !b->IsActiveAndEnabled()) continue;
        return h;
    }
    return nullptr;
}

// The nearest object from `start` upwards with an active handler of type H.
template <class H>
SceneObject* FindHandlerObject(SceneObject* start) {
    for (SceneObject* o = start; o; o = o->Parent())
        if (HandlerOn<H>(*o)) return o;
    return nullptr;
}

// Looks the handler up again at call time: the object may have been destroyed or
// its behaviour disabled by an earlier handler.
template <class H, class F>
void Call(const Ref<SceneObject>& target, F&& fn) {
    if (SceneObject* o = target.Get())
        if (H* h = HandlerOn<H>(*o)) fn(*h);
}
}  // namespace

EventSystem::~EventSystem() { Detach(); }

void EventSystem::Attach(Runtime& runtime) {
    // Drops an earlier hook first, so attaching again does not dispatch each frame's events twice.
    Detach();
    _runtime = &runtime;
    // The hook captures this object, which is why the destructor has to detach it.
    _hook = runtime.AddStageHook(FrameStage::Input, [this] { Process(Input::Instance().FrameEvents()); });
    g_current = this;
}

void EventSystem::Detach() {
    if (_runtime) _runtime->RemoveStageHook(FrameStage::Input, _hook);
    _runtime = nullptr;
    _hook = {};
    // Another event system may have attached since and become current; it must stay so.
    if (g_current == this) g_current = nullptr;
}

EventSystem* EventSystem::Current() { return g_current; }

// The registry's batches, top-most first: overlay canvases over the others, higher
// sort orders over lower, and among equals later in the hierarchy over earlier.
const std::vector<int>& EventSystem::TopmostFirst(const std::vector<CanvasRegistry::Batch>& batches) const {
    _order.clear();
    // Starting from the reversed hierarchy order puts later canvases first among equals, and the
    // stable sort below preserves that.
    for (int i = static_cast<int>(batches.size()) - 1; i >= 0; --i) _order.push_back(i);
    auto key = [&](int i) {
        const Canvas* root = batches[static_cast<std::size_t>(i)].Root;
        return std::pair(root->RenderMode() == CanvasRenderMode::ScreenSpaceOverlay, root->SortOrder());
    };
    // Insertion sort: stable, in place (a stable_sort takes a temporary buffer on
    // every hit test), and there are only a handful of canvases.
    for (std::size_t i = 1; i < _order.size(); ++i) {
        const int moving = _order[i];
        const auto movingKey = key(moving);
        std::size_t j = i;
        // The strict comparison leaves ties in place. For batches 0 and 2 as overlays and 1 in
        // world space, all with sort order 0, the start 2, 1, 0 becomes 2, 0, 1.
        for (; j > 0 && movingKey > key(_order[j - 1]); --j) _order[j] = _order[j - 1];
        _order[j] = moving;
    }
    return _order;
}

template <class F>
void EventSystem::ForEachHit(Vec2 screen, F&& fn) const {
    // Without an attached runtime, hit tests fall back to the current one.
    Runtime* runtime = _runtime ? _runtime : Runtime::Current();
    if (!runtime) return;
    const auto& batches = CanvasRegistry::Batches(*runtime);
    Graphic::CanvasPointMemo memo;
    for (int index : TopmostFirst(batches)) {
        const auto& graphics = batches[static_cast<std::size_t>(index)].Graphics;
        // Graphics are stored parents first, so the reverse walk meets children and later siblings
        // before what they cover.
        for (auto it = graphics.rbegin(); it != graphics.rend(); ++it)
            if ((*it)->HitTest(screen, memo) && !fn(*it)) return;
    }
}

std::vector<Graphic*> EventSystem::RaycastAll(Vec2 screen) const {
    std::vector<Graphic*> out;
    ForEachHit(screen, [&](Graphic* g) {
        out.push_back(g);
        return true;
    });
    return out;
}

Graphic* EventSystem::RaycastTopmost(Vec2 screen) const {
    Graphic* top = nullptr;
    ForEachHit(screen, [&](Graphic* g) {
        top = g;
        return false;
    });
    return top;
}

SceneObject* EventSystem::HitObject(Vec2 p) const {
    Graphic* g = RaycastTopmost(p);
    return g ? &g->Owner() : nullptr;
}

SceneObject* PointerEventData::LazyHit::Get() const {
    // The hit test runs on the first read after a deferral; clearing the source makes further
    // reads reuse the stored object.
    if (_source) {
        Graphic* top = _source->RaycastTopmost(_at);
        _object = top ? &top->Owner() : nullptr;
        _source = nullptr;
    }
    return _object.Get();
}

void EventSystem::Process(const std::vector<InputEvent>& events) {
    for (const InputEvent& e : events) {
        switch (e.Type) {
            case InputEvent::Kind::PointerDown:
                // A press without a release in between: finish the old one where it was.
                if (_pressed) Release(_data.Position);
                Press(e.Position);
                break;
            case InputEvent::Kind::PointerMove:
                if (_pressed) Move(e.Position);
                break;
            case InputEvent::Kind::PointerUp:
                if (_pressed) {
                    // Treats a release at a new position as a move first, so a jump past the
                    // threshold still becomes a drag instead of a click.
                    if (e.Position != _data.Position) Move(e.Position);
                    Release(e.Position);
                }
                break;
            default:
                break;
        }
    }
}

void EventSystem::Press(Vec2 p) {
    SceneObject* hit = HitObject(p);
    _pressed = true;
    _data = PointerEventData{};
    _data.Position = p;
    _data.PressPosition = p;
    _data._hit.Set(hit);
    // All three targets are fixed here for the whole press and may be different objects, as each
    // search climbs from the hit on its own.
    _data.PointerPress = FindHandlerObject<IPointerClickHandler>(hit);
    _data.PointerDrag = FindHandlerObject<IDragHandler>(hit);
    _downTarget = FindHandlerObject<IPointerDownHandler>(hit);
    Call<IPointerDownHandler>(_downTarget, [&](IPointerDownHandler& h) { h.OnPointerDown(_data); });
}

void EventSystem::Move(Vec2 p) {
    _data.Delta = p - _data.Position;
    _data.Position = p;
    // Defers the hit test until a handler asks for the object, which spares moves where none does.
    _data._hit.Defer(this, p);
    // Measured from the press position, not the last move, so slow steps add up. From (100, 100)
    // to (106, 108) the length is 10, which meets the default threshold.
    if (!_data.Dragging && _data.PointerDrag && glm::length(p - _data.PressPosition) >= _dragThreshold) {
        _data.Dragging = true;
        Call<IBeginDragHandler>(_data.PointerDrag, [&](IBeginDragHandler& h) { h.OnBeginDrag(_data); });
    }
    if (_data.Dragging)
        if (SceneObject* target = _data.PointerDrag.Get())
            if (IDragHandler* handler = DragHandlerOf(*target)) handler->OnDrag(_data);
}

IDragHandler* EventSystem::DragHandlerOf(SceneObject& object) {
    const std::uint64_t version = SceneObject::StructureVersion();
    // The version is part of the key because a component can be removed or disabled while the
    // object stays the same, leaving the cached pointer stale.
    if (&object != _dragHandlerObject || version != _dragHandlerVersion) {
        _dragHandler = HandlerOn<IDragHandler>(object);
        _dragHandlerObject = &object;
        _dragHandlerVersion = version;
    }
    return _dragHandler;
}

void EventSystem::Release(Vec2 p) {
    _data.Position = p;
    _data.Delta = Vec2(0.0f);
    SceneObject* hit = HitObject(p);
    _data._hit.Set(hit);
    Call<IPointerUpHandler>(_downTarget, [&](IPointerUpHandler& h) { h.OnPointerUp(_data); });
    if (_data.Dragging) {
        Call<IEndDragHandler>(_data.PointerDrag, [&](IEndDragHandler& h) { h.OnEndDrag(_data); });
    } else if (_data.PointerPress && FindHandlerObject<IPointerClickHandler>(hit) == _data.PointerPress.Get()) {
        Call<IPointerClickHandler>(_data.PointerPress, [&](IPointerClickHandler& h) { h.OnPointerClick(_data); });
    }
    // Cleared after the handlers have run, so IsPressed still reports true inside them.
    _pressed = false;
    _data.Dragging = false;
    _downTarget.Reset();
}

}  // namespace Engine
