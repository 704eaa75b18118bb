#include "Code/Configs/LevelData.h"

#include "Code/Configs/OptionalRecordList.h"

const WaveData* LevelData::WaveAt(int index) const { return OptionalRecordList<WaveData>::At(_values.Waves, index); }

void LevelData::Describe(Engine::Fields& f) {
    // A size below 1 counts as 1; each cell is an object of its own, so the board has a ceiling.
    f.Within("GridSize", _values.GridSize, -Engine::Unbounded, MaxGridSize)("GeneratorMode", _values.GeneratorMode)(
         "GeneratorManualXY", _values.GeneratorManualXY)("BlocksMode", _values.BlocksMode)(
         "ManualBlockedCells", _values.ManualBlockedCells)("RandomBlocksCount", _values.RandomBlocksCount)
        .Required("BuildingPrefab", _values.BuildingPrefab)("SurvivorsPrefab", _values.SurvivorsPrefab)(
            "StartingCombatCoins", _values.StartingCombatCoins)("WinRewardCoins", _values.WinRewardCoins)(
            "DefeatRewardPercentage", _values.DefeatRewardPercentage);
    OptionalRecordList<WaveData>::Field(f, "Waves", _values.Waves);
}
