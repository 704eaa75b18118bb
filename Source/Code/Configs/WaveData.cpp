#include "Code/Configs/WaveData.h"

#include <algorithm>

#include "Code/Configs/OptionalRecordList.h"
#include "Engine/Core/MathUtil.h"

int WaveData::TotalCount() const {
    int total = 0;
    for (const auto& entry : _values.Entries)
        if (entry) total = Engine::Math::AddSaturated(total, std::max(entry->Count, 0));
    return total;
}

void WaveData::Describe(Engine::Fields& f) {
    // Below 0 counts as 0; an hour of waiting is past what a level can ask of a player.
    f.Playable("StartDelay", _values.StartDelay, -Engine::Unbounded, 3600)
        .Playable("BetweenSpawns", _values.BetweenSpawns, -Engine::Unbounded, 3600);
    OptionalRecordList<WaveEntry>::Field(f, "Entries", _values.Entries);
}
