/*
 * Declares an item's common fields, then its four optional parameter blocks.
 */
#include "Code/Configs/PlaceableItemData.h"

#include "Code/Configs/OptionalRecord.h"

void PlaceableItemData::Describe(Engine::Fields& f) {
    f("Type", _values.Type)("DisplayName", _values.DisplayName)("Icon2D", _values.Icon2D)("Prefab3D", _values.Prefab3D)(
        "Weight", _values.Weight)("PlaceableByPlayer", _values.PlaceableByPlayer)("CombatCost", _values.CombatCost)(
        "SellRefundPercent", _values.SellRefundPercent);
    // Nothing here ties a block to Type: a Wire item can lack its Wire block, so test the optional
    // before reading it.
    OptionalRecord<TurretParams>::Field(f, "Turret", _values.Turret);
    OptionalRecord<SolarParams>::Field(f, "Solar", _values.Solar);
    OptionalRecord<WireParams>::Field(f, "Wire", _values.Wire);
    OptionalRecord<MultiplierParams>::Field(f, "Multiplier", _values.Multiplier);
}
