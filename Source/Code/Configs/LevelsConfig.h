#pragma once
#include <optional>
#include <utility>
#include <vector>

#include "Code/Configs/LocationData.h"
#include "Engine/Core/Fields.h"

// The locations of the game, each with its levels and their waves.
class LevelsConfig {
public:
    // What a designer authors. Code makes a record the same way, naming only
    // what differs from a new record: LevelsConfig({.Field = value}).
    struct Values {
        std::vector<std::optional<LocationData>> Locations{};  // indexed by the saved location; elements may be missing
    };

    LevelsConfig() = default;
    explicit LevelsConfig(Values values) : _values(std::move(values)) {}

    const std::vector<std::optional<LocationData>>& Locations() const { return _values.Locations; }

    // The location at `index`; nullptr when the index is outside the list or
    // the element is missing.
    const LocationData* LocationAt(int index) const;

    void Describe(Engine::Fields& f);

private:
    Values _values;
};
