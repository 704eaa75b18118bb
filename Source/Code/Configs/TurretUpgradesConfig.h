#pragma once
#include <optional>
#include <utility>
#include <vector>

#include "Code/Configs/TurretUpgradeData.h"
#include "Code/Enums/PlaceableObjectType.h"
#include "Engine/Core/Fields.h"

// The upgradable turrets, looked up by their type.
class TurretUpgradesConfig {
public:
    // What a designer authors. Code makes a record the same way, naming only
    // what differs from a new record: TurretUpgradesConfig({.Field = value}).
    struct Values {
        std::vector<std::optional<TurretUpgradeData>> Entries{};  // elements may be missing
    };

    TurretUpgradesConfig() = default;
    explicit TurretUpgradesConfig(Values values) : _values(std::move(values)) {}

    const std::vector<std::optional<TurretUpgradeData>>& Entries() const { return _values.Entries; }

    // The first present entry of `type`; nullptr when there is none.
    const TurretUpgradeData* GetEntry(PlaceableObjectType type) const;

    void Describe(Engine::Fields& f);

private:
    Values _values;
};
