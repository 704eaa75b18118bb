/*
 * Runs a drag as a per-frame state machine: OnUpdate starts it on a press, refreshes the target
 * while the pointer is held, and on release chooses between sale, drop and glide back. The
 * pointer's ray yields a free point and a cell, the cell queries decide whether that cell becomes
 * a snap, and the result is _targetPos, which the FollowAsync coroutine eases the item towards.
 * The session's IsAnyDragActive flag is shared between items and keeps a second one from being
 * picked up. The item's own colliders go off at pick-up and come back when the drag ends. Cell
 * views are asked by member name through a registry.
 */
#include "Code/Views/PlaceableDraggable.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <typeinfo>

#include "Code/Configs/PlaceableItemData.h"
#include "Code/Configs/PlaceableItemsConfig.h"
#include "Code/Data/GameEvents.h"
#include "Code/Data/MoveRequest.h"
#include "Code/Data/SellRequest.h"
#include "Code/Data/SessionData.h"
#include "Code/ECS/Systems/ObjectSellSystem.h"
#include "Code/Views/UI/GameContainerUI.h"
#include "Code/Views/UI/GameUI.h"
#include "Code/Views/CellView.h"
#include "Engine/Cameras/Camera.h"
#include "Engine/Core/Format.h"
#include "Engine/Core/Ray.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Core/Time.h"
#include "Engine/Core/Transform.h"
#include "Engine/Di/Injector.h"
#include "Engine/Input/Input.h"
#include "Engine/Media/FeedbackPlayer.h"
#include "Engine/Physics/Collider.h"
#include "Engine/Physics/LayerMask.h"
#include "Engine/Physics/Physics.h"
#include "Engine/Physics/RaycastHit.h"
#include "Engine/Tasks/TaskWait.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Text.h"

namespace {

constexpr const char* DraggableLayerName = "PlaceableDraggable";
constexpr const char* CellLayerName = "GridCell";
constexpr float CellProbeRadius = 0.5f;  // how far from the pointer's ground point a cell still counts
// Space reserved up front, not a limit: the lists still grow for an item with more colliders.
constexpr std::size_t OwnColliderCapacity = 8;

using Shape = PlaceableDraggable::CellMembers::Shape;

// A ray that runs parallel to the board plane never meets it; the margin is
// as tight as a float comparison with zero can be.
bool IsParallel(float d) {
    // The relative term is smaller than any non-zero a, so in practice the denormal term decides:
    // d = 0 counts as parallel, while d = 0.01 gives 0.01 < 0.00000001 and does not. This guards
    // the division by d in RecalculateTargets.
    const float a = std::fabs(d);
    return a < std::max(1e-6f * a, 8.0f * std::numeric_limits<float>::denorm_min());
}

const Engine::PointerState& Pointer() { return Engine::Input::Instance().Pointer(); }

}  // namespace

// ---- Cell members ----

std::vector<PlaceableDraggable::CellMembers::TypeEntry>& PlaceableDraggable::CellMembers::Entries() {
    // Built on first use, so a registration made while other statics are being initialised already
    // finds the CellView entry in place.
    static std::vector<TypeEntry> entries = [] {
        std::vector<TypeEntry> made;
        TypeEntry cell{
            typeid(CellView), [](const Engine::Object& o) { return dynamic_cast<const CellView*>(&o) != nullptr; }, {}};
        // The board's own cell view has a blocked and an occupied flag and nothing else to say.
        cell.Members.push_back(
            {"IsBlocked",
             Shape::BoolProperty,
             [](const Engine::Object& o, int) { return dynamic_cast<const CellView&>(o).IsBlocked(); },
             {}});
        cell.Members.push_back(
            {"IsOccupied",
             Shape::BoolProperty,
             [](const Engine::Object& o, int) { return dynamic_cast<const CellView&>(o).IsOccupied(); },
             {}});
        made.push_back(std::move(cell));
        return made;
    }();
    return entries;
}

// Finds or appends the entry of a type. The reference points into the vector, and adding another
// type may reallocate it, so use it at once, as AddMember does, and do not keep it.
PlaceableDraggable::CellMembers::TypeEntry& PlaceableDraggable::CellMembers::EntryFor(
    std::type_index type, bool (*accepts)(const Engine::Object&)) {
    auto& entries = Entries();
    for (auto& e : entries)
        if (e.Type == type) return e;
    entries.push_back(TypeEntry{type, accepts, {}});
    return entries.back();
}

const PlaceableDraggable::CellMembers::Member* PlaceableDraggable::CellMembers::Find(const Engine::Object& target,
                                                                                     Shape shape,
                                                                                     std::string_view name) {
    // Members are scanned in the order they were added, so when a name and shape are registered
    // twice for one type, the first registration wins.
    auto match = [&](const TypeEntry& e) -> const Member* {
        for (const Member& m : e.Members)
            if (m.Kind == shape && m.Name == name) return &m;
        return nullptr;
    };
    // The reference is to a polymorphic object, so typeid gives its run-time type, not
    // Engine::Object.
    const std::type_index exact(typeid(target));
    const auto& entries = Entries();
    for (const auto& e : entries)
        if (e.Type == exact)
            if (const Member* m = match(e)) return m;
    // Reached also when the exact type is registered but lacks this member, so a derived view
    // still answers with what its base offers.
    for (const auto& e : entries)
        if (e.Type != exact && e.Accepts(target))
            if (const Member* m = match(e)) return m;
    return nullptr;
}

// On false, value is left as it was, so callers can try one name after another with the same
// variable.
bool PlaceableDraggable::CellMembers::TryBool(const Engine::Object& target, Shape shape, std::string_view name, int arg,
                                              bool& value) {
    const Member* m = Find(target, shape, name);
    if (!m || !m->Bool) return false;
    value = m->Bool(target, arg);
    return true;
}

bool PlaceableDraggable::CellMembers::TryVec3(const Engine::Object& target, Shape shape, std::string_view name,
                                              Engine::Vec3& value) {
    const Member* m = Find(target, shape, name);
    if (!m || !m->Vec) return false;
    value = m->Vec(target);
    return true;
}

// ---- Set-up ----

void PlaceableDraggable::Describe(Engine::Fields& f) {
    // Just the authored settings are listed; the injected pointers, the entity id and the drag
    // state are left out.
    f("_camera", _camera)("_placeFeedback", _placeFeedback)("_cellLayerMask", _cellLayerMask)(
        "_groundLayerMask", _groundLayerMask)("_maxRayDistance", _maxRayDistance)("_gridPlaneY", _gridPlaneY)(
        "_followLerpSpeed", _followLerpSpeed)("_dragOffsetMode", _dragOffsetMode)(
        "_cameraForwardOffset", _cameraForwardOffset)("_dragOffsetWorld", _dragOffsetWorld)(
        "_returnDuration", _returnDuration)("_lockDuringCombat", _lockDuringCombat)("_assumeFreeIfUnknown",
                                                                                    _assumeFreeIfUnknown);
}

void PlaceableDraggable::InjectFields(Engine::Injector& in) {
    // Each of these may stay null, which is why every use in this class tests the pointer first.
    in.Optional(_session).Optional(_events).Optional(_gameUI).Optional(_itemsConfig);
}

// Replaces the authored camera, ground mask and plane height. The cell mask is not touched here;
// OnCreate fills it in.
void PlaceableDraggable::Setup(SessionData* session, Engine::Camera* camera, int groundMask, float gridPlaneY,
                               int entityId) {
    _session = session;
    _camera = camera ? camera : Engine::Camera::Main();
    _groundLayerMask = groundMask != 0 ? groundMask : Engine::AllLayers;
    _gridPlaneY = gridPlaneY;
    _entityId = entityId;
}

Engine::Camera* PlaceableDraggable::GetCamera() const { return _camera.Get(); }

void PlaceableDraggable::OnCreate() {
    if (!_camera) _camera = Engine::Camera::Main();
    if (_cellLayerMask == 0) {
        const int mask = Engine::LayerMask::GetMask({CellLayerName});
        // With the layer missing the cell ray may hit anything, and the CellView lookup in
        // RecalculateTargets then sorts out what is a cell.
        _cellLayerMask = mask != 0 ? mask : Engine::AllLayers;
    }
}

void PlaceableDraggable::OnEnable() {
    // Placed items are injected after they are enabled, so in play this finds no hub yet.
    if (_events && !_phaseHub) {
        _phaseHub = _events;
        _phaseHandle = _events->PhaseRequested.Add([this](GamePhase phase) { OnPhaseRequested(phase); });
    }
}

void PlaceableDraggable::OnDisable() {
    if (_phaseHub) {
        _phaseHub->PhaseRequested.Remove(_phaseHandle);
        _phaseHub = nullptr;
        _phaseHandle = {};
    }
    if (_session) _session->IsAnyDragActive = false;
    SetTrashPriceUIVisible(false);
}

void PlaceableDraggable::OnPhaseRequested(GamePhase phase) {
    // The second argument has no effect when canDrop is false: the glide reads _startPos itself.
    if (_isDragging && phase != GamePhase::Build) EndDragInternal(false, _startPos);
}

// ---- Per frame ----

void PlaceableDraggable::OnUpdate() {
    const Engine::PointerState& pointer = Pointer();
    if (!_isDragging) {
        // Another item is held or gliding back.
        if (_session && _session->IsAnyDragActive) return;
        // Without a session there is no phase to check, so the lock does not apply.
        if (pointer.PressedThisFrame && (!_lockDuringCombat || !_session || _session->Phase == GamePhase::Build))
            TryBeginDragUnderCursor();
        // After a successful pick-up the code runs on, so the first held update, or even the
        // release, is handled in this same frame.
        if (!_isDragging) return;
    }

    if (_lockDuringCombat && _session && _session->Phase != GamePhase::Build) {
        EndDragInternal(false, _startPos);
        return;
    }

    if (pointer.Held) {
        UpdateHeldTargets();
        // Asked each held frame, so the price appears and vanishes as the pointer enters and
        // leaves the zone.
        SetTrashPriceUIVisible(IsOverTrashZone());
    } else if (IsOverTrashZone()) {
        ReleaseOverTrash();
    } else {
        Engine::Vec3 dropCenter{0.0f};
        // Uses the snap from the last held frame; the pointer is not projected onto the board
        // again on release.
        const bool canDrop = TryResolveDropCenter(dropCenter);
        EndDragInternal(canDrop, dropCenter);
    }
}

void PlaceableDraggable::UpdateHeldTargets() {
    Engine::Vec3 freePos{0.0f};
    CellView* cell = nullptr;
    Engine::Vec3 center{0.0f};
    RecalculateTargets(freePos, cell, center);
    // Must come before HeldTarget, which reads the _hasValidSnap and _snapPos set here.
    ApplyHighlightAndSnap(cell, center);
    _targetPos = HeldTarget(freePos);
}

// Snapped, the offset is zero and the result is the cell centre. Otherwise the height of freePos
// is dropped for the plane's: with freePos (2, 0.1, 3), an offset of 0.35 along z and a plane at
// 0, the target is (2, 0, 3.35).
Engine::Vec3 PlaceableDraggable::HeldTarget(const Engine::Vec3& freePos) const {
    const Engine::Vec3 offset = GetCurrentDragOffset(true);
    const Engine::Vec3 base = _hasValidSnap ? _snapPos : freePos;
    const float y = _hasValidSnap ? _snapPos.y : _gridPlaneY;
    return {offset.x + base.x, y, offset.z + base.z};
}

// Ends the drag without queuing a move. There is no glide to wait for, so the session flag is
// cleared at once.
void PlaceableDraggable::ReleaseOverTrash() {
    SetTrashPriceUIVisible(false);
    // The item stays where it is held; the sale removes it.
    if (_session) _session->PendingSells.emplace_back(_entityId, Engine::Ref<Engine::SceneObject>(OwnerPtr()));
    RestoreOwnColliders();
    if (_session) _session->IsAnyDragActive = false;
    _isDragging = false;
    StopFollow();
    ClearHighlight();
}

// ---- Pick-up ----

bool PlaceableDraggable::PointerRay(Engine::Ray& ray) const {
    // An empty _camera is looked up again on each call, so a main camera that appears later is
    // picked up.
    Engine::Camera* camera = _camera ? _camera.Get() : Engine::Camera::Main();
    if (!camera) return false;
    ray = camera->ScreenPointToRay(Pointer().Position);
    return true;
}

void PlaceableDraggable::TryBeginDragUnderCursor() {
    if (_isDragging || (_session && _session->IsAnyDragActive)) return;
    Engine::Ray ray;
    if (!PointerRay(ray)) return;
    const int layer = Engine::LayerMask::NameToLayer(DraggableLayerName);
    // A negative layer means the name is unknown, and shifting 1 by a negative count below would
    // be undefined.
    if (layer < 0) return;

    Engine::RaycastHit hit;
    if (!Engine::Physics::Raycast(ray, _maxRayDistance, hit, 1 << layer, true) || !hit.Collider) return;
    // Every draggable casts this ray for itself; only the one that owns the collider hit goes on.
    if (hit.Collider->GetComponentInParent<PlaceableDraggable>() != this) return;

    if (_session) {
        if (_session->IsAnyDragActive) return;
        // Claimed before BeginDrag, so other items updated later in this frame already see a drag
        // under way.
        _session->IsAnyDragActive = true;
    }
    BeginDrag();
}

// Does not claim the session flag itself; TryBeginDragUnderCursor does that first. The start
// position has to be saved before the item is moved below, since a failed drop returns to it.
void PlaceableDraggable::BeginDrag() {
    _startPos = GetTransform().Position();
    _isDragging = true;
    // Later pointer rays must pass through the held item to the board below.
    DisableOwnColliders();

    // A follow loop left from an earlier drag would see _isDragging true again, so it has to be
    // stopped through its token or two loops would move the item.
    if (_cts) {
        _cts->Cancel();
        _cts->Dispose();
    }
    _cts = std::make_unique<Engine::CancellationTokenSource>();

    UpdateHeldTargets();
    // The item jumps to its first target, and the easing applies from the next change on.
    GetTransform().SetPosition(_targetPos);
    SetTrashPriceUIVisible(false);
    FollowAsync(_cts->Token());
}

// ---- Targets ----

void PlaceableDraggable::RecalculateTargets(Engine::Vec3& freePos, CellView*& cell, Engine::Vec3& cellCenter) {
    Engine::Ray ray;
    const bool hasRay = PointerRay(ray);
    Engine::RaycastHit hit;

    if (hasRay && Engine::Physics::Raycast(ray, _maxRayDistance, hit, _groundLayerMask, true)) {
        freePos = hit.Point;
    } else {
        freePos = GetTransform().Position();
        if (hasRay) {
            // Where the ray meets the board plane, when it does in front of the camera.
            const float d = Engine::Math::Dot(ray.Direction, Engine::Math::Up());
            if (!IsParallel(d)) {
                // With the camera at height 10, a plane at 0 and a ray direction of y = -0.5,
                // enter is (0 - 10) / -0.5 = 20 units along the ray. An upward ray of y = 0.5
                // gives -20, behind the camera, and is ignored.
                const float enter = (_gridPlaneY - ray.Origin.y) / d;
                if (enter > 0.0f) freePos = ray.GetPoint(enter);
            }
        }
    }

    // Asked for regardless of the snap, because _hasValidSnap still describes the previous update
    // at this point.
    const Engine::Vec3 offset = GetCurrentDragOffset(false);

    cell = nullptr;
    if (hasRay && Engine::Physics::Raycast(ray, _maxRayDistance, hit, _cellLayerMask, true) && hit.Collider)
        cell = hit.Collider->GetComponentInParent<CellView>();
    if (!cell) {
        // The ray can slip between two cell colliders; the cell nearest the carried point still counts.
        Engine::Physics::OverlapSphere(freePos + offset, CellProbeRadius, _probeHits, _cellLayerMask, true);
        for (Engine::Collider* c : _probeHits) {
            if (auto* view = c->GetComponent<CellView>()) {
                cell = view;
                break;
            }
        }
    }

    if (cell) {
        cellCenter = ResolveCellCenter(cell);
        // The plane takes on the height of the cell under the pointer, even one that refuses the
        // item, and keeps it after the pointer moves off. Later plane hits, the unsnapped target
        // and the final drop height all use it.
        _gridPlaneY = cellCenter.y;
    } else {
        cellCenter = Engine::Vec3(0.0f);
    }
}

void PlaceableDraggable::ApplyHighlightAndSnap(CellView* cell, const Engine::Vec3& cellCenter) {
    // SetHighlight is called only when the cell changes. A cell that refuses the item is
    // highlighted too; it just gives no snap.
    if (cell != _lastHighlighted.Get()) {
        if (CellView* previous = _lastHighlighted.Get()) previous->SetHighlight(false);
        _lastHighlighted = cell;
        if (cell) cell->SetHighlight(true);
    }
    // Worked out anew on each call, so a cell that becomes occupied under a resting pointer loses
    // its snap. The null test comes first and shields the queries after it.
    _hasValidSnap = cell && !IsCellViewBlocked(cell) && !IsCellViewOccupied(cell) &&
                    ResolveCellIsFreeFor(cell, _entityId, _assumeFreeIfUnknown);
    _snapPos = _hasValidSnap ? cellCenter : Engine::Vec3(0.0f);
}

Engine::Vec3 PlaceableDraggable::GetCurrentDragOffset(bool applyOnlyWhenNotSnapped) const {
    // A snapped item sits exactly on the cell centre.
    if (applyOnlyWhenNotSnapped && _hasValidSnap) return Engine::Vec3(0.0f);
    switch (_dragOffsetMode) {
        case DragOffsetMode::World:
            return {_dragOffsetWorld.x, 0.0f, _dragOffsetWorld.z};
        case DragOffsetMode::CameraForwardProjected: {
            Engine::Camera* camera = _camera ? _camera.Get() : Engine::Camera::Main();
            if (!camera) return Engine::Vec3(0.0f);
            const Engine::Vec3 flat = Engine::Math::Flat(camera->Forward());
            // A camera looking straight down has almost no horizontal forward, and normalising
            // that would give a meaningless direction.
            if (Engine::Math::SqrLength(flat) < Engine::Math::SqrEpsilon) return Engine::Vec3(0.0f);
            // Normalised first, so the offset length equals _cameraForwardOffset whatever the
            // camera's tilt.
            return Engine::Math::Normalized(flat) * _cameraForwardOffset;
        }
    }
    return Engine::Vec3(0.0f);
}

// ---- Follow and release ----

Engine::Task PlaceableDraggable::FollowAsync(Engine::CancellationToken token) {
    // The loop may outlive the item (a sale destroys it); it touches nothing once the item is gone.
    Engine::Ref<PlaceableDraggable> self(this);
    try {
        // The order matters: self is tested before _isDragging, a member that may be read only
        // while the item exists. The token is the coroutine's own copy.
        while (!token.IsCancellationRequested() && self && _isDragging) {
            // Exponential easing that does not depend on the frame rate. At speed 18 a frame of
            // 1/60 s gives k = 1 - exp(-0.3), about 0.26; two of these cover about 0.45 of the
            // distance, the same as one frame of 1/30 s.
            const float k = Engine::Math::Clamp01(1.0f - std::exp(-Engine::Time::DeltaTime() * _followLerpSpeed));
            Engine::Transform& t = GetTransform();
            t.SetPosition(Engine::Math::Lerp(t.Position(), _targetPos, k));
            co_await Engine::NextFrame(token);
        }
    } catch (...) {
        // A failed step only stops the following; the drag itself goes on until released.
    }
}

bool PlaceableDraggable::TryResolveDropCenter(Engine::Vec3& dropCenter) const {
    const CellView* cell = _lastHighlighted.Get();
    // The blocked and occupied flags are asked again, since the snap dates from the last held
    // update.
    if (_hasValidSnap && cell && !IsCellViewBlocked(cell) && !IsCellViewOccupied(cell)) {
        dropCenter = _snapPos;
        return true;
    }
    dropCenter = _startPos;
    return false;
}

// A coroutine that callers do not await, so dropCenter is taken by value: a reference could dangle
// once the caller returns.
Engine::Task PlaceableDraggable::EndDragInternal(bool canDrop, Engine::Vec3 dropCenter) {
    Engine::Ref<PlaceableDraggable> self(this);
    _isDragging = false;
    SetTrashPriceUIVisible(false);
    // Stopped before the item is placed or sent back, so the follow loop does not pull it towards
    // the old target.
    StopFollow();
    ClearHighlight();

    if (canDrop) {
        const Engine::Vec3 at{dropCenter.x, _gridPlaneY, dropCenter.z};
        GetTransform().SetPosition(at);
        // Played now: the move system only confirms the cell later in the frame.
        if (Engine::FeedbackPlayer* feedback = _placeFeedback.Get()) feedback->Play();
        if (_session) {
            // The reference points into the pending list and is good only until the list next
            // grows, so the entity id is filled in right away.
            MoveRequest& move =
                _session->PendingMoves.emplace_back(Engine::Ref<Engine::SceneObject>(OwnerPtr()), at, -1, _startPos);
            move.EntityId = _entityId;
        }
        RestoreOwnColliders();
    } else {
        // The glide cannot be cancelled; it ends early only when the item is gone. A frame that
        // cannot be waited for (no task scheduler) cuts it short: the item still ends at its start.
        const float duration = _returnDuration;
        // Each step blends from this fixed point, so the glide is linear: 0.11 s into a duration
        // of 0.22 s the item is halfway. A duration of 0 skips the loop and the item goes straight
        // to its start.
        const Engine::Vec3 from = GetTransform().Position();
        float t = 0.0f;
        try {
            while (t < duration) {
                t += Engine::Time::DeltaTime();
                GetTransform().SetPosition(Engine::Math::Lerp(from, _startPos, Engine::Math::Clamp01(t / duration)));
                co_await Engine::NextFrame();
                // The item may be destroyed during the wait, so this test comes before the next
                // step touches its transform.
                if (!self) break;
            }
        } catch (...) {
        }
        // The loop also breaks out when the item is gone; from here on members are used again, so
        // the coroutine has to end first.
        if (!self) co_return;
        // Sets the exact start position, also when the loop was cut short.
        GetTransform().SetPosition(_startPos);
        RestoreOwnColliders();
    }

    // Held until the glide is over, so no item can be picked up meanwhile.
    if (_session) _session->IsAnyDragActive = false;
}

void PlaceableDraggable::StopFollow() {
    // The source is reset below, so a further call finds nothing to do.
    if (!_cts) return;
    _cts->Cancel();
    _cts->Dispose();
    _cts.reset();
}

// Leaves _hasValidSnap as it is; TryResolveDropCenter also needs the highlighted cell, so it
// refuses a drop after this.
void PlaceableDraggable::ClearHighlight() {
    if (CellView* cell = _lastHighlighted.Get()) cell->SetHighlight(false);
    _lastHighlighted.Reset();
}

// ---- Own colliders ----

void PlaceableDraggable::DisableOwnColliders() {
    _ownCols.clear();
    _ownColsEnabled.clear();
    _ownCols.reserve(OwnColliderCapacity);
    _ownColsEnabled.reserve(OwnColliderCapacity);
    for (Engine::Collider* c : Owner().GetComponentsInChildren<Engine::Collider>(false)) {
        _ownCols.emplace_back(c);
        // Read before the collider is switched off, so one that was already disabled stays
        // disabled after the drag.
        _ownColsEnabled.push_back(c ? c->Enabled() : false);
        if (c) c->SetEnabled(false);
    }
}

void PlaceableDraggable::RestoreOwnColliders() {
    for (std::size_t i = 0; i < _ownCols.size(); ++i) {
        Engine::Collider* c = _ownCols[i].Get();
        if (!c) continue;  // destroyed meanwhile
        c->SetEnabled(i < _ownColsEnabled.size() ? _ownColsEnabled[i] : true);
    }
    // Emptied so that a second restore changes nothing.
    _ownCols.clear();
    _ownColsEnabled.clear();
}

// ---- Cell queries ----

bool PlaceableDraggable::IsCellViewBlocked(const Engine::Object* target) {
    if (!target) return false;
    bool value = false;
    if (CellMembers::TryBool(*target, Shape::BoolProperty, "IsBlocked", 0, value)) return value;
    if (CellMembers::TryBool(*target, Shape::BoolProperty, "Blocked", 0, value)) return value;
    if (CellMembers::TryBool(*target, Shape::BoolMethod, "IsBlocked", 0, value)) return value;
    return false;
}

bool PlaceableDraggable::IsCellViewOccupied(const Engine::Object* target) {
    if (!target) return false;
    bool value = false;
    // "IsOccuped" is how some cell views spell it.
    for (const char* name : {"IsOccuped", "IsOccupied", "Occupied", "HasOccupant"})
        if (CellMembers::TryBool(*target, Shape::BoolProperty, name, 0, value)) return value;
    // Methods are tried only after every property name has failed. A plain CellView never gets
    // here, because its IsOccupied property answers above.
    for (const char* name : {"IsOccuped", "IsOccupied", "Occupied", "HasOccupant", "HasAnyOccupant"})
        if (CellMembers::TryBool(*target, Shape::BoolMethod, name, 0, value)) return value;
    return false;
}

// The entity id reaches only IsFreeFor; the other members cannot tell which item is asking.
bool PlaceableDraggable::ResolveCellIsFreeFor(const CellView* cell, int entityId, bool fallback) {
    if (!cell) return false;
    bool value = false;
    if (CellMembers::TryBool(*cell, Shape::BoolMethodOfInt, "IsFreeFor", entityId, value)) return value;
    if (CellMembers::TryBool(*cell, Shape::BoolMethod, "IsFree", 0, value)) return value;
    if (CellMembers::TryBool(*cell, Shape::BoolProperty, "IsFree", 0, value)) return value;
    // The one member here with the opposite sense, hence the negation.
    if (CellMembers::TryBool(*cell, Shape::BoolProperty, "Occupied", 0, value)) return !value;
    // A CellView with just its built-in members ends here, since IsOccupied is not among the names
    // tried. ApplyHighlightAndSnap has by then ruled out occupied cells, so the fallback settles
    // the rest.
    return fallback;
}

Engine::Vec3 PlaceableDraggable::ResolveCellCenter(const CellView* cell) {
    if (!cell) return Engine::Vec3(0.0f);
    Engine::Vec3 value{0.0f};
    if (CellMembers::TryVec3(*cell, Shape::Vec3Property, "CenterWorld", value)) return value;
    if (CellMembers::TryVec3(*cell, Shape::Vec3Property, "Center", value)) return value;
    if (CellMembers::TryVec3(*cell, Shape::Vec3Method, "GetCenterWorld", value)) return value;
    if (CellMembers::TryVec3(*cell, Shape::Vec3Method, "GetCenter", value)) return value;
    // Reached by a CellView unless a centre member was registered for it, because the built-in
    // entry has none.
    return cell->GetTransform().Position();
}

// ---- Trash zone ----

bool PlaceableDraggable::IsOverTrashZone() const {
    if (!_gameUI || !_gameUI->GameContainerUI) return false;
    Engine::RectTransform* zone = _gameUI->GameContainerUI->TrashDropZone.Get();
    return zone && zone->ContainsScreenPoint(Pointer().Position);
}

// Looks the item up by _objectType, so SetMeta has to have run; until then the type is Turret1. An
// unknown type or a missing config gives 0.
int PlaceableDraggable::CalcSellPrice() const {
    const PlaceableItemData* item = nullptr;
    if (!_itemsConfig || !_itemsConfig->TryGet(_objectType, item)) return 0;
    // Priced exactly as the sale will refund it.
    return ObjectSellSystem::ComputeRefund(*item);
}

void PlaceableDraggable::SetTrashPriceUIVisible(bool visible) {
    if (!_gameUI || !_gameUI->GameContainerUI) return;
    GameContainerUI& ui = *_gameUI->GameContainerUI;
    Engine::Text* text = ui.TrashPriceText.Get();
    // Without the text the container is left alone as well.
    if (!text) return;
    if (Engine::SceneObject* container = ui.TrashPriceContainer.Get()) container->SetActive(visible);
    // The price is worked out only while shown; hiding empties the text.
    text->SetText(visible ? Engine::ToPlainInt(CalcSellPrice()) : std::string());
}
