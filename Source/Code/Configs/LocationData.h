#pragma once
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Code/Configs/LevelData.h"
#include "Engine/Core/Fields.h"

// One location: its game scene, its name and its levels.
class LocationData {
public:
    // What a designer authors. Code makes a record the same way, naming only
    // what differs from a new record: LocationData({.Field = value}).
    struct Values {
        int SceneIndex = 0;                              // build index of the location's game scene
        std::string LocationName{};                      // shown on the main menu
        std::vector<std::optional<LevelData>> Levels{};  // indexed by the saved level; elements may be missing
    };

    LocationData() = default;
    explicit LocationData(Values values) : _values(std::move(values)) {}

    int SceneIndex() const { return _values.SceneIndex; }
    const std::string& LocationName() const { return _values.LocationName; }
    const std::vector<std::optional<LevelData>>& Levels() const { return _values.Levels; }

    // The level at `index`; nullptr when the index is outside the list or the
    // element is missing.
    const LevelData* LevelAt(int index) const;

    void Describe(Engine::Fields& f);

private:
    Values _values;
};
