#pragma once
#include "Engine/Ecs/IEcsInitSystem.h"
#include "Engine/Ecs/IEcsRunSystem.h"

class GameUI;
class PlaceableItemData;
class PlaceableItemsConfig;
class SellRequest;
class SessionData;
class SoundControl;
struct GridComponent;
namespace Engine {
class Injector;
namespace Ecs {
class World;
}
}  // namespace Engine

// Carries out the placed items released over the trash zone in the build
// phase: frees the item's cell, removes the item, plays the removal cue and
// refunds part of its price in combat coins. A request that cannot be carried
// out is skipped silently and changes nothing.
class ObjectSellSystem : public Engine::Ecs::IEcsInitSystem, public Engine::Ecs::IEcsRunSystem {
public:
    void InjectFields(Engine::Injector& in);
    void Init(Engine::Ecs::Systems& systems) override;
    void Run(Engine::Ecs::Systems& systems) override;

    // What selling the item gives back: (100 - SellRefundPercent clamped to 0..100)
    // percent of its price (never below 0), rounded to the nearest coin, halves to even.
    static int ComputeRefund(const PlaceableItemData& item);

private:
    void Sell(Engine::Ecs::World& world, const SellRequest& request, GridComponent& grid);

    SessionData* _session = nullptr;
    PlaceableItemsConfig* _items = nullptr;  // may be absent: then nothing is refunded
    SoundControl* _soundControl = nullptr;   // may be absent: then the sale is silent
    GameUI* _gameUI = nullptr;               // may be absent: then no label is written
};
