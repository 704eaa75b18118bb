#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "Code/Enums/DragOffsetMode.h"
#include "Code/Enums/GamePhase.h"
#include "Code/Enums/PlaceableObjectType.h"
#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Event.h"
#include "Engine/Core/MathUtil.h"
#include "Engine/Core/Object.h"
#include "Engine/Di/IInjectable.h"
#include "Engine/Tasks/CancellationToken.h"
#include "Engine/Tasks/CancellationTokenSource.h"
#include "Engine/Tasks/Task.h"

class CellView;
class GameEvents;
class GameUI;
class PlaceableItemsConfig;
class SessionData;
namespace Engine {
class Camera;
class Collider;
class FeedbackPlayer;
struct Ray;
}  // namespace Engine

// Lets the player pick a placed item up with the pointer in the build phase,
// carry it over the board (the cell under it is highlighted and the item snaps
// to cells that accept it) and let go: over a free cell it is set down and a
// move is queued, over the trash zone a sale is queued, anywhere else it glides
// back to where it was picked up. The grid and the purse are left to the move
// and sell systems; this behaviour only queues what the player did.
class PlaceableDraggable : public Engine::Behaviour, public Engine::IInjectable {
    ENGINE_COMPONENT(PlaceableDraggable)
public:
    // What the drag can ask a cell view by member name. Cell views come in
    // more than one type, and each type answers only the members it has; the
    // drag takes the first member of its list that the type offers and falls
    // back to a default otherwise. A type's members are looked up on the exact
    // type first, then on the registered types it derives from, in the order
    // they were registered. CellView is known from the start.
    class CellMembers {
    public:
        enum class Shape {
            BoolProperty,     // a bool value
            BoolMethod,       // a parameterless call returning bool
            BoolMethodOfInt,  // a call taking an int, returning bool
            Vec3Property,     // a 3-vector value
            Vec3Method,       // a parameterless call returning a 3-vector
        };

        // Members answered by cell views of type T and of types derived from it.
        template <class T>
        static void AddBool(Shape shape, std::string name, std::function<bool(const T&)> get) {
            AddMember<T>(
                shape, std::move(name),
                [get = std::move(get)](const Engine::Object& o, int) { return get(dynamic_cast<const T&>(o)); }, {});
        }
        template <class T>
        static void AddBoolOfInt(std::string name, std::function<bool(const T&, int)> get) {
            AddMember<T>(Shape::BoolMethodOfInt, std::move(name),
                         [get = std::move(get)](const Engine::Object& o, int arg) {
                             return get(dynamic_cast<const T&>(o), arg);
                         },
                         {});
        }
        template <class T>
        static void AddVec3(Shape shape, std::string name, std::function<Engine::Vec3(const T&)> get) {
            AddMember<T>(shape, std::move(name), {},
                         [get = std::move(get)](const Engine::Object& o) { return get(dynamic_cast<const T&>(o)); });
        }

        // The bool member `name` of that shape that `target`'s type offers; false without one.
        static bool TryBool(const Engine::Object& target, Shape shape, std::string_view name, int arg, bool& value);
        static bool TryVec3(const Engine::Object& target, Shape shape, std::string_view name, Engine::Vec3& value);

    private:
        struct Member {
            std::string Name;
            Shape Kind;
            std::function<bool(const Engine::Object&, int)> Bool;
            std::function<Engine::Vec3(const Engine::Object&)> Vec;
        };
        struct TypeEntry {
            std::type_index Type;
            bool (*Accepts)(const Engine::Object&);
            std::vector<Member> Members;
        };

        template <class T>
        static void AddMember(Shape shape, std::string name, std::function<bool(const Engine::Object&, int)> b,
                              std::function<Engine::Vec3(const Engine::Object&)> v) {
            EntryFor(typeid(T), [](const Engine::Object& o) {
                return dynamic_cast<const T*>(&o) != nullptr;
            }).Members.push_back(Member{std::move(name), shape, std::move(b), std::move(v)});
        }
        static TypeEntry& EntryFor(std::type_index type, bool (*accepts)(const Engine::Object&));
        static const Member* Find(const Engine::Object& target, Shape shape, std::string_view name);
        static std::vector<TypeEntry>& Entries();
    };

    void Describe(Engine::Fields& f) override;
    void InjectFields(Engine::Injector& in) override;

    // Called once by the placement system. A missing camera falls back to the
    // main camera and an empty ground mask to all layers.
    void Setup(SessionData* session, Engine::Camera* camera, int groundMask, float gridPlaneY, int entityId);
    void SetMeta(PlaceableObjectType type) { _objectType = type; }

    int EntityId() const { return _entityId; }
    PlaceableObjectType ObjectType() const { return _objectType; }
    bool IsDragging() const { return _isDragging; }
    Engine::Camera* GetCamera() const;
    int GroundLayerMask() const { return _groundLayerMask; }
    int CellLayerMask() const { return _cellLayerMask; }
    float GridPlaneY() const { return _gridPlaneY; }
    // Where the held item is heading now.
    Engine::Vec3 TargetPosition() const { return _targetPos; }
    // Where the current (or last) drag began.
    Engine::Vec3 StartPosition() const { return _startPos; }

    // A phase other than Build ends a drag in progress back at its start.
    void OnPhaseRequested(GamePhase phase);

    // Picks the item up when the pointer's ray hits its collider first.
    void TryBeginDragUnderCursor();
    void BeginDrag();
    // The pointer's ground point, the cell under it (null: none) and that cell's centre.
    void RecalculateTargets(Engine::Vec3& freePos, CellView*& cell, Engine::Vec3& cellCenter);
    void ApplyHighlightAndSnap(CellView* cell, const Engine::Vec3& cellCenter);
    Engine::Vec3 GetCurrentDragOffset(bool applyOnlyWhenNotSnapped) const;
    // Where a release sets the item down: true with the snapped centre, else
    // false with the start position.
    bool TryResolveDropCenter(Engine::Vec3& dropCenter) const;
    // Started without being awaited; a glide back runs on for a few frames.
    Engine::Task EndDragInternal(bool canDrop, Engine::Vec3 dropCenter);
    Engine::Task FollowAsync(Engine::CancellationToken token);
    void DisableOwnColliders();
    void RestoreOwnColliders();

    // Cell queries by member name (see CellMembers); a null target gets false
    // (or the zero vector).
    static bool IsCellViewBlocked(const Engine::Object* target);
    static bool IsCellViewOccupied(const Engine::Object* target);
    static bool ResolveCellIsFreeFor(const CellView* cell, int entityId, bool fallback);
    static Engine::Vec3 ResolveCellCenter(const CellView* cell);

    bool IsOverTrashZone() const;
    // The refund a sale of this item would give.
    int CalcSellPrice() const;
    void SetTrashPriceUIVisible(bool visible);

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

private:
    bool PointerRay(Engine::Ray& ray) const;
    // The held item's target for a free position, from the snap just applied.
    Engine::Vec3 HeldTarget(const Engine::Vec3& freePos) const;
    void UpdateHeldTargets();
    void StopFollow();
    void ClearHighlight();
    void ReleaseOverTrash();

    // Authored.
    Engine::Ref<Engine::Camera> _camera;
    Engine::Ref<Engine::FeedbackPlayer> _placeFeedback;
    int _cellLayerMask = 0;
    int _groundLayerMask = 0;
    float _maxRayDistance = 500.0f;
    float _gridPlaneY = 0.0f;
    float _followLerpSpeed = 18.0f;
    DragOffsetMode _dragOffsetMode = DragOffsetMode::CameraForwardProjected;
    float _cameraForwardOffset = 0.35f;
    Engine::Vec3 _dragOffsetWorld{0.0f, 0.0f, 0.25f};
    float _returnDuration = 0.22f;
    bool _lockDuringCombat = true;
    bool _assumeFreeIfUnknown = true;

    int _entityId = -1;
    // The cell probe's hits, kept so a drag frame does not allocate.
    std::vector<Engine::Collider*> _probeHits;

    // Injected; each may be missing.
    SessionData* _session = nullptr;
    GameEvents* _events = nullptr;
    GameUI* _gameUI = nullptr;
    PlaceableItemsConfig* _itemsConfig = nullptr;

    PlaceableObjectType _objectType = PlaceableObjectType::Turret1;
    std::unique_ptr<Engine::CancellationTokenSource> _cts;
    bool _isDragging = false;
    Engine::Vec3 _startPos{0.0f};
    Engine::Vec3 _targetPos{0.0f};
    bool _hasValidSnap = false;
    Engine::Vec3 _snapPos{0.0f};
    Engine::Ref<CellView> _lastHighlighted;
    std::vector<Engine::Ref<Engine::Collider>> _ownCols;
    std::vector<bool> _ownColsEnabled;

    // The hub the phase handler was added to, so it is removed from the same one.
    GameEvents* _phaseHub = nullptr;
    Engine::EventHandle _phaseHandle;
};
