/*
 * Stateless helpers over Direction4. Opposite and StepXY compare against exact single values, so a
 * mask of several bits falls to their default branch, while Has and CountBits work on the bits
 * themselves.
 */
#include "Code/Statics/Direction4Util.h"

#include <bit>
#include <cstdint>

Direction4 Direction4Util::Opposite(Direction4 d) {
    switch (d) {
        case Direction4::Up:
            return Direction4::Down;
        case Direction4::Down:
            return Direction4::Up;
        case Direction4::Right:
            return Direction4::Left;
        case Direction4::Left:
            return Direction4::Right;
        default:
            return Direction4::None;
    }
}

bool Direction4Util::Has(Direction4 mask, Direction4 d) { return (mask & d) != Direction4::None; }

int Direction4Util::CountBits(Direction4 mask) {
    // std::popcount accepts only unsigned types, hence the last cast; a mask of -1 counts as 32.
    return std::popcount(static_cast<std::uint32_t>(static_cast<std::int32_t>(mask)));
}

void Direction4Util::StepXY(Direction4 d, int& x, int& y) {
    switch (d) {
        case Direction4::Up:
            ++y;
            break;
        case Direction4::Right:
            ++x;
            break;
        case Direction4::Down:
            --y;
            break;
        case Direction4::Left:
            --x;
            break;
        default:
            break;
    }
}
