#include <gtest/gtest.h>

#include "Code/Configs/GridConfig.h"
#include "Code/Views/CellView.h"

namespace {

using Engine::Color;

const Color Available{0.1f, 0.2f, 0.3f, 0.4f};
const Color Blocked{0.9f, 0.0f, 0.0f, 1.0f};
const Color Highlight{1.0f, 1.0f, 0.0f, 0.5f};

GridConfig Config() {
    GridConfig::Values v;
    v.CellAvailableColor = Available;
    v.CellBlockedColor = Blocked;
    v.CellHighlightColor = Highlight;
    return GridConfig(v);
}

TEST(CellView, InitializePaintsTheBaseColourAndClearsEarlierFlags) {
    CellView view;
    view.SetOccupied(true);
    view.SetHighlight(true);
    view.Initialize(Config(), false);
    EXPECT_EQ(view.CurrentColor(), Available);
    EXPECT_FALSE(view.IsOccupied());
    EXPECT_FALSE(view.IsBlocked());
    view.SetHighlight(false);
    EXPECT_EQ(view.CurrentColor(), Available) << "the highlight flag was cleared too";

    CellView blocked;
    blocked.Initialize(Config(), true);
    EXPECT_EQ(blocked.CurrentColor(), Blocked);
    EXPECT_TRUE(blocked.IsBlocked());
}

// Highlight shows only on a cell that is neither blocked nor occupied.
TEST(CellView, ColourFollowsTheThreeFlags) {
    const struct {
        bool Highlighted, IsBlocked, Occupied;
        Color Expected;
    } cases[] = {
        {false, false, false, Available}, {true, false, false, Highlight}, {true, true, false, Blocked},
        {true, false, true, Available},   {true, true, true, Blocked},     {false, true, false, Blocked},
        {false, false, true, Available},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "highlighted " << c.Highlighted << ", blocked " << c.IsBlocked
                                        << ", occupied " << c.Occupied);
        CellView view;
        view.Initialize(Config(), false);
        view.SetBlocked(c.IsBlocked);
        view.SetOccupied(c.Occupied);
        view.SetHighlight(c.Highlighted);
        EXPECT_EQ(view.CurrentColor(), c.Expected);
        EXPECT_EQ(view.IsBlocked(), c.IsBlocked);
        EXPECT_EQ(view.IsOccupied(), c.Occupied);
    }
}

TEST(CellView, HighlightReturnsWhenTheOccupationEnds) {
    CellView view;
    view.Initialize(Config(), false);
    view.SetHighlight(true);
    view.SetOccupied(true);
    EXPECT_EQ(view.CurrentColor(), Available);
    view.SetOccupied(false);
    EXPECT_EQ(view.CurrentColor(), Highlight);
}

TEST(CellView, ApplyBaseColorIgnoresTheHighlight) {
    CellView view;
    view.Initialize(Config(), false);
    view.SetHighlight(true);
    view.ApplyBaseColor();
    EXPECT_EQ(view.CurrentColor(), Available);
    view.ApplyColor();
    EXPECT_EQ(view.CurrentColor(), Highlight);
}

}  // namespace
