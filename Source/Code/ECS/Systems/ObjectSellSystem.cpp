/*
 * Sales queued in the session are taken as one batch per run, each resolved to an entity, cleared
 * from its grid cell, destroyed and paid back in combat coins. Everything hangs on the session's
 * queue, which fills in any phase but is emptied only in Build, and on the single grid component,
 * whose cell list links an item's grid index to its cell. The refund is worked out before the
 * entity is deleted, because its type decides the price.
 */
#include "Code/ECS/Systems/ObjectSellSystem.h"

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

#include "Code/Configs/PlaceableItemData.h"
#include "Code/Configs/PlaceableItemsConfig.h"
#include "Code/Data/SellRequest.h"
#include "Code/Data/SessionData.h"
#include "Code/ECS/Components/Puzzle/CellComponent.h"
#include "Code/ECS/Components/Puzzle/GridComponent.h"
#include "Code/ECS/Components/Puzzle/PlaceableObjectComponent.h"
#include "Code/ECS/Systems/ObjectMoveSystem.h"
#include "Code/Other/SoundControl.h"
#include "Code/Views/CellView.h"
#include "Code/Views/PlaceableBehaviour.h"
#include "Code/Views/UI/GameContainerUI.h"
#include "Code/Views/UI/GameUI.h"
#include "Engine/Core/Format.h"
#include "Engine/Core/MathUtil.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Di/DiContainer.h"
#include "Engine/Di/Injector.h"
#include "Engine/Ecs/Systems.h"
#include "Engine/Ecs/World.h"
#include "Engine/UI/Text.h"

namespace {
constexpr int FilterCapacity = 512;  // a size hint; the filters grow as needed
}

void ObjectSellSystem::InjectFields(Engine::Injector& in) {
    in(_session);
    in.Optional(_gameUI);
    auto& container = in.Container();
    _items = container.TryResolve<PlaceableItemsConfig>();
    _soundControl = container.TryResolve<SoundControl>();
}

void ObjectSellSystem::Init(Engine::Ecs::Systems&) {
    if (_gameUI && _gameUI->GameContainerUI && _gameUI->GameContainerUI->TrashPriceContainer)
        _gameUI->GameContainerUI->TrashPriceContainer->SetActive(false);
}

void ObjectSellSystem::Run(Engine::Ecs::Systems& systems) {
    // Outside the build phase requests wait in the queue.
    if (_session->Phase != GamePhase::Build || _session->PendingSells.empty()) return;

    Engine::Ecs::World& world = systems.GetWorld();
    const int gridEntity = world.Filter<GridComponent>().End(FilterCapacity).GetFirst();
    if (gridEntity < 0) {
        // Without a grid the waiting sales are dropped, not kept for a later frame.
        _session->PendingSells.clear();
        return;
    }
    GridComponent& grid = world.GetPool<GridComponent>().Get(gridEntity);

    // The batch is moved out first, so a request queued while a sale runs lands in the session's
    // queue for a later run and cannot disturb this loop.
    std::vector<SellRequest> batch = std::move(_session->PendingSells);
    _session->PendingSells.clear();
    for (const SellRequest& request : batch) Sell(world, request, grid);

    // Emptied once per batch, even when every request in it was skipped.
    if (_gameUI && _gameUI->GameContainerUI && _gameUI->GameContainerUI->TrashPriceText)
        _gameUI->GameContainerUI->TrashPriceText->SetText("");
}

void ObjectSellSystem::Sell(Engine::Ecs::World& world, const SellRequest& request, GridComponent& grid) {
    auto& cells = world.GetPool<CellComponent>();
    auto& placeables = world.GetPool<PlaceableObjectComponent>();

    Engine::SceneObject* object = request.TargetObject.Get();
    int entity = request.EntityId;
    // An id of -1 means the request names only an object, so the entity is found through the
    // behaviour on that object or one of its parents. With an id given, the object may already be
    // gone and the sale still goes through.
    if (entity == -1) {
        PlaceableBehaviour* behaviour = object ? object->GetComponentInParent<PlaceableBehaviour>() : nullptr;
        if (!behaviour) return;
        entity = ObjectMoveSystem::FindEntityByBehaviour(world, behaviour, placeables);
    }
    if (!placeables.Has(entity)) return;
    const PlaceableObjectComponent placeable = placeables.Get(entity);

    // The entity's own type prices the sale; the request's copy of it is not trusted.
    const PlaceableItemData* item = nullptr;
    const int refund = _items && _items->TryGet(placeable.ObjectType, item) ? ComputeRefund(*item) : 0;

    if (grid.CellEntities && placeable.GridIndex >= 0 &&
        static_cast<std::size_t>(placeable.GridIndex) < grid.CellEntities->size()) {
        const int cellEntity = (*grid.CellEntities)[static_cast<std::size_t>(placeable.GridIndex)];
        if (cellEntity != -1 && cells.Has(cellEntity)) {
            CellComponent& cell = cells.Get(cellEntity);
            // The cell is freed only while it still names this entity; a cell that has since
            // passed to another item keeps its occupant.
            if (cell.OccupantEntity == entity) {
                cell.OccupantEntity = -1;
                if (CellView* view = cell.CellView().Get()) view->SetOccupied(false);
            }
        }
    }

    if (object) Engine::Destroy(object);
    world.DelEntity(entity);

    if (_soundControl) _soundControl->RemovePlaceableFeedback();

    // A refund that rounds to 0 leaves the purse and its label untouched, though the item is gone
    // all the same.
    if (refund >= 1) {
        _session->CombatCoins = Engine::Math::AddSaturated(_session->CombatCoins, refund);
        if (auto* label = GameUI::CombatCoinsLabel(_gameUI)) label->SetText(Engine::ToPlainInt(_session->CombatCoins));
    }

    grid.DirtyTopology = true;
}

int ObjectSellSystem::ComputeRefund(const PlaceableItemData& item) {
    // The configured percentage is the part kept back, not the part paid out: at 30 percent and a
    // price of 25, 70 * 25 / 100 = 17.5 gives 18 coins, while a price of 15 gives 10.5 and so 10.
    const double withheld = std::clamp(item.SellRefundPercent(), 0, 100);
    const double price = std::max(item.CombatCost(), 0);
    return static_cast<int>(Engine::RoundHalfEven((100.0 - withheld) * price / 100.0));
}
