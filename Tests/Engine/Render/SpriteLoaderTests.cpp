/*
 * Checks that PNG files in a Sprites folder load as sprites through an AssetDatabase, and what is
 * logged when they can't. The fixture gives each test a temporary folder, a log capture and a
 * database with the render loaders registered; a test writes files there, then asks for them by
 * bare name, without folder or extension.
 */
#include <gtest/gtest.h>

#include "Engine/Content/AssetDatabase.h"
#include "Engine/Core/Log.h"
#include "Engine/Render/Image.h"
#include "Engine/Render/RenderRegistration.h"
#include "Engine/Render/Sprite.h"
#include "Engine/TestKit/TempFolder.h"

using namespace Engine;

namespace {

struct SpriteLoaderTest : ::testing::Test {
    // Declared before the database so that the folder outlives it, since members are destroyed in
    // reverse order.
    TempFolder root{"roof-sprites"};
    LogCapture log;
    std::unique_ptr<AssetDatabase> assets;
    void SetUp() override {
        std::filesystem::create_directories(root.Path() / "Sprites");
        assets = std::make_unique<AssetDatabase>(root.Path());
        RegisterRenderAssetLoaders(*assets);
    }
};

TEST_F(SpriteLoaderTest, DecodesSpritesPngTopRowFirst) {
    Image picture;
    picture.Width = 2;
    picture.Height = 3;
    for (int y = 0; y < 3; ++y)  // bottom row first, each row a shade of its own
        for (int x = 0; x < 2; ++x)
            picture.Rgba.insert(picture.Rgba.end(),
                                {static_cast<std::uint8_t>(y * 100), static_cast<std::uint8_t>(x * 200), 7,
                                 static_cast<std::uint8_t>(255 - y)});
    ASSERT_TRUE(WritePng(picture, root.Path() / "Sprites" / "Tile.png"));

    AssetRef<Sprite> sprite = assets->Get<Sprite>("Tile");
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->Name(), "Tile");
    EXPECT_EQ(sprite->Width(), 2);
    EXPECT_EQ(sprite->Height(), 3);
    // The red bytes are 0, 100, 200 from the bottom row up, so the sprite's rows must start with
    // 200 and end with 0.
    EXPECT_EQ(sprite->Pixels(), picture.TopDownRows());
    EXPECT_EQ(assets->Get<Sprite>("Tile").Get(), sprite.Get()) << "loaded once, then shared";
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(SpriteLoaderTest, MissingOrBrokenFilesGiveNoSprite) {
    EXPECT_FALSE(assets->Get<Sprite>("Missing"));
    EXPECT_TRUE(log.Contains("no Sprite asset named 'Missing'")) << ::testing::PrintToString(log.Texts());

    root.Write("Sprites/Broken.png", "not a png at all");
    // Drops what the first lookup logged, so the count below covers the broken file alone.
    log.Clear();
    EXPECT_FALSE(assets->Get<Sprite>("Broken"));
    auto errors = log.Texts(LogLevel::Error);
    ASSERT_EQ(errors.size(), 2u) << ::testing::PrintToString(errors);
    EXPECT_EQ(errors[0], "Assets/Sprites/Broken.png: not a readable PNG (unknown image type)");
    EXPECT_EQ(errors[1], "no Sprite asset named 'Broken'");
}

}  // namespace
