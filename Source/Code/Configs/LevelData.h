#pragma once
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Code/Configs/GridCell.h"
#include "Code/Configs/NestedArray.h"
#include "Code/Configs/WaveData.h"
#include "Code/Enums/PlacementMode.h"
#include "Engine/Core/Fields.h"

// One level of a location: its board, its building and survivors, its purse,
// its rewards and its waves.
class LevelData {
public:
    static constexpr int MaxGridSize = 100;  // cells along each side
    // What a designer authors. Code makes a record the same way, naming only
    // what differs from a new record: LevelData({.Field = value}).
    struct Values {
        int GridSize = 5;  // the board is GridSize x GridSize; below 1 counts as 1
        PlacementMode GeneratorMode = PlacementMode::Manual;
        GridCell GeneratorManualXY{};  // used when GeneratorMode is Manual
        PlacementMode BlocksMode = PlacementMode::Manual;
        NestedArray<GridCell> ManualBlockedCells{};    // used when BlocksMode is Manual
        int RandomBlocksCount = 0;                     // used when BlocksMode is Random
        std::string BuildingPrefab{};                  // the building template's name; required
        std::string SurvivorsPrefab{};                 // the survivors template's name
        int StartingCombatCoins = 22;                  // minimum 0
        int WinRewardCoins = 0;                        // permanent coins for a win
        int DefeatRewardPercentage = 30;               // share of the win reward withheld on a defeat
        std::vector<std::optional<WaveData>> Waves{};  // in order; elements may be missing
    };

    LevelData() = default;
    explicit LevelData(Values values) : _values(std::move(values)) {}

    int GridSize() const { return _values.GridSize; }
    PlacementMode GeneratorMode() const { return _values.GeneratorMode; }
    const GridCell& GeneratorManualXY() const { return _values.GeneratorManualXY; }
    PlacementMode BlocksMode() const { return _values.BlocksMode; }
    const NestedArray<GridCell>& ManualBlockedCells() const { return _values.ManualBlockedCells; }
    int RandomBlocksCount() const { return _values.RandomBlocksCount; }
    const std::string& BuildingPrefab() const { return _values.BuildingPrefab; }
    const std::string& SurvivorsPrefab() const { return _values.SurvivorsPrefab; }
    int StartingCombatCoins() const { return _values.StartingCombatCoins; }
    int WinRewardCoins() const { return _values.WinRewardCoins; }
    int DefeatRewardPercentage() const { return _values.DefeatRewardPercentage; }
    const std::vector<std::optional<WaveData>>& Waves() const { return _values.Waves; }

    // The wave at `index`; nullptr when the index is outside the list or the
    // element is missing.
    const WaveData* WaveAt(int index) const;

    void Describe(Engine::Fields& f);

private:
    Values _values;
};
