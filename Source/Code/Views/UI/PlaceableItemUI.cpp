/*
 * Runs one card of the hand: it shows the item's icon and price, and turns a drag into a placement
 * request. Beginning a drag lifts the icon onto an overlay and spawns a 3D preview; each move
 * re-aims through RecalculateTargets, ApplyHighlightAndSnap and UpdateTargetPosition, in that
 * order, while FollowAsync eases the preview towards the shared target position. Release either
 * queues the request on the session and destroys the card, or plays the preview and the icon back.
 * Coroutines may outlive the card, so they hold a handle to it and test that handle after waiting.
 */
#include "Code/Views/UI/PlaceableItemUI.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "Code/Configs/PlaceableItemData.h"
#include "Code/Data/PlaceRequest.h"
#include "Code/Data/SessionData.h"
#include "Engine/Content/AssetDatabase.h"
#include "Engine/Content/TemplateLibrary.h"
#include "Engine/Core/Format.h"
#include "Engine/Core/Ray.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Core/Time.h"
#include "Engine/Di/Injector.h"
#include "Engine/Input/Input.h"
#include "Engine/Physics/Collider.h"
#include "Engine/Physics/KinematicBody.h"
#include "Engine/Physics/Physics.h"
#include "Engine/Physics/RaycastHit.h"
#include "Engine/Tasks/TaskWait.h"
#include "Engine/UI/CanvasGroup.h"
#include "Engine/UI/LayoutElement.h"
#include "Engine/UI/UiMask.h"

using Engine::Vec2;
using Engine::Vec3;

namespace {

constexpr const char* OverlayName = "DragOverlay";
constexpr const char* PlaceholderName = "IconPlaceholder";
// The cell probe starts this far above the free point and looks this far down,
// so a board a little above or below the pointer's hit still answers.
constexpr float ProbeLift = 5.0f;
// Measured from the lifted start, so the probe covers 5 units above the free point down to 15
// below it.
constexpr float ProbeLength = 20.0f;

// The caller owns the object until it hands it to a parent with AddChild.
std::unique_ptr<Engine::SceneObject> NewUiObject(const char* name) {
    return std::make_unique<Engine::SceneObject>(name, std::make_unique<Engine::RectTransform>());
}

// Null when the object carries a plain transform instead of a rectangle.
Engine::RectTransform* RectOf(Engine::SceneObject& object) {
    return dynamic_cast<Engine::RectTransform*>(&object.GetTransform());
}

}  // namespace

void PlaceableItemUI::Describe(Engine::Fields& f) {
    f("_icon", _icon)("_costBackground", _costBackground)("_cost", _cost);
    f("_costActiveSprite", _costActiveSprite)("_costInactiveSprite", _costInactiveSprite);
    f("_cellLayerMask", _cellLayerMask)("_groundLayerMask", _groundLayerMask)("_maxRayDistance", _maxRayDistance)(
        "_gridPlaneY", _gridPlaneY);
    f("_followLerpSpeed", _followLerpSpeed)("_dragOffsetMode", _dragOffsetMode)(
        "_cameraForwardOffset", _cameraForwardOffset)("_dragOffsetWorld", _dragOffsetWorld);
    f("_previewReturnDuration", _previewReturnDuration)("_uiReturnDuration", _uiReturnDuration);
    f("_dragOverlay", _dragOverlay)("_placeFeedback", _placeFeedback);
}

// The library is optional: without it Setup finds no sprite and ResolvePrefab returns null, so the
// card cannot start a drag.
void PlaceableItemUI::InjectFields(Engine::Injector& in) { in.Optional(_templates); }

// ---- Lifecycle ----

void PlaceableItemUI::OnCreate() {
    // A mask set in the authored data wins; zero means it was not set.
    if (_cellLayerMask != 0) return;
    const int layer = Engine::LayerMask::NameToLayer("GridCell");
    // A layer index becomes a single bit: layer 6 gives 1 << 6 = 64. An unknown layer name gives a
    // negative index, which must not be shifted, so the probe then accepts every layer.
    _cellLayerMask = layer >= 0 ? (1 << layer) : Engine::AllLayers;
}

void PlaceableItemUI::OnUpdate() {
    // Polls the coin count and refreshes the badge only on a change, so spending elsewhere shows
    // up on this card by the next update.
    if (!_session || _session->CombatCoins == _lastCoins) return;
    _lastCoins = _session->CombatCoins;
    UpdateCostVisual();
}

// Undoes a drag cut short by the card being disabled or destroyed. The icon and preview live
// outside the card's own hierarchy during a drag, so they need explicit handling here. Safe to run
// with no drag in progress, since each step checks its handle first.
void PlaceableItemUI::OnDisable() {
    if (_dragCts) {
        _dragCts->Cancel();
        _dragCts->Dispose();
        _dragCts.reset();
    }
    _isDragging = false;
    if (Engine::SceneObject* preview = _preview3D.Get()) Engine::Destroy(preview);
    _preview3D.Reset();
    // The icon goes back before the placeholder that keeps its slot is removed.
    RestoreIconAfterDrag();
    if (Engine::RectTransform* placeholder = _iconPlaceholderRT.Get()) Engine::Destroy(&placeholder->Owner());
    _iconPlaceholderRT.Reset();
    SetHighlighted(nullptr);
    _hasValidSnap = false;
}

// ---- Setup and price ----

void PlaceableItemUI::Setup(const PlaceableItemData* data, Engine::Camera* camera, SessionData* session) {
    _data = data;
    _session = session;
    // Without a camera from the caller, the main camera at this moment is stored; CurrentCamera
    // looks it up again if that one goes away.
    _camera = camera ? camera : Engine::Camera::Main();
    if (_data) {
        if (Engine::UiImage* icon = _icon.Get()) {
            Engine::AssetRef<Engine::Sprite> sprite;
            // With no icon name or no library the reference stays empty and clears the image, so a
            // reused card does not keep the previous item's icon.
            if (!_data->Icon2D().empty() && _templates)
                sprite = _templates->Assets().Get<Engine::Sprite>(_data->Icon2D());
            icon->SetSprite(std::move(sprite));
        }
        // A negative price is shown, compared and charged against as zero throughout the card.
        if (Engine::Text* cost = _cost.Get()) cost->SetText(Engine::ToPlainInt(std::max(_data->CombatCost(), 0)));
    }
    // Records the count that the call below draws, so OnUpdate stays idle until the coins move.
    _lastCoins = _session ? _session->CombatCoins : INT_MIN;
    UpdateCostVisual();
}

void PlaceableItemUI::UpdateCostVisual() {
    if (!_session || !_data) return;
    const int cost = std::max(_data->CombatCost(), 0);
    // Runs on every drag move: touch the label and the badge only when they change.
    if (Engine::Text* label = _cost.Get()) {
        // The formatted text is cached for its price, so repeated calls do not build a new string.
        if (cost != _costTextFor) {
            _costText = Engine::ToPlainInt(cost);
            _costTextFor = cost;
        }
        if (label->GetText() != _costText) label->SetText(_costText);
    }
    if (Engine::UiImage* badge = _costBackground.Get()) {
        // Exactly enough coins counts as affordable: price 5 with 5 coins picks the active sprite,
        // with 4 the inactive one.
        const Engine::AssetRef<Engine::Sprite>& chosen =
            _session->CombatCoins < cost ? _costInactiveSprite : _costActiveSprite;
        const Engine::AssetRef<Engine::Sprite>& shown = badge->GetSprite();
        // A badge sprite that was never assigned leaves the current one in place.
        if (chosen && (chosen.Get() != shown.Get() || chosen.Name() != shown.Name())) badge->SetSprite(chosen);
    }
}

// ---- Drag ----

void PlaceableItemUI::OnBeginDrag(const Engine::PointerEventData& data) {
    const Engine::SceneObject* prefab = ResolvePrefab();
    // Checked before anything is moved, so a refused start leaves the card untouched. A later
    // release finds no preview and takes the refused path.
    if (!_data || !_icon || !_icon->GetSprite() || !prefab) return;

    PrepareIconForDrag(data);

    Engine::SceneObject* preview = Engine::Instantiate(*prefab);
    // The icon is already lifted here; with no preview, OnEndDrag counts the drop as refused and
    // brings the icon back.
    if (!preview) return;
    preview->SetName("PREVIEW_" + _data->DisplayName());
    // The preview must not be hit by the pointer's rays nor touch anything on the board.
    for (Engine::Collider* collider : preview->GetComponents<Engine::Collider>()) collider->SetEnabled(false);
    for (const auto& child : preview->Children())
        for (Engine::Collider* collider : child->GetComponentsInChildren<Engine::Collider>()) collider->SetEnabled(false);
    if (auto* body = preview->GetComponent<Engine::KinematicBody>()) {
        body->SetIsKinematic(true);
        body->SetUseGravity(false);
    }
    _preview3D = preview;

    // The snap state must be settled before the target position, because UpdateTargetPosition
    // reads it.
    const Targets targets = RecalculateTargets();
    ApplyHighlightAndSnap(targets.Cell, targets.CellCenter);
    UpdateTargetPosition(targets);
    // Starts the preview at its target instead of letting it glide in from the prefab's own
    // position.
    preview->GetTransform().SetPosition(_targetPos);
    // A refused drop sends the preview back to this point.
    _previewSpawnPos = preview->GetTransform().Position();

    // Must be set before FollowAsync starts, because its loop ends as soon as the flag is false.
    _isDragging = true;
    // A source left from an earlier drag is cancelled before it is replaced, so two follow loops
    // do not steer one preview.
    if (_dragCts) {
        _dragCts->Cancel();
        _dragCts->Dispose();
    }
    _dragCts.emplace();
    FollowAsync(_dragCts->Token());

    UpdateCostVisual();
}

void PlaceableItemUI::OnDrag(const Engine::PointerEventData& data) {
    // The icon follows the pointer even when there is no preview.
    UpdateIconPositionToPointer(data);
    if (!_preview3D) return;
    const Targets targets = RecalculateTargets();
    ApplyHighlightAndSnap(targets.Cell, targets.CellCenter);
    UpdateTargetPosition(targets);
    UpdateCostVisual();
}

// Decides the drop from the snap found by the last move; it does not aim again. The coins are
// compared here but not deducted.
void PlaceableItemUI::OnEndDrag(const Engine::PointerEventData& /*data*/) {
    _isDragging = false;
    if (_dragCts) _dragCts->Cancel();
    // Clears the highlight only; _hasValidSnap and _snapPos survive for the test and the request
    // below.
    SetHighlighted(nullptr);

    const int cost = _data ? std::max(_data->CombatCost(), 0) : 0;
    const int coins = _session ? _session->CombatCoins : 0;
    // A free item skips the coin test. Price 5 with 4 coins is refused, with 5 accepted; a missing
    // preview, cell or session refuses at any price.
    const bool refused = (cost >= 1 && coins < cost) || !_preview3D || !_hasValidSnap || !_session;
    if (refused) {
        ReturnPreviewAndIconAsync();
        return;
    }

    Engine::SceneObject* preview = _preview3D.Get();
    // The easing may still be short of the cell, so the preview is put exactly on its centre.
    preview->GetTransform().SetPosition(_snapPos);
    _session->PendingRequests.emplace_back(_data->Type(), _snapPos, ResolvePrefab(), preview);
    // The placement system owns the preview from here and removes it.
    _preview3D.Reset();

    if (Engine::RectTransform* placeholder = _iconPlaceholderRT.Get()) {
        if (Engine::FeedbackPlayer* feedback = _placeFeedback.Get()) feedback->Play();
        Engine::Destroy(&placeholder->Owner());
    }
    Engine::Destroy(&Owner());
}

// Lifts the icon out of the card. The original layout is recorded first, then a placeholder takes
// over the slot, and only then is the icon reparented and re-anchored; RestoreIconAfterDrag relies
// on those recorded values.
void PlaceableItemUI::PrepareIconForDrag(const Engine::PointerEventData& data) {
    Engine::UiImage* icon = _icon.Get();
    if (!icon) return;
    _iconRT = icon->GetRectTransform();
    Engine::RectTransform* iconRT = _iconRT.Get();
    if (!iconRT) return;

    Engine::Canvas* nearest = GetComponentInParent<Engine::Canvas>();
    Engine::Canvas* root = nearest ? nearest->RootCanvas() : nullptr;
    // A card outside any canvas falls back to whichever canvas the runtime finds. If there is
    // none, the icon is lifted but does not track the pointer.
    if (!root)
        if (Engine::Runtime* runtime = Engine::Runtime::Current()) root = runtime->FindObjectOfType<Engine::Canvas>();
    _rootCanvas = root;
    _rootCanvasRect = root ? RectOf(root->Owner()) : nullptr;

    Engine::RectTransform* overlay = EnsureDragOverlayUnderSameMask();

    Engine::SceneObject& iconObject = iconRT->Owner();
    _iconOrigParent = iconObject.Parent() ? &iconObject.Parent()->GetTransform() : nullptr;
    _iconOrigSibling = iconObject.SiblingIndex();
    _iconOrigAnchorMin = iconRT->AnchorMin();
    _iconOrigAnchorMax = iconRT->AnchorMax();
    _iconOrigPivot = iconRT->Pivot();
    _iconOrigAnchoredPos = iconRT->AnchoredPosition();
    _iconOrigSize = iconRT->SizeDelta();
    _iconHadRaycast = icon->RaycastTarget();

    if (!_iconPlaceholderRT && iconObject.Parent()) {
        auto object = NewUiObject(PlaceholderName);
        auto* rt = RectOf(*object);
        rt->SetAnchors(_iconOrigAnchorMin, _iconOrigAnchorMax);
        rt->SetPivot(_iconOrigPivot);
        rt->SetAnchoredPosition(_iconOrigAnchoredPos);
        rt->SetSizeDelta(_iconOrigSize);
        // The resolved size, not the size delta, feeds the layout, since with stretched anchors
        // the delta is only a difference from the parent.
        const Vec2 size = iconRT->Size();
        auto* layout = object->AddComponent<Engine::LayoutElement>();
        layout->SetPreferredWidth(size.x);
        layout->SetPreferredHeight(size.y);
        // Inserted at the icon's own index. Ownership moves to the parent, but the object stays at
        // the same address, so rt remains valid.
        iconObject.Parent()->AddChild(std::move(object), _iconOrigSibling);
        _iconPlaceholderRT = rt;
    }

    // Otherwise the icon under the pointer would itself catch the pointer's UI raycasts.
    icon->SetRaycastTarget(false);
    if (overlay) iconObject.SetParent(&overlay->Owner(), false);
    iconRT->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    // A centred pivot puts the middle of the icon at the pointer.
    iconRT->SetPivot({0.5f, 0.5f});
    UpdateIconPositionToPointer(data);
    iconObject.GetTransform().SetAsLastSibling();
}

// Returns the layer that holds lifted icons: the assigned one, else one found by name under the
// host, else a new one. Cards with the same host therefore share a single overlay. Null only when
// the card has no parent.
Engine::RectTransform* PlaceableItemUI::EnsureDragOverlayUnderSameMask() {
    if (Engine::RectTransform* authored = _dragOverlay.Get()) return authored;
    Engine::SceneObject* start = Owner().Parent();
    if (!start) return nullptr;
    // Under the hand's mask, so the lifted icon is clipped like the cards.
    Engine::SceneObject* host = start;
    for (Engine::SceneObject* o = start; o; o = o->Parent())
        if (o->GetComponent<Engine::UiMask>()) {
            host = o;
            break;
        }

    Engine::RectTransform* overlay = nullptr;
    for (const auto& child : host->Children())
        if (child->Name() == OverlayName && (overlay = RectOf(*child))) break;
    if (!overlay) {
        auto object = NewUiObject(OverlayName);
        auto* rt = RectOf(*object);
        // Anchors at opposite corners with a zero size delta make the overlay cover its host
        // exactly.
        rt->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
        rt->SetAnchoredPosition({0.0f, 0.0f});
        rt->SetSizeDelta({0.0f, 0.0f});
        rt->SetPivot({0.5f, 0.5f});
        // Keeps a layout group on the host from giving the overlay a slot among the cards.
        object->AddComponent<Engine::LayoutElement>()->SetIgnoreLayout(true);
        auto* group = object->AddComponent<Engine::CanvasGroup>();
        // The overlay spans the whole host, so it must let pointer input through to the cards.
        group->SetBlocksRaycasts(false);
        group->SetInteractable(false);
        host->AddChild(std::move(object));
        overlay = rt;
    }
    _dragOverlay = overlay;
    return overlay;
}

void PlaceableItemUI::UpdateIconPositionToPointer(const Engine::PointerEventData& data) {
    Engine::RectTransform* iconRT = _iconRT.Get();
    Engine::RectTransform* canvasRT = _rootCanvasRect.Get();
    if (!canvasRT || !iconRT) return;
    // When the screen point cannot be converted, the icon stays where it was.
    if (auto point = canvasRT->ScreenToCanvasPoint(data.Position)) iconRT->SetCanvasPosition(*point);
}

// ---- Targets ----

Engine::Camera* PlaceableItemUI::CurrentCamera() const {
    if (Engine::Camera* camera = _camera.Get()) return camera;
    return Engine::Camera::Main();
}

const Engine::SceneObject* PlaceableItemUI::ResolvePrefab() const {
    if (!_data || _data->Prefab3D().empty() || !_templates) return nullptr;
    return _templates->Get(_data->Prefab3D());
}

// Works in two steps: the pointer ray gives a free point on the ground, then a vertical probe from
// that point plus the drag offset looks for a cell. It changes no highlight or snap state; a cell
// is reported even if blocked or occupied, and ApplyHighlightAndSnap judges that.
PlaceableItemUI::Targets PlaceableItemUI::RecalculateTargets() {
    Targets out;
    if (Engine::Camera* camera = CurrentCamera()) {
        const Engine::Ray ray = camera->ScreenPointToRay(Engine::Input::Instance().Pointer().Position);
        Engine::RaycastHit hit;
        if (Engine::Physics::Raycast(ray, _maxRayDistance, hit, _groundLayerMask, true)) {
            out.FreePoint = hit.Point;
        } else if (std::fabs(ray.Direction.y) > Engine::Math::SqrEpsilon) {
            // From height 10 with direction y of -0.5 and the plane at 0, the distance is (0 - 10)
            // / -0.5 = 20. A negative result means the plane lies behind the ray.
            const float distance = (_gridPlaneY - ray.Origin.y) / ray.Direction.y;
            if (distance > 0.0f) out.FreePoint = ray.GetPoint(distance);
        }
    }

    // The offset is taken even while snapped. Dropping it then would shift the probe after a snap,
    // and the preview could flip between two cells with the pointer at rest.
    const Vec3 offset = GetCurrentDragOffset(false);
    out.Offset = offset;
    Engine::RaycastHit cellHit;
    if (Engine::Physics::Raycast(out.FreePoint + offset + Vec3(0.0f, ProbeLift, 0.0f), Vec3(0.0f, -1.0f, 0.0f), cellHit,
                                 ProbeLength, _cellLayerMask, true) &&
        cellHit.Collider) {
        if (CellView* view = CellViewOf(*cellHit.Collider)) {
            out.Cell = view;
            // The snap point is the cell's own position, not the spot where the probe hit.
            out.CellCenter = view->GetTransform().Position();
        }
    }
    return out;
}

// Remembers the last answer, including "no cell view", so the parent search is not repeated while
// the pointer stays on one collider. A changed structure version discards it, since reparenting or
// added components could alter the result.
CellView* PlaceableItemUI::CellViewOf(Engine::Collider& collider) {
    const std::uint64_t structure = Engine::SceneObject::StructureVersion();
    if (_probedCollider.Get() != &collider || _probedStructure != structure) {
        _probedCollider = &collider;
        _probedView = collider.GetComponentInParent<CellView>();
        _probedStructure = structure;
    }
    return _probedView.Get();
}

Vec3 PlaceableItemUI::GetCurrentDragOffset(bool applyOnlyWhenNotSnapped) const {
    // Lets a caller ask for no offset while the preview sits on a cell.
    if (applyOnlyWhenNotSnapped && _hasValidSnap) return Vec3(0.0f);
    switch (_dragOffsetMode) {
        case DragOffsetMode::CameraForwardProjected: {
            const Engine::Camera* camera = CurrentCamera();
            Vec3 forward = Engine::Math::Flat(camera ? camera->Forward() : Engine::Math::Forward());
            // Looking straight down leaves no horizontal direction: push along world forward.
            if (Engine::Math::SqrLength(forward) < Engine::Math::SqrEpsilon) forward = Engine::Math::Forward();
            // Normalizing makes the push length independent of the camera's tilt: a flattened
            // forward of (0, 0, 0.5) with an offset of 2 gives (0, 0, 2).
            return Engine::Math::Normalized(forward) * _cameraForwardOffset;
        }
        case DragOffsetMode::World:
            return _dragOffsetWorld;
    }
    return Vec3(0.0f);
}

void PlaceableItemUI::UpdateTargetPosition(const Targets& targets) {
    // Unsnapped, the offset is the one the cell probe just used.
    _targetPos = _hasValidSnap ? _snapPos : targets.FreePoint + targets.Offset;
}

// A free cell is lit and becomes the snap target. A blocked or occupied cell counts as no cell, so
// the preview floats at the free point and a release there is refused. _snapPos keeps its old
// value when there is no snap, so read it only while _hasValidSnap is true.
void PlaceableItemUI::ApplyHighlightAndSnap(CellView* cellView, const Vec3& cellCenter) {
    if (cellView && (cellView->IsBlocked() || cellView->IsOccupied())) {
        SetHighlighted(nullptr);
        _hasValidSnap = false;
        return;
    }
    SetHighlighted(cellView);
    _hasValidSnap = cellView != nullptr;
    if (cellView) _snapPos = cellCenter;
}

void PlaceableItemUI::SetHighlighted(CellView* newView) {
    // Repeated moves over one cell do not touch its highlight again.
    if (_lastHighlighted.Get() == newView) return;
    // The old cell is switched off before the new one is lit, so this card lights at most one
    // cell.
    if (CellView* previous = _lastHighlighted.Get()) previous->SetHighlight(false);
    _lastHighlighted = newView;
    if (newView) newView->SetHighlight(true);
}

// ---- Animations ----

Engine::Task PlaceableItemUI::FollowAsync(Engine::CancellationToken token) {
    // The card may be gone by the time a frame resumes this; its handle says so.
    const Engine::Ref<PlaceableItemUI> self(this);
    while (self && _isDragging && _preview3D) {
        // The share of the remaining gap covered this frame: 0.02 s at speed 10 gives 0.2.
        // Clamping to 1 stops a long frame from overshooting the target.
        const float k = Engine::Math::Clamp01(Engine::Time::DeltaTime() * _followLerpSpeed);
        Engine::Transform& tr = _preview3D->GetTransform();
        Vec3 position = tr.Position();
        position += (_targetPos - position) * k;
        // Easing by a share never quite arrives, so the last tiny gap is closed outright.
        if (Engine::Math::SqrLength(_targetPos - position) < Engine::Math::SqrEpsilon) position = _targetPos;
        tr.SetPosition(position);
        co_await Engine::NextFrame(token);
    }
}

// Brings a refused drag back: first the preview flies to its starting point and is destroyed, then
// the icon returns to its slot.
Engine::Task PlaceableItemUI::ReturnPreviewAndIconAsync() {
    const Engine::Ref<PlaceableItemUI> self(this);
    // The coroutine takes the preview over from the card. OnDisable then no longer destroys it,
    // and it is still removed here if the card dies during the flight.
    const Engine::Ref<Engine::SceneObject> preview = _preview3D;
    _preview3D.Reset();
    if (preview) {
        Engine::Transform& tr = preview->GetTransform();
        co_await TweenPositionWorld(&tr, tr.Position(), _previewSpawnPos, _previewReturnDuration, &EaseInQuad);
        if (preview) Engine::Destroy(preview.Get());
    }
    // A card destroyed meanwhile has already put its icon back while being disabled.
    if (!self) co_return;
    co_await ReturnIconToOriginAsync();
    if (self) UpdateCostVisual();
}

// Flies the icon to its placeholder, then restores its original parent and layout. Both canvas
// positions are sampled once at the start.
Engine::Task PlaceableItemUI::ReturnIconToOriginAsync() {
    const Engine::Ref<PlaceableItemUI> self(this);
    if (!self) co_return;
    if (!_iconRT || !_iconPlaceholderRT) {
        RestoreIconAfterDrag();
        co_return;
    }
    const Vec2 from = _iconRT->CanvasPosition();
    const Vec2 to = _iconPlaceholderRT->CanvasPosition();
    // The lower bound keeps the division below valid for a zero or negative duration.
    const float duration = std::max(_uiReturnDuration, 0.01f);
    float t = 0.0f;
    while (true) {
        // Real time: the hand keeps its pace whatever the game's time scale.
        t += Engine::Time::UnscaledDeltaTime() / duration;
        // t may pass 1 on the last step, so it is capped for the easing. With a duration of 0.2
        // and frames of 0.1 s, it takes the values 0.5 and 1.
        const float e = EaseOutQuad(std::min(t, 1.0f));
        _iconRT->SetCanvasPosition(from + (to - from) * e);
        co_await Engine::NextFrame();
        // Must come before any member is read, since the card may have been destroyed during the
        // wait.
        if (!self) co_return;
        // Disabling the card mid-flight clears the placeholder handle, which ends the animation
        // here.
        if (!_iconRT || !_iconPlaceholderRT) {
            RestoreIconAfterDrag();
            co_return;
        }
        if (t >= 1.0f) break;
    }
    _iconRT->SetCanvasPosition(to);
    RestoreIconAfterDrag();
    Engine::Destroy(&_iconPlaceholderRT->Owner());
    _iconPlaceholderRT.Reset();
}

// Puts the icon back as PrepareIconForDrag recorded it. Does nothing before the first lift or once
// the icon or its parent is gone, and repeating it writes the same values. The placeholder is left
// for the caller to remove.
void PlaceableItemUI::RestoreIconAfterDrag() {
    Engine::RectTransform* iconRT = _iconRT.Get();
    Engine::Transform* parent = _iconOrigParent.Get();
    if (!iconRT || !parent) return;
    Engine::SceneObject& icon = iconRT->Owner();
    // The parent comes first, because the sibling index, anchors and position are all relative to
    // it.
    icon.SetParent(&parent->Owner(), false);
    icon.SetSiblingIndex(_iconOrigSibling);
    iconRT->SetAnchors(_iconOrigAnchorMin, _iconOrigAnchorMax);
    iconRT->SetPivot(_iconOrigPivot);
    iconRT->SetAnchoredPosition(_iconOrigAnchoredPos);
    iconRT->SetSizeDelta(_iconOrigSize);
    if (Engine::UiImage* image = _icon.Get()) image->SetRaycastTarget(_iconHadRaycast);
}

// Uses its arguments and no card state, so it can finish after the card is gone. Unlike the icon's
// return, it advances with DeltaTime.
Engine::Task PlaceableItemUI::TweenPositionWorld(Engine::Ref<Engine::Transform> tr, Vec3 from, Vec3 to, float duration,
                                                 float (*ease)(float)) {
    const float d = std::max(duration, 0.01f);
    float t = 0.0f;
    while (true) {
        t += Engine::Time::DeltaTime() / d;
        // The target may be destroyed between frames, so its handle is tested before each move.
        if (!tr) co_return;
        tr->SetPosition(from + (to - from) * ease(Engine::Math::Clamp01(t)));
        co_await Engine::NextFrame();
        if (t >= 1.0f) break;
    }
    // Lands exactly on the end point, whatever the easing returned for 1.
    if (tr) tr->SetPosition(to);
}
