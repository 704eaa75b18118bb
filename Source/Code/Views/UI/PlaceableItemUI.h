#pragma once
#include <climits>
#include <cstdint>
#include <optional>
#include <string>

#include "Code/Enums/DragOffsetMode.h"
#include "Code/Views/CellView.h"
#include "Engine/Cameras/Camera.h"
#include "Engine/Core/Behaviour.h"
#include "Engine/Core/MathUtil.h"
#include "Engine/Core/Object.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Core/Transform.h"
#include "Engine/Di/IInjectable.h"
#include "Engine/Media/FeedbackPlayer.h"
#include "Engine/Physics/Collider.h"
#include "Engine/Physics/LayerMask.h"
#include "Engine/Render/Sprite.h"
#include "Engine/Tasks/CancellationToken.h"
#include "Engine/Tasks/CancellationTokenSource.h"
#include "Engine/Tasks/Task.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/IBeginDragHandler.h"
#include "Engine/UI/IDragHandler.h"
#include "Engine/UI/IEndDragHandler.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Text.h"
#include "Engine/UI/UiImage.h"

class PlaceableItemData;
class SessionData;

namespace Engine {
class TemplateLibrary;
}

// One card of the build hand. Dragging it lifts its icon above the hand, lets a
// preview copy of the item's board template glide after the pointer and snaps
// it to the free cell underneath; a release over a free cell the coins cover
// queues a placement request and removes the card, any other release flies the
// preview and the icon back. The card changes nothing on the board and charges
// nothing: the placement system checks the request again and charges.
class PlaceableItemUI : public Engine::Behaviour,
                        public Engine::IInjectable,
                        public Engine::IBeginDragHandler,
                        public Engine::IDragHandler,
                        public Engine::IEndDragHandler {
    ENGINE_COMPONENT(PlaceableItemUI)
public:
    void Describe(Engine::Fields& f) override;
    void InjectFields(Engine::Injector& in) override;

    // Called by the build screen right after making the card. A null camera
    // means the main one.
    void Setup(const PlaceableItemData* data, Engine::Camera* camera, SessionData* session);

    void OnBeginDrag(const Engine::PointerEventData& data) override;
    void OnDrag(const Engine::PointerEventData& data) override;
    void OnEndDrag(const Engine::PointerEventData& data) override;

    // ---- Reading the card's state ----
    const PlaceableItemData* Data() const { return _data; }
    SessionData* Session() const { return _session; }
    Engine::Camera* DragCamera() const { return _camera.Get(); }
    bool IsDragging() const { return _isDragging; }
    // The preview while the card holds one (not during its flight back).
    Engine::SceneObject* Preview() const { return _preview3D.Get(); }
    CellView* HighlightedCell() const { return _lastHighlighted.Get(); }
    bool HasValidSnap() const { return _hasValidSnap; }
    Engine::Vec3 SnapPosition() const { return _snapPos; }
    Engine::Vec3 TargetPosition() const { return _targetPos; }
    Engine::Vec3 PreviewSpawnPosition() const { return _previewSpawnPos; }
    Engine::UiImage* Icon() const { return _icon.Get(); }
    Engine::UiImage* CostBackground() const { return _costBackground.Get(); }
    Engine::Text* CostLabel() const { return _cost.Get(); }
    // The layer the icon is lifted into; null until first needed when not authored.
    Engine::RectTransform* DragOverlay() const { return _dragOverlay.Get(); }
    // Keeps the icon's slot while the icon is away; null otherwise.
    Engine::RectTransform* IconPlaceholder() const { return _iconPlaceholderRT.Get(); }
    int CellLayerMask() const { return _cellLayerMask; }
    int GroundLayerMask() const { return _groundLayerMask; }
    DragOffsetMode OffsetMode() const { return _dragOffsetMode; }

protected:
    void OnCreate() override;
    void OnUpdate() override;
    void OnDisable() override;

private:
    struct Targets {
        Engine::Vec3 FreePoint{0.0f};
        CellView* Cell = nullptr;
        Engine::Vec3 CellCenter{0.0f};
        Engine::Vec3 Offset{0.0f};  // the drag offset the probe was made with
    };

    void UpdateCostVisual();
    void PrepareIconForDrag(const Engine::PointerEventData& data);
    Engine::RectTransform* EnsureDragOverlayUnderSameMask();
    void UpdateIconPositionToPointer(const Engine::PointerEventData& data);
    Targets RecalculateTargets();
    void ApplyHighlightAndSnap(CellView* cellView, const Engine::Vec3& cellCenter);
    Engine::Vec3 GetCurrentDragOffset(bool applyOnlyWhenNotSnapped) const;
    void SetHighlighted(CellView* newView);
    void UpdateTargetPosition(const Targets& targets);
    Engine::Camera* CurrentCamera() const;
    const Engine::SceneObject* ResolvePrefab() const;

    Engine::Task FollowAsync(Engine::CancellationToken token);
    Engine::Task ReturnPreviewAndIconAsync();
    Engine::Task ReturnIconToOriginAsync();
    void RestoreIconAfterDrag();
    static Engine::Task TweenPositionWorld(Engine::Ref<Engine::Transform> tr, Engine::Vec3 from, Engine::Vec3 to,
                                           float duration, float (*ease)(float));
    static float EaseInQuad(float x) { return x * x; }
    static float EaseOutQuad(float x) { return 1.0f - (1.0f - x) * (1.0f - x); }

    // ---- Serialized ----
    Engine::Ref<Engine::UiImage> _icon;
    Engine::Ref<Engine::UiImage> _costBackground;
    Engine::Ref<Engine::Text> _cost;
    Engine::AssetRef<Engine::Sprite> _costActiveSprite;
    Engine::AssetRef<Engine::Sprite> _costInactiveSprite;
    int _cellLayerMask = 0;  // empty: replaced at creation
    int _groundLayerMask = Engine::AllLayers;
    float _maxRayDistance = 500.0f;
    float _gridPlaneY = 0.0f;
    float _followLerpSpeed = 18.0f;
    DragOffsetMode _dragOffsetMode = DragOffsetMode::CameraForwardProjected;
    float _cameraForwardOffset = 0.35f;
    Engine::Vec3 _dragOffsetWorld{0.0f, 0.0f, 0.25f};
    float _previewReturnDuration = 0.22f;
    float _uiReturnDuration = 0.18f;
    Engine::Ref<Engine::RectTransform> _dragOverlay;
    Engine::Ref<Engine::FeedbackPlayer> _placeFeedback;

    // ---- Injected ----
    Engine::TemplateLibrary* _templates = nullptr;

    // ---- Run time ----
    const PlaceableItemData* _data = nullptr;  // a configuration record, not owned
    SessionData* _session = nullptr;
    Engine::Ref<Engine::Camera> _camera;
    Engine::Ref<Engine::SceneObject> _preview3D;
    bool _hasValidSnap = false;
    Engine::Vec3 _snapPos{0.0f};
    Engine::Vec3 _targetPos{0.0f};
    Engine::Vec3 _previewSpawnPos{0.0f};
    Engine::Ref<CellView> _lastHighlighted;
    // The cell view of the collider the probe hit last, kept while the hierarchy's
    // structure stays as it was (the probe hits the same cell for many moves).
    Engine::Ref<Engine::Collider> _probedCollider;
    Engine::Ref<CellView> _probedView;
    std::uint64_t _probedStructure = 0;
    CellView* CellViewOf(Engine::Collider& collider);
    Engine::Ref<Engine::Canvas> _rootCanvas;
    Engine::Ref<Engine::RectTransform> _rootCanvasRect;
    bool _isDragging = false;
    std::optional<Engine::CancellationTokenSource> _dragCts;
    Engine::Ref<Engine::RectTransform> _iconRT;
    Engine::Ref<Engine::Transform> _iconOrigParent;
    int _iconOrigSibling = 0;
    Engine::Vec2 _iconOrigAnchorMin{0.5f};
    Engine::Vec2 _iconOrigAnchorMax{0.5f};
    Engine::Vec2 _iconOrigPivot{0.5f};
    Engine::Vec2 _iconOrigAnchoredPos{0.0f};
    Engine::Vec2 _iconOrigSize{0.0f};
    bool _iconHadRaycast = true;
    Engine::Ref<Engine::RectTransform> _iconPlaceholderRT;
    int _lastCoins = INT_MIN;
    // The price label's text, formatted once per price (the visual is refreshed on every drag move).
    std::string _costText;
    int _costTextFor = INT_MIN;
};
