#pragma once
#include <array>

#include "Code/Enums/Direction4.h"

// Operations on single directions and direction masks of the board.
class Direction4Util {
public:
    // The four directions in the order neighbours are walked: Up, Right, Down, Left.
    static constexpr std::array<Direction4, 4> Ordered{Direction4::Up, Direction4::Right, Direction4::Down,
                                                       Direction4::Left};

    // Up <-> Down, Right <-> Left; None and masks of several bits give None.
    static Direction4 Opposite(Direction4 d);
    // True when the mask and d share at least one bit.
    static bool Has(Direction4 mask, Direction4 d);
    // Set bits of the mask, all 32 of them counted.
    static int CountBits(Direction4 mask);
    // Moves the cell one step in direction d; anything but a single direction
    // leaves it where it is. The board's bounds are not checked.
    static void StepXY(Direction4 d, int& x, int& y);
};
