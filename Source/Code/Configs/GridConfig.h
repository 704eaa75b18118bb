#pragma once
#include <string>
#include <utility>

#include "Engine/Core/Fields.h"
#include "Engine/Core/MathUtil.h"

// The board's look and spacing, shared by every level.
class GridConfig {
public:
    static constexpr double MinCellSize = 0.01, MaxCellSize = 100.0;
    // What a designer authors. Code makes a record the same way, naming only
    // what differs from a new record: GridConfig({.Field = value}).
    struct Values {
        int GridSize = 8;            // unused: every level has its own board size
        float CellSize = 1.0f;       // world units between neighbouring cell centres
        std::string CellPrefab{};    // the cell template's name; one instance per cell
        float BlockedChance = 0.2f;  // 0 to 1; unused
        Engine::Color CellAvailableColor{0.23f, 0.2f, 0.25f, 0.3f};
        Engine::Color CellBlockedColor{1.0f, 0.0f, 0.0f, 1.0f};
        Engine::Color CellHighlightColor{1.0f, 1.0f, 0.2f, 0.8f};  // the cell under a dragged item
    };

    GridConfig() = default;
    explicit GridConfig(Values values) : _values(std::move(values)) {}

    int GridSize() const { return _values.GridSize; }
    float CellSize() const { return _values.CellSize; }
    const std::string& CellPrefab() const { return _values.CellPrefab; }
    float BlockedChance() const { return _values.BlockedChance; }
    const Engine::Color& CellAvailableColor() const { return _values.CellAvailableColor; }
    const Engine::Color& CellBlockedColor() const { return _values.CellBlockedColor; }
    const Engine::Color& CellHighlightColor() const { return _values.CellHighlightColor; }

    void Describe(Engine::Fields& f) {
        // A board of the largest size with the widest cells stays well within the world's reach.
        f("GridSize", _values.GridSize)
            .Within("CellSize", _values.CellSize, MinCellSize, MaxCellSize)("CellPrefab", _values.CellPrefab)(
                "BlockedChance", _values.BlockedChance)("CellAvailableColor", _values.CellAvailableColor)(
                "CellBlockedColor", _values.CellBlockedColor)("CellHighlightColor", _values.CellHighlightColor);
    }

private:
    Values _values;
};
