/*
 * Checks image pixel access, halving and PNG output. Image rows are stored bottom first while PNG
 * files start at the top, so several tests compare the two orders. The file test renders a scene,
 * writes it, reads it back with stb_image and compares bytes.
 */
#include <gtest/gtest.h>
#include <stb_image.h>

#include "Engine/TestKit/TempFolder.h"
#include "RenderTestKit.h"

using namespace Engine;
using namespace Engine::RenderTest;

namespace {

TEST(Image, AtReadsFromTheBottomLeftAndIsClearOutside) {
    Image image;
    image.Width = 2;
    image.Height = 2;
    // Bottom row first: bottom-left red, bottom-right green, top-left blue, top-right white.
    image.Rgba = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 128};
    EXPECT_EQ(image.At(0, 0), (Color{1, 0, 0, 1}));
    EXPECT_EQ(image.At(1, 0), (Color{0, 1, 0, 1}));
    EXPECT_EQ(image.At(0, 1), (Color{0, 0, 1, 1}));
    // Fractional coordinates drop to the pixel that contains them: (1.9, 1.2) reads pixel (1, 1),
    // with alpha 128 / 255.
    EXPECT_TRUE(ColorNear(image.At(Vec2(1.9f, 1.2f)), {1, 1, 1, 128.0f / 255}, 1e-6f));
    // One step beyond each of the four edges reads as clear.
    for (auto [x, y] : {std::pair{-1, 0}, {0, -1}, {2, 0}, {0, 2}}) EXPECT_EQ(image.At(x, y), Color::Clear());
    EXPECT_EQ(image.TopDownRows(),
              (std::vector<std::uint8_t>{0, 0, 255, 255, 255, 255, 255, 128, 255, 0, 0, 255, 0, 255, 0, 255}));
}

TEST(Image, HalvingAveragesEachBlockAndTakesAnOddEdgeTwice) {
    // 3 x 2, one channel shown per pixel (the others zero): the odd column stands in for its missing neighbour.
    auto px = [](std::uint8_t r) { return std::vector<std::uint8_t>{r, 0, 0, 255}; };
    std::vector<std::uint8_t> rows;
    for (std::uint8_t r : {std::uint8_t{10}, std::uint8_t{20}, std::uint8_t{200}, std::uint8_t{30}, std::uint8_t{41}, std::uint8_t{100}})
        for (std::uint8_t b : px(r)) rows.push_back(b);
    // A width of 3 halves to 1, so the one output pixel averages the first two columns; 200 and
    // 100 do not enter it. The added 2 rounds to nearest.
    EXPECT_EQ(HalveRgba(rows.data(), 3, 2), (std::vector<std::uint8_t>{25, 0, 0, 255}));  // (10+20+30+41+2)/4
    // A single column halves only its height, down to 1 x 1.
    std::vector<std::uint8_t> column = {0, 0, 0, 0, 255, 255, 255, 255};
    // The lone column is counted twice: (0 + 0 + 255 + 255 + 2) / 4 is 128, where plain truncation
    // would give 127.
    EXPECT_EQ(HalveRgba(column.data(), 1, 2), (std::vector<std::uint8_t>{128, 128, 128, 128}));
    EXPECT_EQ(HalveRgba(column.data(), 1, 1), (std::vector<std::uint8_t>{0, 0, 0, 0}));
}

using PngTest = RenderFixture;

TEST_F(PngTest, ScreenshotFileHasTheTopRowFirst) {
    AddMesh("Cube", PrimitiveMesh::Cube, {1.0f, 0.8f, 0.0f}, Red);
    Image shot = Render();
    TempFolder folder("roof-png");
    auto path = folder.Path() / "shot.png";
    ASSERT_TRUE(WritePng(shot, path));

    int w = 0, h = 0, channels = 0;
    // The final 4 asks for RGBA whatever the file holds, so the size computed below fits the data.
    stbi_uc* pixels = stbi_load(path.string().c_str(), &w, &h, &channels, 4);
    ASSERT_NE(pixels, nullptr) << stbi_failure_reason();
    ASSERT_EQ(w, shot.Width);
    ASSERT_EQ(h, shot.Height);
    std::vector<std::uint8_t> file(pixels, pixels + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    stbi_image_free(pixels);
    EXPECT_EQ(file, shot.TopDownRows());
    // The cube is in the upper half of the screen, so in the file's first half of rows.
    Vec2 p = ScreenOf({1.0f, 0.8f, 0.0f});
    // Screen positions count up from the bottom and file rows down from the top: with a height of
    // 100, y 70 is row 29.
    int row = h - 1 - static_cast<int>(p.y), column = static_cast<int>(p.x);
    ASSERT_LT(row, h / 2);
    const std::uint8_t* px = &file[(static_cast<std::size_t>(row) * static_cast<std::size_t>(w) + static_cast<std::size_t>(column)) * 4];
    Color c = shot.At(p);
    EXPECT_EQ(px[0], static_cast<int>(std::lround(c.r * 255)));
    // The sample must be clearly red, so a background pixel cannot pass.
    EXPECT_GT(px[0], 100);
    EXPECT_LT(px[2], 60);
}

TEST(Png, RefusesEmptyImagesAndUnwritablePaths) {
    Image empty;
    TempFolder folder("roof-png");
    EXPECT_FALSE(WritePng(empty, folder.Path() / "empty.png"));
    Image one;
    one.Width = one.Height = 1;
    one.Rgba = {1, 2, 3, 4};
    EXPECT_FALSE(WritePng(one, folder.Path() / "missing-folder" / "one.png"));
    Image shortData = one;
    // Two pixels need 8 bytes but only 4 are present, so the write must be refused.
    shortData.Width = 2;
    EXPECT_FALSE(WritePng(shortData, folder.Path() / "short.png"));
    // The same pixel writes well with a matching size and an existing folder.
    EXPECT_TRUE(WritePng(one, folder.Path() / "one.png"));
}

}  // namespace
