#pragma once
#include <optional>
#include <string>
#include <utility>

#include "Code/Enums/PlaceableObjectType.h"
#include "Engine/Core/Fields.h"

// One kind of item the player can be dealt and place, with its price and the
// parameter block of its kind.
class PlaceableItemData {
public:
    // Turret values are authored on the turret templates; this block is kept
    // for the designers and read by nothing.
    class TurretParams {
    public:
        struct Values {
            float CostPerShot = 1.0f;  // minimum 0
            float Range = 8.0f;        // minimum 0
            float FireRate = 1.0f;     // minimum 0
            float Damage = 1.0f;       // minimum 0
        };
        TurretParams() = default;
        explicit TurretParams(Values values) : _values(values) {}
        float CostPerShot() const { return _values.CostPerShot; }
        float Range() const { return _values.Range; }
        float FireRate() const { return _values.FireRate; }
        float Damage() const { return _values.Damage; }
        void Describe(Engine::Fields& f) {
            f("CostPerShot", _values.CostPerShot)("Range", _values.Range)("FireRate", _values.FireRate)("Damage",
                                                                                                        _values.Damage);
        }

    private:
        Values _values;
    };

    class SolarParams {
    public:
        struct Values {
            float RatePerSec = 1.0f;  // minimum 0; the placed panel's production
        };
        SolarParams() = default;
        explicit SolarParams(Values values) : _values(values) {}
        float RatePerSec() const { return _values.RatePerSec; }
        void Describe(Engine::Fields& f) { f("RatePerSec", _values.RatePerSec); }

    private:
        Values _values;
    };

    class WireParams {
    public:
        struct Values {
            int Level = 1;  // minimum 1
        };
        WireParams() = default;
        explicit WireParams(Values values) : _values(values) {}
        int Level() const { return _values.Level; }
        void Describe(Engine::Fields& f) { f("Level", _values.Level); }

    private:
        Values _values;
    };

    class MultiplierParams {
    public:
        struct Values {
            float Factor = 2.0f;  // minimum 1
        };
        MultiplierParams() = default;
        explicit MultiplierParams(Values values) : _values(values) {}
        float Factor() const { return _values.Factor; }
        void Describe(Engine::Fields& f) { f("Factor", _values.Factor); }

    private:
        Values _values;
    };

    // What a designer authors. Code makes a record the same way, naming only
    // what differs from a new record: PlaceableItemData({.Field = value}).
    struct Values {
        PlaceableObjectType Type = PlaceableObjectType::Turret1;  // the key of every look-up
        std::string DisplayName{};
        std::string Icon2D{};                  // the hand card's sprite name; empty when none
        std::string Prefab3D{};                // the item template's name; empty when none
        int Weight = 1;                        // minimum 0; relative weight when a hand is dealt
        bool PlaceableByPlayer = true;         // false keeps the item out of the hand
        int CombatCost = 0;                    // minimum 0; price in combat coins
        int SellRefundPercent = 50;            // share of the price withheld on a sale
        std::optional<TurretParams> Turret{};  // each block is absent unless authored
        std::optional<SolarParams> Solar{};
        std::optional<WireParams> Wire{};
        std::optional<MultiplierParams> Multiplier{};
    };

    PlaceableItemData() = default;
    explicit PlaceableItemData(Values values) : _values(std::move(values)) {}

    PlaceableObjectType Type() const { return _values.Type; }
    const std::string& DisplayName() const { return _values.DisplayName; }
    const std::string& Icon2D() const { return _values.Icon2D; }
    const std::string& Prefab3D() const { return _values.Prefab3D; }
    int Weight() const { return _values.Weight; }
    bool PlaceableByPlayer() const { return _values.PlaceableByPlayer; }
    int CombatCost() const { return _values.CombatCost; }
    int SellRefundPercent() const { return _values.SellRefundPercent; }
    const std::optional<TurretParams>& Turret() const { return _values.Turret; }
    const std::optional<SolarParams>& Solar() const { return _values.Solar; }
    const std::optional<WireParams>& Wire() const { return _values.Wire; }
    const std::optional<MultiplierParams>& Multiplier() const { return _values.Multiplier; }

    // Which parameter block belongs to the item's kind.
    bool IsTurret() const { return IsTurretType(_values.Type); }
    bool IsSolar() const { return _values.Type == PlaceableObjectType::SolarPanel; }
    bool IsWire() const { return _values.Type == PlaceableObjectType::Wire; }
    bool IsMultiplier() const { return _values.Type == PlaceableObjectType::Multiplier; }

    void Describe(Engine::Fields& f);

private:
    Values _values;
};
