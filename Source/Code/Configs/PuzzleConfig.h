#pragma once
#include <string>
#include <utility>
#include <vector>

#include "Code/Configs/PlaceableItemsConfig.h"
#include "Engine/Core/Fields.h"

// Tuning of the build phase and the generator every level starts with.
class PuzzleConfig {
public:
    static constexpr int MaxItemsPerBuildRound = 20;
    // What a designer authors. Code makes a record the same way, naming only
    // what differs from a new record: PuzzleConfig({.Field = value}).
    struct Values {
        int ItemsPerBuildRound = 4;                            // the hand size of each build phase
        Engine::AssetRef<PlaceableItemsConfig> ItemsConfig{};  // optional link to the items; unused
        int RefreshCost = 5;                                   // combat coins for a paid re-deal
        std::string GeneratorPrefab{};                         // the generator template's name, the same for all levels
        float GeneratorRatePerSec = 1.0f;                      // unused: production comes from the generator template
        std::vector<float> WireLevelEps{1.0f, 2.0f, 4.0f, 8.0f};  // energy per second by wire level - 1
        int RandomSearchMaxAttempts = 200;                        // unused: random placement walks every free cell
    };

    PuzzleConfig() = default;
    explicit PuzzleConfig(Values values) : _values(std::move(values)) {}

    int ItemsPerBuildRound() const { return _values.ItemsPerBuildRound; }
    const Engine::AssetRef<PlaceableItemsConfig>& ItemsConfig() const { return _values.ItemsConfig; }
    int RefreshCost() const { return _values.RefreshCost; }
    const std::string& GeneratorPrefab() const { return _values.GeneratorPrefab; }
    float GeneratorRatePerSec() const { return _values.GeneratorRatePerSec; }
    const std::vector<float>& WireLevelEps() const { return _values.WireLevelEps; }
    int RandomSearchMaxAttempts() const { return _values.RandomSearchMaxAttempts; }

    void Describe(Engine::Fields& f) {
        // A hand of none or fewer deals nothing; each card is an object of its own.
        f.Within("ItemsPerBuildRound", _values.ItemsPerBuildRound, -Engine::Unbounded, MaxItemsPerBuildRound)(
            "ItemsConfig", _values.ItemsConfig)("RefreshCost", _values.RefreshCost)(
            "GeneratorPrefab", _values.GeneratorPrefab)("GeneratorRatePerSec", _values.GeneratorRatePerSec)(
            "WireLevelEps", _values.WireLevelEps)("RandomSearchMaxAttempts", _values.RandomSearchMaxAttempts);
    }

private:
    Values _values;
};
