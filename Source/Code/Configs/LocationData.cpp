/*
 * Declares a location's fields and finds its levels by index; a negative index gives nullptr, as a
 * missing level does.
 */
#include "Code/Configs/LocationData.h"

#include "Code/Configs/OptionalRecordList.h"

const LevelData* LocationData::LevelAt(int index) const {
    return OptionalRecordList<LevelData>::At(_values.Levels, index);
}

void LocationData::Describe(Engine::Fields& f) {
    f("SceneIndex", _values.SceneIndex)("LocationName", _values.LocationName);
    OptionalRecordList<LevelData>::Field(f, "Levels", _values.Levels);
}
