/*
 * Looks up locations by index and declares their list, in which a null element still occupies its
 * index.
 */
#include "Code/Configs/LevelsConfig.h"

#include "Code/Configs/OptionalRecordList.h"

const LocationData* LevelsConfig::LocationAt(int index) const {
    return OptionalRecordList<LocationData>::At(_values.Locations, index);
}

void LevelsConfig::Describe(Engine::Fields& f) {
    OptionalRecordList<LocationData>::Field(f, "Locations", _values.Locations);
}
