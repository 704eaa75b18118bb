/*
 * Fits saved or passed indices to the configured lists and hands out pointers into this config's
 * own records, which stay valid only while those lists are unchanged.
 */
#include "Code/Configs/LevelsConfig.h"

#include <algorithm>

#include "Code/Configs/OptionalRecordList.h"
#include "Code/Data/SavedData.h"

const LocationData* LevelsConfig::LocationAt(int index) const {
    return OptionalRecordList<LocationData>::At(_values.Locations, index);
}

LevelsConfig::Choice LevelsConfig::Clamped(int location, int level) const {
    Choice choice;
    // Must precede the clamp: an empty list would make the upper bound -1, below the lower bound
    // 0, which std::clamp leaves undefined.
    if (_values.Locations.empty()) return choice;
    choice.LocationIndex = std::clamp(location, 0, static_cast<int>(_values.Locations.size()) - 1);
    choice.Location = LocationAt(choice.LocationIndex);
    if (!choice.Location || choice.Location->Levels().empty()) return choice;
    // With three levels, a saved 7 becomes 2 and a saved -4 becomes 0; a missing element there is
    // not swapped for a neighbour.
    choice.LevelIndex = std::clamp(level, 0, choice.LevelCount() - 1);
    choice.Level = choice.Location->LevelAt(choice.LevelIndex);
    return choice;
}

LevelsConfig::Choice LevelsConfig::SavedChoice(const SavedData* saved) const {
    return saved ? Clamped(saved->Location, saved->Level) : Clamped(0, 0);
}

void LevelsConfig::Describe(Engine::Fields& f) {
    OptionalRecordList<LocationData>::Field(f, "Locations", _values.Locations);
}
