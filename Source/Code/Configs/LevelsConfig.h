#pragma once
#include <optional>
#include <utility>
#include <vector>

#include "Code/Configs/LocationData.h"
#include "Engine/Core/Fields.h"

class SavedData;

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

    // A location and a level given by saved (or passed) indices, each clamped
    // into its configured list, and the records they pick.
    struct Choice {
        int LocationIndex = -1;  // -1 when no location is configured
        int LevelIndex = -1;     // -1 when the location is missing or has no level
        const LocationData* Location = nullptr;
        const LevelData* Level = nullptr;  // null also when the element itself is missing
        int LevelCount() const { return Location ? static_cast<int>(Location->Levels().size()) : 0; }
    };
    Choice Clamped(int location, int level) const;
    // The saved location and level, clamped (both 0 without a profile).
    Choice SavedChoice(const SavedData* saved) const;

    void Describe(Engine::Fields& f);

private:
    Values _values;
};
