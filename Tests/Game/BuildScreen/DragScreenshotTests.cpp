#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "BuildGame.h"
#include "Code/Configs/GridConfig.h"
#include "Engine/Core/Screen.h"
#include "Engine/Render/Image.h"

namespace {

using Engine::Color;
using Engine::Vec2;
using Engine::Vec3;
using GameTests::BuildGame;

std::string Text(const Color& c) {
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

// The middle of a card drag with a few items on the board: the hand, the lifted
// icon, the preview over the highlighted cell. With ROOF_SCREENSHOT_DIR set the
// frame is also written there as build-drag.png (the README's picture).
TEST(BuildScreenshot, MidDragShowsTheHandTheLiftedIconThePreviewAndTheLitCell) {
    BuildGame game;
    ASSERT_TRUE(game.booted);
    game.StartBuild();
    try {
        game.test.RenderOffscreen(720, 1280);
    } catch (const std::runtime_error& e) {
        GTEST_SKIP() << e.what();
    }

    // Two items on the board first.
    for (auto cell : {Vec2(1, 3), Vec2(3, 1)}) {
        PlaceableItemUI& card = *game.Cards().front();
        game.Drag(BuildGame::CentreOf(*card.Icon()), game.CellOnScreen(int(cell.x), int(cell.y)));
        game.test.Step(2);
    }
    ASSERT_GE(game.Cell(1, 3).OccupantEntity, 0);
    ASSERT_GE(game.Cell(3, 1).OccupantEntity, 0);
    const Engine::Image before = game.test.RenderOffscreen(720, 1280);

    PlaceableItemUI& card = *game.Cards().front();
    const Vec2 start = BuildGame::CentreOf(*card.Icon());
    const Vec2 target = game.CellOnScreen(3, 3);
    game.test.PointerDown(start);
    game.test.Step();
    for (int i = 1; i <= 12; ++i) {
        game.test.PointerMove(start + (target - start) * (static_cast<float>(i) / 12.0f));
        game.test.Step();
    }
    game.test.Step(20);  // the preview settles on the cell
    ASSERT_TRUE(card.IsDragging());
    ASSERT_EQ(card.HighlightedCell(), game.ViewAt(3, 3));
    ASSERT_NE(card.Preview(), nullptr);

    const Engine::Image image = game.test.RenderOffscreen(720, 1280);
    if (const char* dir = std::getenv("ROOF_SCREENSHOT_DIR")) {
        std::filesystem::create_directories(dir);
        EXPECT_TRUE(Engine::WritePng(image, (std::filesystem::path(dir) / "build-drag.png").string()));
    }

    // The lifted icon is drawn at the pointer, over the board.
    const Color atPointer = image.At(target);
    EXPECT_NE(atPointer, before.At(target)) << "icon " << Text(atPointer);
    // Its slot in the hand is empty while it is away.
    EXPECT_NE(image.At(start), before.At(start)) << "slot " << Text(image.At(start));

    // The cell under the preview is lit, and the preview has settled on its centre.
    const Vec3 centre = game.ViewAt(3, 3)->Owner().GetTransform().Position();
    EXPECT_EQ(game.ViewAt(3, 3)->CurrentColor(), game.App().Resolve<GridConfig>()->CellHighlightColor());
    const Vec3 preview = card.Preview()->GetTransform().Position();
    EXPECT_NEAR(preview.x, centre.x, 1e-3f);
    EXPECT_NEAR(preview.z, centre.z, 1e-3f);
}

// The build phase with a full hand on the smallest supported screen beside the
// screen it is laid out for: the same picture at half the size. With
// ROOF_SCREENSHOT_DIR set both are written there (build-360x640.png and
// build-720x1280.png, the README's pictures).
TEST(BuildScreenshot, TheSmallestScreenShowsTheBuildPhaseAtHalfTheSize) {
    BuildGame game;
    ASSERT_TRUE(game.booted);
    game.StartBuild();
    ASSERT_EQ(game.Cards().size(), 4u);
    struct RestoreSize {
        ~RestoreSize() { Engine::Screen::SetSize(720, 1280); }
    } restore;
    // Points on the bodies of the controls, as fractions of their rectangles, clear of their labels.
    struct Spot {
        const Engine::SceneObject* Object;
        Vec2 At;
    };
    std::vector<Spot> spots = {{game.Screen().Owner().FindChild("BottomPanel/PlayButton"), {0.12f, 0.5f}},
                               {game.Screen().Owner().FindChild("BottomPanel/RefreshButton"), {0.12f, 0.3f}},
                               {game.Screen().Owner().FindChild("BottomPanel"), {0.5f, 0.45f}}};
    for (PlaceableItemUI* card : game.Cards()) spots.push_back({card->Owner().FindChild("CostBadge"), {0.2f, 0.5f}});
    struct Size {
        int W, H;
        const char* File;
        Engine::Image Picture;
        std::vector<Vec2> Points;
    } sizes[] = {{720, 1280, "build-720x1280.png", {}, {}}, {360, 640, "build-360x640.png", {}, {}}};
    for (Size& size : sizes) {
        try {
            size.Picture = game.test.RenderOffscreen(size.W, size.H);
        } catch (const std::runtime_error& e) {
            GTEST_SKIP() << e.what();
        }
        for (const Spot& spot : spots) {
            ASSERT_NE(spot.Object, nullptr);
            const Engine::Rect r = static_cast<const Engine::RectTransform&>(spot.Object->GetTransform()).ScreenRect();
            size.Points.push_back(r.Min() + spot.At * r.Size());
        }
        if (const char* dir = std::getenv("ROOF_SCREENSHOT_DIR")) {
            std::filesystem::create_directories(dir);
            EXPECT_TRUE(Engine::WritePng(size.Picture, (std::filesystem::path(dir) / size.File).string()));
        }
    }
    for (std::size_t i = 0; i < spots.size(); ++i) {
        const std::string name = spots[i].Object->Name();
        EXPECT_NEAR(sizes[1].Points[i].x, sizes[0].Points[i].x / 2, 0.01f) << name;
        EXPECT_NEAR(sizes[1].Points[i].y, sizes[0].Points[i].y / 2, 0.01f) << name;
        const Color big = sizes[0].Picture.At(sizes[0].Points[i]), small = sizes[1].Picture.At(sizes[1].Points[i]);
        EXPECT_NEAR(small.r, big.r, 0.1f) << name << " " << Text(small) << " against " << Text(big);
        EXPECT_NEAR(small.g, big.g, 0.1f) << name << " " << Text(small) << " against " << Text(big);
        EXPECT_NEAR(small.b, big.b, 0.1f) << name << " " << Text(small) << " against " << Text(big);
    }
}

}  // namespace
