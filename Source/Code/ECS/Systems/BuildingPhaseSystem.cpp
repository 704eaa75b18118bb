/*
 * Turns phase and refresh requests from the event hub into a hand of item records, drawn by weight
 * and passed to the build screen. Fields must be injected before Init, which updates the turret
 * unlocks in the profile, subscribes to the hub and sets the first hand; Destroy takes the
 * subscriptions back. The session holds the coins, the phase and the mark that the first hand was
 * dealt, while the profile decides which turrets may enter a draw. The hand and the refresh state
 * are kept here even when there is no screen.
 */
#include "Code/ECS/Systems/BuildingPhaseSystem.h"

#include <algorithm>
#include <cstddef>

#include "Code/Configs/PlaceableItemData.h"
#include "Code/Configs/PlaceableItemsConfig.h"
#include "Code/Configs/PuzzleConfig.h"
#include "Code/Configs/TurretUpgradesConfig.h"
#include "Code/Data/GameEvents.h"
#include "Code/Data/SavedData.h"
#include "Code/Data/SessionData.h"
#include "Code/Other/TurretUpgradeService.h"
#include "Code/Views/UI/BuildingPhaseUI.h"
#include "Code/Views/UI/GameUI.h"
#include "Engine/Core/Format.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Random.h"
#include "Engine/Di/DiContainer.h"
#include "Engine/Di/Injector.h"
#include "Engine/UI/Text.h"

// Both are defined here because the header only forward-declares TurretUpgradeService, and the
// unique_ptr needs the full type to delete it.
BuildingPhaseSystem::BuildingPhaseSystem() = default;
BuildingPhaseSystem::~BuildingPhaseSystem() = default;

void BuildingPhaseSystem::InjectFields(Engine::Injector& in) {
    // The session, the hub and the profile are always bound; a missing one fails here.
    in(_session)(_events)(_saved);
    // Without the screens the hand, the coins and the flags are still kept.
    in.Optional(_gameUI);
    // The configuration records are optional here: without them the hand stays empty.
    auto& container = in.Container();
    // Without this record the hand size and the refresh price both count as 0.
    _puzzleConfig = container.TryResolve<PuzzleConfig>();
    _itemsConfig = container.TryResolve<PlaceableItemsConfig>();
    _turretCfg = container.TryResolve<TurretUpgradesConfig>();
}

void BuildingPhaseSystem::Init(Engine::Ecs::Systems&) {
    // The unlocks are settled before any deal, since IsTurretUnlocked reads them from the same
    // profile this service is given.
    _turretService = std::make_unique<TurretUpgradeService>(*_saved, _turretCfg);
    _turretService->EnsureDefaults(PlaceableObjectType::Turret1);
    _turretService->RefreshUnlocksByLocation(_saved->Location);

    // The handlers capture this object, so their handles are kept for Destroy to remove.
    if (_events) {
        _phaseHandler = _events->PhaseRequested.Add([this](GamePhase next) { OnPhaseRequested(next); });
        _refreshHandler = _events->RefreshBuildHandRequested.Add([this] { OnRefreshRequested(); });
    }

    // At a normal scene start the phase is Menu, so the first hand waits for the Build request.
    if (_session->Phase == GamePhase::Build)
        DealHandAndRefreshUi();
    else
        ClearHandAndRefreshUi();

    UpdateRefreshButtonAndPrice();
    RefreshHeaderCoinsUI();
}

void BuildingPhaseSystem::Run(Engine::Ecs::Systems&) {}

void BuildingPhaseSystem::Destroy(Engine::Ecs::Systems&) {
    // The hub outlives the scene; a handler left behind would reach a dead system.
    if (!_events) return;
    _events->PhaseRequested.Remove(_phaseHandler);
    _events->RefreshBuildHandRequested.Remove(_refreshHandler);
    _phaseHandler = {};
    _refreshHandler = {};
}

void BuildingPhaseSystem::OnPhaseRequested(GamePhase next) {
    // The request itself decides, not the recorded phase: a Build request deals
    // even when the phase view refuses it.
    if (next == GamePhase::Build)
        DealHandAndRefreshUi();
    else
        ClearHandAndRefreshUi();
    UpdateRefreshButtonAndPrice();
}

// Unlike a phase request, a refresh goes by the recorded phase and is ignored outside Build. At a
// cost of 5, a player with 5 coins pays down to 0 and gets a new hand; with 4 the screen plays the
// denied feedback and the old hand stays.
void BuildingPhaseSystem::OnRefreshRequested() {
    if (_session->Phase != GamePhase::Build) return;
    // A cost below 1 means a free refresh, in line with the price shown, which is clamped to 0.
    if (_puzzleConfig && _puzzleConfig->RefreshCost() >= 1) {
        const int cost = _puzzleConfig->RefreshCost();
        if (_session->CombatCoins < cost) {
            if (auto* screen = Screen()) screen->PlayRefreshDeniedFeedback();
            return;
        }
        _session->CombatCoins -= cost;
        RefreshHeaderCoinsUI();
    }
    DealHandAndRefreshUi();
    // A free refresh skips the coin update above, so this is the call that brings its control up
    // to date.
    UpdateRefreshButtonAndPrice();
}

// Every path ends by passing the hand to the screen, so an empty result also replaces what was
// shown before.
void BuildingPhaseSystem::DealHandAndRefreshUi() {
    _currentHand.clear();
    const int count = _puzzleConfig ? _puzzleConfig->ItemsPerBuildRound() : 0;
    if (count > 0) {
        if (!_itemsConfig || _itemsConfig->Items().empty()) {
            Engine::Log::Warning("[BuildingPhaseSystem] PlaceableItemsConfig.Items is empty. Hand will be empty.");
        } else {
            // Both pools hold plain pointers to the configuration's records, which therefore have
            // to outlive the hand.
            Hand turrets;
            Hand others;
            for (const auto& item : _itemsConfig->Items()) {
                if (!item || !item->PlaceableByPlayer()) continue;
                // A locked turret matches neither branch and so enters no pool.
                if (!IsTurretType(item->Type()))
                    others.push_back(&*item);
                else if (IsTurretUnlocked(*item))
                    turrets.push_back(&*item);
            }

            // Only the first deal of wave 0 gets the turret guarantee. A refresh later in that
            // wave finds the flag set and draws from the joint pool, as does any deal in wave 1 or
            // after.
            const bool laterDeal = _session->CurrentWaveIndex != 0 || _session->InitialBuildHandDealt;
            if (laterDeal) {
                Hand combined = others;
                combined.insert(combined.end(), turrets.begin(), turrets.end());
                if (combined.empty()) {
                    Engine::Log::Warning(
                        "[BuildingPhaseSystem] No available items to deal (all are locked or list is empty).");
                } else {
                    // The pool is not empty here, so each pass adds one record and the hand ends
                    // with exactly count entries.
                    for (int i = 0; i < count; ++i) AppendPick(combined);
                }
            } else {
                FirstDeal(count, turrets, others);
                _session->InitialBuildHandDealt = true;
            }
        }
    }
    if (auto* screen = Screen()) screen->RefreshItems(&_currentHand);
}

// Expects a count of at least 1. With a count of 3 and two or more unlocked turrets, it draws two
// turrets and one other item; with a single unlocked turret it draws that one and two others. The
// turret draws are independent, so both may give the same record.
void BuildingPhaseSystem::FirstDeal(int count, const Hand& turrets, const Hand& others) {
    if (count == 1) {
        if (turrets.empty()) {
            Engine::Log::Error(
                "[BuildingPhaseSystem] First deal expected at least 1 unlocked turret, but none are unlocked.");
            AppendPick(others);
        } else {
            AppendPick(turrets);
        }
        return;
    }

    if (turrets.empty()) {
        Engine::Log::Error(
            "[BuildingPhaseSystem] First deal expected unlocked turrets, but none are unlocked. Filling with "
            "non-turrets.");
    } else {
        AppendPick(turrets);
        // A count of 1 has already returned, so the second turret cannot overfill the hand.
        if (turrets.size() >= 2) AppendPick(turrets);
    }
    // Each pass adds one record from a filled pool, and the break covers the case where both are
    // empty; without it the loop would not end.
    while (static_cast<int>(_currentHand.size()) < count) {
        if (!others.empty())
            AppendPick(others);
        else if (!turrets.empty())
            AppendPick(turrets);
        else
            break;
    }
}

// A pick is null only for an empty pool, and dropping it here keeps null out of the hand.
void BuildingPhaseSystem::AppendPick(const Hand& pool) {
    if (const PlaceableItemData* picked = WeightedPick(pool)) _currentHand.push_back(picked);
}

void BuildingPhaseSystem::ClearHandAndRefreshUi() {
    _currentHand.clear();
    if (auto* screen = Screen()) screen->RefreshItems(&_currentHand);
}

// Null when there is no game UI or its build screen is not set, so each caller tests the result.
BuildingPhaseUI* BuildingPhaseSystem::Screen() const { return _gameUI ? _gameUI->BuildingPhaseUI.Get() : nullptr; }

// The values are stored before the screen is looked up, so the getters answer without one.
void BuildingPhaseSystem::UpdateRefreshButtonAndPrice() {
    const int cost = _puzzleConfig ? std::max(_puzzleConfig->RefreshCost(), 0) : 0;
    const bool interactable = _session->CombatCoins >= cost && _session->Phase == GamePhase::Build;
    _refreshPrice = cost;
    _refreshInteractable = interactable;
    if (auto* screen = Screen()) {
        screen->SetRefreshPrice(cost);
        screen->SetRefreshInteractable(interactable);
    }
}

void BuildingPhaseSystem::RefreshHeaderCoinsUI() {
    if (auto* label = GameUI::CombatCoinsLabel(_gameUI)) label->SetText(Engine::ToPlainInt(_session->CombatCoins));
    // Whether a refresh is affordable follows from the coins, so the control is worked out again
    // along with the counter.
    UpdateRefreshButtonAndPrice();
}

// The first saved state of the item's type decides; items that are not turrets give false.
bool BuildingPhaseSystem::IsTurretUnlocked(const PlaceableItemData& item) const {
    if (!IsTurretType(item.Type()) || !_saved) return false;
    for (const auto& state : _saved->TurretUpgrades)
        if (state.Type == item.Type()) return state.Unlocked;
    // A turret without a state (neither the first one nor configured) is never dealt.
    return false;
}

// Walks the running sum of the weights until it reaches a random point in the total. With weights
// 1 and 3 the total is 4; a random value of 0.5 puts the target at 2, the sum goes 1, then 4, and
// the second item is taken.
const PlaceableItemData* BuildingPhaseSystem::WeightedPick(const Hand& pool) {
    if (pool.empty()) return nullptr;
    if (pool.size() == 1) return pool.front();

    float total = 0.0f;
    for (const auto* item : pool) total += static_cast<float>(std::max(item->Weight(), 0));
    // When no item has a positive weight there is nothing to share out, so the pick goes by random
    // index instead.
    if (total <= 0.0001f)
        return pool[static_cast<std::size_t>(Engine::Random::Range(0, static_cast<int>(pool.size())))];

    const float target = total * Engine::Random::Value();
    float running = 0.0f;
    for (const auto* item : pool) {
        running += static_cast<float>(std::max(item->Weight(), 0));
        if (target <= running) return item;
    }
    return pool.back();  // rounding left the walk short of the target
}

bool BuildingPhaseSystem::IsTurret(const PlaceableItemData& item) { return IsTurretType(item.Type()); }
