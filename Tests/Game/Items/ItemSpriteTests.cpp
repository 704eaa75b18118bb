/*
 * Boots a test host with the game's registrations and checks the shipped sprites by their pixels.
 * Names gathered from the item and upgrade configurations join a fixed list of screen sprites in
 * one set, so a shared name is tested once. That loop checks size and transparency, with icons
 * held to a square shape as well. Afterwards the error log must be empty, and the two cost badges
 * are compared by colour.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "Code/Composition/GameSetup.h"
#include "Code/Configs/PlaceableItemsConfig.h"
#include "Code/Configs/TurretUpgradesConfig.h"
#include "Engine/Content/AssetDatabase.h"
#include "Engine/Render/Sprite.h"
#include "Engine/TestKit/TestHost.h"

namespace {

// Channels run from 0 to 1. A byte of 255 becomes exactly 1.0f and 0 exactly 0.0f, which is why
// alpha can be compared with EXPECT_EQ.
struct Rgba {
    float r, g, b, a;
};

Rgba PixelAt(const Engine::Sprite& sprite, int x, int y) {
    // Pixels are stored row by row, four bytes each: in a sprite 64 wide, pixel (2, 1) starts at
    // byte (1 * 64 + 2) * 4 = 264. Both coordinates must lie inside the sprite.
    const auto* p = &sprite.Pixels()[(static_cast<std::size_t>(y) * static_cast<std::size_t>(sprite.Width()) + static_cast<std::size_t>(x)) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

// Every sprite the configuration names and the build screen's own, loaded as the game loads them.
TEST(ShippedSprites, EverySpriteTheGameNamesLoadsWithSoftEdges) {
    Engine::TestHost test;
    GameSetup::Register(test.Host());
    auto& assets = test.Host().Assets();
    auto items = assets.Get<PlaceableItemsConfig>("PlaceableItemsConfig");
    auto upgrades = assets.Get<TurretUpgradesConfig>("TurretUpgradesConfig");
    ASSERT_TRUE(items);
    ASSERT_TRUE(upgrades);

    std::set<std::string> icons;
    for (const auto& item : items->Items())
        if (item) {
            EXPECT_FALSE(item->Icon2D().empty()) << ToString(item->Type()) << " has no icon";
            icons.insert(item->Icon2D());
        }
    for (const auto& entry : upgrades->Entries())
        if (entry) {
            icons.insert(entry->IconUnlocked);
            icons.insert(entry->IconLocked);
        }
    icons.erase("");
    ASSERT_GE(icons.size(), 7u);
    const std::set<std::string> screens = {"CostBadge_Active", "CostBadge_Inactive", "Card",  "Panel",
                                           "Button_Play",      "Button_Refresh",     "Trash", "Coin"};

    std::set<std::string> all = icons;
    all.insert(screens.begin(), screens.end());
    for (const std::string& name : all) {
        SCOPED_TRACE(name);
        auto sprite = assets.Get<Engine::Sprite>(name);
        ASSERT_TRUE(sprite) << "no Assets/Sprites/" << name << ".png";
        EXPECT_GE(std::min(sprite->Width(), sprite->Height()), 64) << "too coarse for a phone screen";
        if (icons.count(name)) {
            EXPECT_EQ(sprite->Width(), sprite->Height()) << "icons are square";
        }
        // Shapes on a clear ground with anti-aliased edges: clear, partial and opaque pixels all occur.
        int clear = 0, partial = 0, opaque = 0;
        // Starts at the first alpha byte and steps a whole pixel, so each pixel adds to exactly
        // one of the three counters.
        for (std::size_t i = 3; i < sprite->Pixels().size(); i += 4) {
            const int a = sprite->Pixels()[i];
            clear += a == 0;
            opaque += a == 255;
            partial += a > 0 && a < 255;
        }
        EXPECT_GT(clear, 0);
        EXPECT_GT(opaque, 0);
        EXPECT_GT(partial, 0);
        EXPECT_EQ(PixelAt(*sprite.Get(), 0, 0).a, 0.0f) << "rounded or cut-out corners";
    }
    // The streamed text is evaluated only when the check fails, so index 0 is not read from an
    // empty list.
    EXPECT_TRUE(test.Log().Texts(Engine::LogLevel::Error).empty()) << test.Log().Texts(Engine::LogLevel::Error)[0];

    // The badge tells at a glance whether the coins cover the price: warm gold against a cold grey.
    auto active = assets.Get<Engine::Sprite>("CostBadge_Active");
    auto inactive = assets.Get<Engine::Sprite>("CostBadge_Inactive");
    ASSERT_TRUE(active && inactive);
    const Rgba gold = PixelAt(*active.Get(), active->Width() / 2, active->Height() * 2 / 3);
    EXPECT_EQ(gold.a, 1.0f);
    EXPECT_GT(gold.r, 0.8f);
    EXPECT_GT(gold.g, 0.45f);
    EXPECT_LT(gold.b, 0.4f);
    const Rgba grey = PixelAt(*inactive.Get(), inactive->Width() / 2, inactive->Height() * 2 / 3);
    EXPECT_EQ(grey.a, 1.0f);
    // The gap between the strongest and weakest channel measures how coloured the pixel is: 0.50,
    // 0.52, 0.55 gives 0.05 and passes, while the gold bounds above imply a gap of more than 0.4.
    EXPECT_LT(std::max({grey.r, grey.g, grey.b}) - std::min({grey.r, grey.g, grey.b}), 0.1f);
}

}  // namespace
