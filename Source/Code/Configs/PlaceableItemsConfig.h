#pragma once
#include <optional>
#include <utility>
#include <vector>

#include "Code/Configs/PlaceableItemData.h"
#include "Code/Enums/PlaceableObjectType.h"
#include "Engine/Core/Fields.h"

// Every kind of item that can stand on the board, looked up by its type.
class PlaceableItemsConfig {
public:
    // What a designer authors. Code makes a record the same way, naming only
    // what differs from a new record: PlaceableItemsConfig({.Field = value}).
    struct Values {
        std::vector<std::optional<PlaceableItemData>> Items{};  // elements may be missing
    };

    PlaceableItemsConfig() = default;
    explicit PlaceableItemsConfig(Values values) : _values(std::move(values)) {}

    const std::vector<std::optional<PlaceableItemData>>& Items() const { return _values.Items; }

    // The first present item of `type`: true with `data` pointing at it, or
    // false with `data` null.
    bool TryGet(PlaceableObjectType type, const PlaceableItemData*& data) const;
    // The first present item of `type`; throws std::out_of_range
    // ("Placeable item not found: Wire") when there is none.
    const PlaceableItemData& GetRequired(PlaceableObjectType type) const;

    void Describe(Engine::Fields& f);

private:
    Values _values;
};
