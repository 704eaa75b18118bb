/*
 * Checks the direction flag helpers against small tables of inputs and expected results. Each
 * direction is one bit and bits combine into a mask. Opposite and StepXY act on a single direction
 * and treat None or a combination as nothing to do, while Has and CountBits accept whole masks.
 */
#include <gtest/gtest.h>

#include <string>

#include "Code/Statics/Direction4Util.h"

namespace {

using D = Direction4;

// Shows the mask as its integer, so combinations, which have no name of their own, can be told
// apart in a failure.
std::string Name(D d) { return std::to_string(static_cast<int>(d)); }

// The value 16 lies outside the four direction bits and must give None as well.
TEST(Direction4Util, OppositeSwapsSingleDirectionsOnly) {
    const struct {
        D In, Out;
    } cases[] = {
        {D::Up, D::Down},           {D::Down, D::Up},
        {D::Right, D::Left},        {D::Left, D::Right},
        {D::None, D::None},         {D::Up | D::Right, D::None},
        {D::Up | D::Down, D::None}, {static_cast<D>(16), D::None},
    };
    for (const auto& c : cases) EXPECT_EQ(Direction4Util::Opposite(c.In), c.Out) << Name(c.In);
}

TEST(Direction4Util, HasTestsForASharedBit) {
    const struct {
        D Mask, Dir;
        bool Expected;
    } cases[] = {
        {D::Up | D::Left, D::Left, true},
        {D::Up | D::Left, D::Right, false},
        {D::None, D::Up, false},
        {D::Up, D::None, false},
        {D::Right | D::Down, D::Down | D::Left, true},  // one common bit is enough
        {~D::Up, D::Up, false},
        {~D::Up, D::Down, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Direction4Util::Has(c.Mask, c.Dir), c.Expected) << Name(c.Mask) << " & " << Name(c.Dir);
}

// X grows to the right and Y grows upwards: from (3, 3), Up leads to (3, 4) and Left to (2, 3). A
// combined mask leaves the cell where it was.
TEST(Direction4Util, StepXYMovesOneCellForSingleDirections) {
    const struct {
        D Dir;
        int X, Y;
    } cases[] = {
        {D::Up, 3, 4}, {D::Right, 4, 3}, {D::Down, 3, 2}, {D::Left, 2, 3}, {D::None, 3, 3}, {D::Up | D::Right, 3, 3},
    };
    for (const auto& c : cases) {
        int x = 3, y = 3;
        Direction4Util::StepXY(c.Dir, x, y);
        EXPECT_EQ(x, c.X) << Name(c.Dir);
        EXPECT_EQ(y, c.Y) << Name(c.Dir);
    }
    int x = 0, y = 0;
    Direction4Util::StepXY(D::Left, x, y);
    Direction4Util::StepXY(D::Down, x, y);
    EXPECT_EQ(x, -1) << "bounds are the caller's business";
    EXPECT_EQ(y, -1);
}

TEST(Direction4Util, OrderedIsUpRightDownLeftAndEachStepUndoesItsOpposite) {
    ASSERT_EQ(Direction4Util::Ordered.size(), 4u);
    EXPECT_EQ(Direction4Util::Ordered[0], D::Up);
    EXPECT_EQ(Direction4Util::Ordered[1], D::Right);
    EXPECT_EQ(Direction4Util::Ordered[2], D::Down);
    EXPECT_EQ(Direction4Util::Ordered[3], D::Left);
    D all = D::None;
    for (D d : Direction4Util::Ordered) {
        // Collecting the bits shows that the four entries together fill 1 + 2 + 4 + 8 = 15 and
        // reach no higher bit.
        all |= d;
        int x = 5, y = 5;
        Direction4Util::StepXY(d, x, y);
        Direction4Util::StepXY(Direction4Util::Opposite(d), x, y);
        EXPECT_EQ(x, 5) << Name(d);
        EXPECT_EQ(y, 5) << Name(d);
    }
    EXPECT_EQ(static_cast<int>(all), 15) << "the four bits of a board mask";
}

// The complement of None counts 32, so the count covers the full width of the value, not just the
// four directions. Mask a complement first if a result from 0 to 4 is needed.
TEST(Direction4Util, CountBitsCountsEverySetBit) {
    const struct {
        D Mask;
        int Bits;
    } cases[] = {
        {D::None, 0}, {D::Left, 1}, {D::Up | D::Down, 2}, {D::Up | D::Right | D::Down | D::Left, 4}, {~D::None, 32},
    };
    for (const auto& c : cases) EXPECT_EQ(Direction4Util::CountBits(c.Mask), c.Bits) << Name(c.Mask);
}

}  // namespace
