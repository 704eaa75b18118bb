/*
 * Sums a wave's zombies and describes its fields, passing the optional entries through
 * OptionalRecordList.
 */
#include "Code/Configs/WaveData.h"

#include <algorithm>

#include "Code/Configs/OptionalRecordList.h"

int WaveData::TotalCount() const {
    int total = 0;
    // Counts of 3, missing, -2 and 4 total 7.
    for (const auto& entry : _values.Entries)
        if (entry) total += std::max(entry->Count, 0);
    return total;
}

void WaveData::Describe(Engine::Fields& f) {
    f("StartDelay", _values.StartDelay)("BetweenSpawns", _values.BetweenSpawns);
    OptionalRecordList<WaveEntry>::Field(f, "Entries", _values.Entries);
}
