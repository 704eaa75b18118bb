/*
 * Finds items by type with a linear scan that skips missing elements; GetRequired builds on TryGet
 * and turns a miss into an exception.
 */
#include "Code/Configs/PlaceableItemsConfig.h"

#include <stdexcept>

#include "Code/Configs/OptionalRecordList.h"

bool PlaceableItemsConfig::TryGet(PlaceableObjectType type, const PlaceableItemData*& data) const {
    for (const auto& item : _values.Items)
        if (item && item->Type() == type) {
            // Points into the config's own list, so it is valid only while that list lives
            // unchanged.
            data = &*item;
            return true;
        }
    data = nullptr;
    return false;
}

const PlaceableItemData& PlaceableItemsConfig::GetRequired(PlaceableObjectType type) const {
    const PlaceableItemData* data = nullptr;
    if (!TryGet(type, data)) throw std::out_of_range("Placeable item not found: " + ToString(type));
    return *data;
}

void PlaceableItemsConfig::Describe(Engine::Fields& f) {
    OptionalRecordList<PlaceableItemData>::Field(f, "Items", _values.Items);
}
