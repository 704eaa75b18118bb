/*
 * Turns queued placement requests into items on the board during the build phase. A request passes
 * the checks on template, cell and price, then its preview is removed and the template is
 * instantiated as one or more entities. Since the converter does not report which entities it
 * made, snapshots of the energy and placement components from before and after the spawn are
 * compared, and the new entities are scored to find the item's main one. That entity receives the
 * cell, the kind's values and the drag behaviour. Coins are taken near the end, so a failed spawn
 * costs nothing.
 */
#include "Code/ECS/Systems/ObjectPlacementSystem.h"

#include "Code/Statics/GridHelpers.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <exception>
#include <limits>
#include <string>

#include "Code/Configs/GridConfig.h"
#include "Code/Configs/PlaceableItemData.h"
#include "Code/Configs/PlaceableItemsConfig.h"
#include "Code/Configs/PuzzleConfig.h"
#include "Code/Data/PlaceRequest.h"
#include "Code/Data/SessionData.h"
#include "Code/ECS/Components/Puzzle/CellComponent.h"
#include "Code/ECS/Components/Puzzle/EnergyConsumerComponent.h"
#include "Code/ECS/Components/Puzzle/EnergyNodeComponent.h"
#include "Code/ECS/Components/Puzzle/EnergyProducerComponent.h"
#include "Code/ECS/Components/Puzzle/EnergyTopologyDirtyTag.h"
#include "Code/ECS/Components/Puzzle/GridComponent.h"
#include "Code/ECS/Components/Puzzle/PlaceableObjectComponent.h"
#include "Code/ECS/Components/Puzzle/TransformerComponent.h"
#include "Code/ECS/Components/TurretComponent.h"
#include "Code/ECS/Components/WireComponent.h"
#include "Code/Views/Turrets/TurretShooterBase.h"
#include "Code/Views/UI/GameUI.h"
#include "Code/Views/CellView.h"
#include "Code/Views/PlaceableDraggable.h"
#include "Engine/Cameras/Camera.h"
#include "Engine/Convert/EntityConverter.h"
#include "Engine/Core/Format.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Di/DiContainer.h"
#include "Engine/Di/Injector.h"
#include "Engine/Ecs/Systems.h"
#include "Engine/Ecs/World.h"
#include "Engine/Physics/LayerMask.h"
#include "Engine/UI/Text.h"

namespace {

constexpr int FilterCapacity = 512;  // a size hint; the filters grow as needed

// Turrets are recognised by name, so a type value without a name is never one.
bool IsTurretByName(PlaceableObjectType type) {
    // The name is lowered first, so the match ignores case. The lambda takes an unsigned char
    // because tolower is undefined for negative values other than EOF.
    std::string name = ToString(type);
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return name.find("turret") != std::string::npos;
}

}  // namespace

// The hash set rejects duplicates and the vector keeps the order of first insertion. That order
// matters later, when entities with equal scores are told apart by which came first.
void ObjectPlacementSystem::SnapshotData::Set::Add(int entity) {
    if (_members.insert(entity).second) _ids.push_back(entity);
}

// The two configs are resolved with TryResolve and may be null. Without the items config every
// kind counts as unknown: it is placed free of charge and keeps its template's values.
void ObjectPlacementSystem::InjectFields(Engine::Injector& in) {
    in(_session)(_gridConfig)(_container);
    in.Optional(_gameUI);
    auto& container = in.Container();
    _puzzleConfig = container.TryResolve<PuzzleConfig>();
    _itemsConfig = container.TryResolve<PlaceableItemsConfig>();
}

// Pools and the grid filter are looked up once and kept as pointers, so this must run before Run,
// which uses them unchecked.
void ObjectPlacementSystem::Init(Engine::Ecs::Systems& systems) {
    _world = &systems.GetWorld();
    _gridPool = &_world->GetPool<GridComponent>();
    _cellPool = &_world->GetPool<CellComponent>();
    _placPool = &_world->GetPool<PlaceableObjectComponent>();
    _nodePool = &_world->GetPool<EnergyNodeComponent>();
    _consPool = &_world->GetPool<EnergyConsumerComponent>();
    _prodPool = &_world->GetPool<EnergyProducerComponent>();
    _multPool = &_world->GetPool<TransformerComponent>();
    _wirePool = &_world->GetPool<WireComponent>();
    _turretPool = &_world->GetPool<TurretComponent>();
    _dirtyPool = &_world->GetPool<EnergyTopologyDirtyTag>();
    _gridFilter = &_world->Filter<GridComponent>().End(FilterCapacity);
}

void ObjectPlacementSystem::Run(Engine::Ecs::Systems&) {
    // Outside the build phase requests wait in the queue.
    if (_session->Phase != GamePhase::Build || _session->PendingRequests.empty()) return;

    const int gridEntity = _gridFilter->GetFirst();
    if (gridEntity < 0) {
        // Without a board nothing can ever be placed; the previews stay where they are.
        _session->PendingRequests.clear();
        return;
    }
    GridComponent& grid = _gridPool->Get(gridEntity);

    // The batch leaves the session before any item is placed. The explicit clear is needed because
    // a moved-from vector may still hold elements.
    std::vector<PlaceRequest> batch = std::move(_session->PendingRequests);
    _session->PendingRequests.clear();
    // Cells taken by this batch, so two cards dropped on one cell in a frame cannot both land.
    std::unordered_set<int> taken;
    for (const PlaceRequest& request : batch) Place(request, grid, taken);
}

// Up to the removal of the preview, each refusal goes through Reject and leaves board and coins
// untouched. From there on the steps depend on one another: the grid index is written before the
// node is looked up, and the shooter is set before the kind's values are applied.
void ObjectPlacementSystem::Place(const PlaceRequest& request, GridComponent& grid, std::unordered_set<int>& taken) {
    if (!request.Prefab) return Reject(request);

    int cellEntity = -1;
    // Snapping picks the nearest cell with a view, not the nearest free one. If that cell is
    // blocked, central or taken, the request is refused even when a neighbour is free.
    if (!TrySnapToCell(request.WorldPosition, grid, cellEntity)) return Reject(request);
    CellComponent& cell = _cellPool->Get(cellEntity);
    if (cell.Blocked || cell.IsCenter) return Reject(request);
    if (cell.OccupantEntity != -1 || taken.count(cell.GridIndex)) return Reject(request);

    const PlaceableItemData* item = nullptr;
    // TryGet is not reached without a config. An unknown kind has price 0 and also skips
    // ApplyKindValues below.
    const bool known = _itemsConfig && _itemsConfig->TryGet(request.ObjectType, item);
    // A negative cost counts as 0, so placing an item can never add coins. With a price of 30, 30
    // coins are enough and 29 are refused.
    const int price = known ? std::max(item->CombatCost(), 0) : 0;
    if (price > 0 && _session->CombatCoins < price) return Reject(request);

    const Engine::SceneObject* view = cell.View.Get();
    const Engine::Vec3 target =
        view ? view->GetTransform().Position() : CellCenterWorld(cell.Position, grid, *_gridConfig);

    if (Engine::SceneObject* preview = request.PreviewInstance.Get()) Engine::Destroy(preview);

    // Must be taken directly before the spawn: whatever appears in the later snapshots and not in
    // this one is credited to this item.
    const SnapshotData before = Snapshot();
    Engine::SceneObject* object = nullptr;
    try {
        object = Engine::EntityConverter::InstantiateAndConvert(*request.Prefab, *_world);
    } catch (const std::exception& e) {
        // A template that cannot become an entity is a content fault, not a player's refusal.
        Engine::Log::Error(Engine::Format("[ObjectPlacementSystem] Cannot place {0}: {1}", ToString(request.ObjectType),
                                          std::string(e.what())));
        return;
    }
    if (!object) return;
    // The converter created the object outside the container, so its dependencies are filled in
    // here, before the drag behaviour and the other components are used.
    _container->Inject(*object);
    object->GetTransform().SetPosition(target);

    const int mainEnt = ResolveNewlyCreatedEntity(before, request.ObjectType);
    // The spawn produced no entity with any of the tracked components, so there is nothing to
    // register. The object is removed again, and the cell stays free and the coins unspent.
    if (mainEnt < 0) {
        Engine::Destroy(object);
        return;
    }

    // The index written here is what ResolveNewNodeEntity compares below, and what
    // ObjectMoveSystem later uses to find the cell the item leaves.
    if (_placPool->Has(mainEnt)) {
        PlaceableObjectComponent& placeable = _placPool->Get(mainEnt);
        placeable.ObjectType = request.ObjectType;
        placeable.GridIndex = cell.GridIndex;
        placeable.Entity = mainEnt;
    }

    // The energy node may sit on a child of the template and so be a different entity from the
    // main one.
    const int node = ResolveNewNodeEntity(before, mainEnt, request.ObjectType);
    if (node != -1 && _placPool->Has(mainEnt) && !_placPool->Has(node)) {
        // The energy systems read the item's kind and cell from the node entity itself.
        const PlaceableObjectComponent main = _placPool->Get(mainEnt);
        // The source was copied by value first, so adding to the same pool cannot invalidate what
        // is read from it here.
        PlaceableObjectComponent& copy = _placPool->Add(node);
        copy.ObjectType = main.ObjectType;
        copy.PlaceableBehaviour = main.PlaceableBehaviour;
        copy.GridIndex = main.GridIndex;
        copy.Level = 0;
        copy.Entity = node;
    }

    // Has to come before ApplyKindValues, which reads the fire rate through this reference to work
    // out the turret's need.
    if (_turretPool->Has(mainEnt)) {
        TurretComponent& turret = _turretPool->Get(mainEnt);
        // Only the root's own shooter: a shooter further down belongs to some other part.
        if (!turret.Shooter)
            if (auto* shooter = object->GetComponent<TurretShooterBase>()) turret.Shooter = shooter;
    }

    // The cell records the main entity, never the separate node. ObjectMoveSystem compares against
    // this id before it releases a cell.
    cell.OccupantEntity = mainEnt;
    taken.insert(cell.GridIndex);
    if (CellView* cellView = cell.CellView().Get()) cellView->SetOccupied(true);

    // The drag behaviour: the template's own, else one added through the container so it is injected.
    PlaceableDraggable* drag = object->GetComponent<PlaceableDraggable>();
    if (!drag) drag = _container->AddComponentInjected<PlaceableDraggable>(*object);
    if (drag) {
        drag->Setup(_session, Engine::Camera::Main(), Engine::AllLayers, target.y, mainEnt);
        drag->SetMeta(request.ObjectType);  // prices the item for a sale
    }

    // The pointer is dereferenced only for a known kind, because TryGet fills it in just when it
    // finds a record.
    if (known) ApplyKindValues(mainEnt, request.ObjectType, *item);

    // Payment waits until the item exists. The earlier check already ensured enough coins, so the
    // floor of 0 is a second guard; the label is refreshed only when the amount changed and the
    // label exists.
    if (price > 0) {
        _session->CombatCoins = std::max(0, _session->CombatCoins - price);
        if (Engine::Text* label = GameUI::CombatCoinsLabel(_gameUI))
            label->SetText(Engine::ToPlainInt(_session->CombatCoins));
    }

    // The change is announced twice, by the flag on the grid and by a new entity carrying the
    // dirty tag. Each placed item adds one such entity.
    grid.DirtyTopology = true;
    _dirtyPool->Add(_world->NewEntity());
}

// Config values take precedence over what the template authored, and a fixed default fills in
// where neither gives a usable number. Only components on the main entity are adjusted; a kind
// whose component is missing there is left as it is.
void ObjectPlacementSystem::ApplyKindValues(int mainEnt, PlaceableObjectType type, const PlaceableItemData& item) {
    // A configured rate is taken as it stands, without a lower bound. The default of 1 applies
    // only when there is no solar record and the template's rate is not positive.
    if (type == PlaceableObjectType::SolarPanel && _prodPool->Has(mainEnt)) {
        EnergyProducerComponent& producer = _prodPool->Get(mainEnt);
        if (item.Solar())
            producer.RatePerSec = item.Solar()->RatePerSec();
        else if (producer.RatePerSec <= 0.0f)
            producer.RatePerSec = 1.0f;
    }
    if (type == PlaceableObjectType::Wire && _wirePool->Has(mainEnt)) {
        WireComponent& wire = _wirePool->Get(mainEnt);
        // The level never falls below 1, whichever source it comes from: a configured or authored
        // 0 becomes 1.
        wire.Level = std::max(1, item.Wire() ? item.Wire()->Level() : wire.Level);
    }
    if (type == PlaceableObjectType::Multiplier && _multPool->Has(mainEnt)) {
        TransformerComponent& transformer = _multPool->Get(mainEnt);
        // A configured factor below 1 is raised to 1, so 0.5 has no weakening effect. Without a
        // record, an authored 0.5 is kept, while 0 or less becomes 2.
        if (item.Multiplier())
            transformer.Multiplier = std::max(item.Multiplier()->Factor(), 1.0f);
        else if (transformer.Multiplier <= 0.0f)
            transformer.Multiplier = 2.0f;
    }
    if (IsTurretByName(type) && _turretPool->Has(mainEnt) && _consPool->Has(mainEnt)) {
        EnergyConsumerComponent& consumer = _consPool->Get(mainEnt);
        // A positive need authored in the template wins and is not recalculated.
        if (consumer.NeedPerSec <= 0.0f) {
            // The need is the shot cost times the shooter's fire rate; a turret whose template
            // authors neither a need nor a shooter is a content fault and keeps its need.
            if (const TurretShooterBase* shooter = _turretPool->Get(mainEnt).Shooter.Get()) {
                // A shot cost of 3 at a fire rate of 2 gives a need of 6 per second. A shot cost
                // of 0 or less counts as 1, which would give 2.
                const float perShot = consumer.NeedPerShot > 0.0f ? consumer.NeedPerShot : 1.0f;
                consumer.NeedPerSec = perShot * std::max(shooter->FireRate(), 0.0f);
            } else {
                Engine::Log::Error(Engine::Format(
                    "[ObjectPlacementSystem] {0} has no NeedPerSec and no shooter on its root; its need stays {1}.",
                    ToString(type), consumer.NeedPerSec));
            }
        }
    }
}

// Walks seven filters over the whole world, and a successful placement does this three times:
// before the spawn, to find the main entity and to find the node. An entity with several of the
// components appears in several sets.
ObjectPlacementSystem::SnapshotData ObjectPlacementSystem::Snapshot() {
    SnapshotData data;
    auto fill = [](SnapshotData::Set& set, Engine::Ecs::Filter& filter) {
        for (int e : filter) set.Add(e);
    };
    fill(data.Placeable, _world->Filter<PlaceableObjectComponent>().End(FilterCapacity));
    fill(data.Node, _world->Filter<EnergyNodeComponent>().End(FilterCapacity));
    fill(data.Wire, _world->Filter<WireComponent>().End(FilterCapacity));
    fill(data.Producer, _world->Filter<EnergyProducerComponent>().End(FilterCapacity));
    fill(data.Consumer, _world->Filter<EnergyConsumerComponent>().End(FilterCapacity));
    fill(data.Multiplier, _world->Filter<TransformerComponent>().End(FilterCapacity));
    fill(data.Turret, _world->Filter<TurretComponent>().End(FilterCapacity));
    return data;
}

// Rates how well a new entity fits as the main entity of the requested kind. A solar panel with
// placeable, node and producer on one entity scores 50 + 20 + 100 = 170, while a child holding
// just node and producer scores 120, so the placeable one wins.
int ObjectPlacementSystem::Score(int e, PlaceableObjectType type) {
    const bool placeable = _placPool->Has(e);
    const bool wire = _wirePool->Has(e);
    const bool producer = _prodPool->Has(e);
    const bool consumer = _consPool->Has(e);
    const bool transformer = _multPool->Has(e);
    const bool turret = _turretPool->Has(e);

    int score = 0;
    if (placeable) score += 50;
    if (_nodePool->Has(e)) score += 20;
    switch (type) {
        case PlaceableObjectType::SolarPanel:
            if (producer) score += 100;
            break;
        case PlaceableObjectType::Wire:
            // A wire that is also placeable reaches at least 50 + 150 = 200, well clear of a bare
            // wire part at 100.
            if (wire) score += placeable ? 150 : 100;
            break;
        case PlaceableObjectType::Multiplier:
            if (transformer) score += 100;
            break;
        // Turrets and all other kinds land here and are judged by their components, not by name.
        // The turret component outweighs the consumer, 60 to 40.
        default:
            if (turret) score += 60;
            if (consumer) score += 40;
            break;
    }
    // A bare placeable part is still a better guess than a stray energy entity.
    if (placeable && !wire && !producer && !consumer && !transformer && !turret) score += 10;
    return score;
}

// Gathers each entity that is new in at least one set and keeps the best score. Returns -1 when
// the spawn added nothing that is tracked.
int ObjectPlacementSystem::ResolveNewlyCreatedEntity(const SnapshotData& before, PlaceableObjectType type) {
    const SnapshotData after = Snapshot();
    SnapshotData::Set candidates;
    auto collect = [&](const SnapshotData::Set& now, const SnapshotData::Set& then) {
        for (int e : now.Ids())
            if (!then.Contains(e)) candidates.Add(e);
    };
    // Placeables are collected first, so at equal scores a placeable entity comes ahead of one
    // that has only energy components.
    collect(after.Placeable, before.Placeable);
    collect(after.Node, before.Node);
    collect(after.Wire, before.Wire);
    collect(after.Producer, before.Producer);
    collect(after.Consumer, before.Consumer);
    collect(after.Multiplier, before.Multiplier);
    collect(after.Turret, before.Turret);

    int best = -1;
    // Starting at -1 lets a candidate with score 0 be chosen when nothing better exists, such as a
    // lone wire entity in a solar panel request.
    int bestScore = -1;
    for (int e : candidates.Ids()) {
        const int score = Score(e, type);
        // The strict comparison keeps the earlier candidate on a tie.
        if (score > bestScore) {
            best = e;
            bestScore = score;
        }
    }
    return best;
}

// Finds the entity that carries the item's energy node, going from the surest sign to the weakest.
// It returns -1 only when no new node appeared and the main entity has none either.
int ObjectPlacementSystem::ResolveNewNodeEntity(const SnapshotData& before, int mainEnt, PlaceableObjectType type) {
    const SnapshotData after = Snapshot();
    std::vector<int> fresh;
    for (int e : after.Node.Ids())
        if (!before.Node.Contains(e)) fresh.push_back(e);

    if (fresh.empty()) return _nodePool->Has(mainEnt) ? mainEnt : -1;
    // A single new node is accepted without further checks, whether or not it is the main entity.
    if (fresh.size() == 1) return fresh.front();
    // With several new nodes the main entity is preferred; then no copy of the placeable component
    // is needed.
    if (std::find(fresh.begin(), fresh.end(), mainEnt) != fresh.end()) return mainEnt;
    if (_placPool->Has(mainEnt)) {
        const int gridIndex = _placPool->Get(mainEnt).GridIndex;
        if (gridIndex >= 0)
            for (int e : fresh)
                if (_placPool->Has(e) && _placPool->Get(e).GridIndex == gridIndex) return e;
    }
    // For wires, a node that also has the wire component is preferred over the first one found.
    if (type == PlaceableObjectType::Wire)
        for (int e : fresh)
            if (_wirePool->Has(e)) return e;
    return fresh.front();
}

bool ObjectPlacementSystem::TrySnapToCell(const Engine::Vec3& worldPosition, const GridComponent& grid,
                                          int& cellEntity) {
    // Uses the same helper as ObjectMoveSystem, so placing and moving agree on which cell a
    // position belongs to.
    return GridHelpers::NearestCellWithView(worldPosition, grid, *_cellPool, cellEntity);
}

Engine::Vec3 ObjectPlacementSystem::CellCenterWorld(const GridCell& cell, const GridComponent& grid,
                                                    const GridConfig& config) {
    return GridHelpers::GetWorldPosFromGridCoords(cell, grid.Width, grid.Height, config.CellSize());
}

// A refusal has one effect, the removal of the drag preview; a request without a preview needs no
// clean-up. The request itself is already out of the queue and is not retried.
void ObjectPlacementSystem::Reject(const PlaceRequest& request) {
    if (Engine::SceneObject* preview = request.PreviewInstance.Get()) Engine::Destroy(preview);
}
