#pragma once
#include <memory>
#include <vector>

#include "Code/Enums/GamePhase.h"
#include "Engine/Core/Event.h"
#include "Engine/Ecs/IEcsDestroySystem.h"
#include "Engine/Ecs/IEcsInitSystem.h"
#include "Engine/Ecs/IEcsRunSystem.h"

class BuildingPhaseUI;
class GameEvents;
class GameUI;
class PlaceableItemData;
class PlaceableItemsConfig;
class PuzzleConfig;
class SavedData;
class SessionData;
class TurretUpgradeService;
class TurretUpgradesConfig;
namespace Engine {
class Injector;
}

// Deals the hand of each build phase by weight from the unlocked turrets and
// the other placeable items (the level's first hand always brings turrets when
// any is unlocked), carries out paid re-deals and keeps the refresh price and
// the refresh control's state. At init it brings the saved turret unlocks in
// step with the location reached. All its work happens at init and in its two
// hub handlers; it never touches the board.
class BuildingPhaseSystem : public Engine::Ecs::IEcsInitSystem,
                            public Engine::Ecs::IEcsRunSystem,
                            public Engine::Ecs::IEcsDestroySystem {
public:
    using Hand = std::vector<const PlaceableItemData*>;

    BuildingPhaseSystem();
    ~BuildingPhaseSystem() override;

    void InjectFields(Engine::Injector& in);
    void Init(Engine::Ecs::Systems& systems) override;
    void Run(Engine::Ecs::Systems& systems) override;
    void Destroy(Engine::Ecs::Systems& systems) override;

    void OnPhaseRequested(GamePhase next);
    void OnRefreshRequested();
    // Empties the hand, deals a new one and hands it to the build screen.
    void DealHandAndRefreshUi();
    void UpdateRefreshButtonAndPrice();
    // The header's coin counter, then the refresh control.
    void RefreshHeaderCoinsUI();

    bool IsTurretUnlocked(const PlaceableItemData& item) const;
    // A record drawn with replacement, by max(Weight, 0); null for an empty pool.
    static const PlaceableItemData* WeightedPick(const Hand& pool);
    static bool IsTurret(const PlaceableItemData& item);

    // The current hand: configuration records (not copies) in the order drawn;
    // the same record may appear more than once.
    const Hand& CurrentHand() const { return _currentHand; }
    // What the refresh control was last given.
    int RefreshPrice() const { return _refreshPrice; }
    bool IsRefreshInteractable() const { return _refreshInteractable; }
    // Null before the init step.
    TurretUpgradeService* TurretService() const { return _turretService.get(); }

private:
    void ClearHandAndRefreshUi();
    BuildingPhaseUI* Screen() const;
    void FirstDeal(int count, const Hand& turrets, const Hand& others);
    void AppendPick(const Hand& pool);

    SessionData* _session = nullptr;
    PuzzleConfig* _puzzleConfig = nullptr;
    PlaceableItemsConfig* _itemsConfig = nullptr;
    GameEvents* _events = nullptr;
    GameUI* _gameUI = nullptr;
    SavedData* _saved = nullptr;
    TurretUpgradesConfig* _turretCfg = nullptr;
    std::unique_ptr<TurretUpgradeService> _turretService;
    Hand _currentHand;
    int _refreshPrice = 0;
    bool _refreshInteractable = false;
    Engine::EventHandle _phaseHandler;
    Engine::EventHandle _refreshHandler;
};
