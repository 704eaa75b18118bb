#pragma once
#include <string>

#include "Engine/Core/Fields.h"

// An integer cell of the board: x runs along world +X, y along world +Z.
// Authored as {"x": 1, "y": 2}, like the engine's vectors.
struct GridCell {
    int X = 0;
    int Y = 0;

    bool operator==(const GridCell&) const = default;
    // "(x, y)", as log lines name a cell.
    std::string ToString() const;

    void Describe(Engine::Fields& f) { f("x", X)("y", Y); }
};
