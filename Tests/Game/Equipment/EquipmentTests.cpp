/*
 * Runs the real game with the equipment screen on its canvas and checks the turret cards, the
 * upgrade popup and the purchase. Make has to come first: it replaces the upgrade records and the
 * profile, then creates the screen from its template, so that the screen is built from the test's
 * data. Tests then click through the event system or call the popup directly, and compare labels,
 * buttons, the profile in memory and the stored one. A purchase rebuilds the cards, so they have
 * to be fetched again with Cards afterwards.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "Code/Configs/TurretUpgradesConfig.h"
#include "Code/Data/GameEvents.h"
#include "Code/Data/SavedData.h"
#include "Code/Views/Equipment/EquipmentChapterUI.h"
#include "Code/Views/Equipment/EquipmentWindow.h"
#include "Code/Views/Equipment/UpgradeCardUI.h"
#include "Code/Views/Equipment/UpgradePopupUI.h"
#include "Code/Views/UI/GameUI.h"
#include "Code/Views/UI/HeaderUI.h"
#include "Engine/Content/TemplateLibrary.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Render/Image.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Text.h"
#include "Engine/UI/UiImage.h"
#include "Tests/Game/Level/GameLevel.h"

namespace {

using Engine::SceneObject;
using Type = PlaceableObjectType;

TurretUpgradeData Entry(Type type, int unlockAt, std::vector<TurretLevelData> levels = {{0, 1.0f}},
                        std::string iconUnlocked = "", std::string iconLocked = "") {
    // The default level list has one free level with damage 1. An entry with no levels gets no
    // card, so tests that want one have to leave the default or pass levels of their own.
    TurretUpgradeData d;
    d.TurretType = type;
    d.UnlockAtLocationIndex = unlockAt;
    d.Levels = std::move(levels);
    d.IconUnlocked = std::move(iconUnlocked);
    d.IconLocked = std::move(iconLocked);
    return d;
}

// The real game in its first location with the equipment screen made from its
// template on the scene's canvas, over upgrade records and a profile of the test's own.
class EquipmentGame : public GameTests::GameLevel {
public:
    EquipmentGame() : GameLevel(0, 0) {}

    // Replaces the shared records before the screen is made, as a designer's data would.
    void Make(std::vector<std::optional<TurretUpgradeData>> entries, int location = 0, int coins = 0,
              std::vector<TurretUpgradeState> states = {}) {
        *App().Resolve<TurretUpgradesConfig>() = TurretUpgradesConfig({.Entries = std::move(entries)});
        // A reference to the game's own profile object, so the assignments below are what the
        // screen and the popup read.
        SavedData& saved = Saved();
        saved.Location = location;
        saved.Coins = coins;
        saved.TurretUpgrades = std::move(states);
        std::string error;
        const SceneObject* tmpl = test.Host().Templates().Find("EquipmentWindow", error);
        ASSERT_NE(tmpl, nullptr) << error;
        Engine::InstantiateOptions options;
        // The copy is placed under the game's canvas.
        options.Parent = &Ui().Owner().GetTransform();
        SceneObject* copy = Scene().InstantiateInjected(*tmpl, options);
        // A failed ASSERT leaves Make but not the calling test, and window then stays null.
        ASSERT_NE(copy, nullptr);
        window = copy->GetComponent<EquipmentWindow>();
        ASSERT_NE(window, nullptr);
        // One frame passes before the errors are checked, so those raised in the first frame are
        // caught as well.
        test.Step();
        EXPECT_EQ(Errors(), std::vector<std::string>{}) << "the screen's content loads cleanly";
    }

    SavedData& Saved() { return *App().Resolve<SavedData>(); }
    GameUI& Ui() { return *test.GetRuntime().FindObjectOfType<GameUI>(true); }
    // Needs a successful Make, as window is null before it.
    UpgradePopupUI& Popup() { return *window->Popup(); }
    SceneObject& PopupObject() { return Popup().Owner(); }
    // The path starts at the popup's object and must lead to a child with a Text component, since
    // neither lookup is checked for null.
    std::string PopupText(const char* path) {
        return PopupObject().FindChild(path)->GetComponent<Engine::Text>()->GetText();
    }
    // Tells whether the button can be pressed, which is separate from whether Buy would go
    // through; tests also call Buy directly to get past the button.
    bool BuyActive() {
        return PopupObject().FindChild("Window/BuyButton")->GetComponent<Engine::Button>()->IsInteractable();
    }
    std::string Coins() { return window->Owner().FindChild("Coins/CoinsText")->GetComponent<Engine::Text>()->GetText(); }

    // Collects the cards in the order of the chapter's children and passes over children that are
    // not cards. The pointers are good until the next rebuild, which replaces the cards. A chapter
    // number out of range throws from at().
    std::vector<UpgradeCardUI*> Cards(int chapter) {
        std::vector<UpgradeCardUI*> out;
        Engine::Transform* content = window->Chapters().at(static_cast<std::size_t>(chapter))->Content();
        for (int i = 0; i < content->ChildCount(); ++i)
            if (auto* card = content->GetChild(i)->Owner().GetComponent<UpgradeCardUI>()) out.push_back(card);
        return out;
    }
    static std::string Child(UpgradeCardUI& card, const char* path) {
        return card.Owner().FindChild(path)->GetComponent<Engine::Text>()->GetText();
    }
    static bool Shown(UpgradeCardUI& card, const char* path) { return card.Owner().FindChild(path)->ActiveSelf(); }

    // A press and release on the centre of a rectangle, through the event system.
    void Click(const Engine::Component& target) {
        // The target must be a UI element, because the cast to RectTransform is not checked.
        const auto& rect = static_cast<const Engine::RectTransform&>(target.Owner().GetTransform());
        const Engine::Vec2 at = rect.CanvasRect().Center();
        test.Step();  // layout of freshly made cards
        test.PointerDown(at);
        test.PointerUp(at);
        // Runs a frame after the release, so that callers can read the result of the click
        // straight away.
        test.Step();
    }
    void ClickPopup(const char* path) { Click(*PopupObject().FindChild(path)->GetComponent<Engine::Button>()); }

    // Set by Make and not owned here; the copy belongs to the scene.
    EquipmentWindow* window = nullptr;
};

// EquipmentGame itself is no test fixture, so the screenshot test can also create it as a plain
// object.
class Equipment : public ::testing::Test, public EquipmentGame {};

// With location 1 reached, entries that unlock at 1 or below are open. An index of -2 goes into
// the first chapter and 5 into the last of the three, but clamping affects just the placement: the
// lock is judged by, and the text names, the real index, so 5 reads "Chapter 6".
TEST_F(Equipment, ChaptersFollowTheUnlockLocationClampedToTheLastOneAndLockedCardsNameTheirChapter) {
    // Stops here if the game did not start, because Make relies on its services.
    ASSERT_TRUE(booted);
    Make({Entry(Type::Turret1, 0), Entry(Type::Turret2, 1), Entry(Type::Turret3, 1), Entry(Type::Turret2, 5),
          Entry(Type::Turret3, -2), std::nullopt, Entry(Type::Turret1, 0, {})},
         /*location=*/1);

    auto first = Cards(0);
    auto second = Cards(1);
    auto third = Cards(2);
    ASSERT_EQ(first.size(), 2u) << "the entry at 0 and the negative one; no card for an entry without levels";
    ASSERT_EQ(second.size(), 2u);
    ASSERT_EQ(third.size(), 1u) << "index 5 is clamped into the last chapter";

    // One row per card with everything it must show. LockText is compared for open cards as well.
    struct Expect {
        UpgradeCardUI* Card;
        Type T;
        bool Unlocked;
        const char* Title;
        const char* LockText;
    };
    const Expect table[] = {
        {first[0], Type::Turret1, true, "Blaster", ""},    {first[1], Type::Turret3, true, "Rail Cannon", ""},
        {second[0], Type::Turret2, true, "Scatter Gun", ""}, {second[1], Type::Turret3, true, "Rail Cannon", ""},
        {third[0], Type::Turret2, false, "Scatter Gun", "Chapter 6"},
    };
    for (const Expect& e : table) {
        SCOPED_TRACE(e.Title);
        EXPECT_EQ(e.Card->Type(), e.T);
        EXPECT_EQ(e.Card->Unlocked(), e.Unlocked);
        EXPECT_EQ(Child(*e.Card, "Title"), e.Title) << "names come from the screen's mapping";
        EXPECT_EQ(Child(*e.Card, "LockOverlay/LockText"), e.LockText);
        EXPECT_EQ(Shown(*e.Card, "LockOverlay"), !e.Unlocked);
        EXPECT_EQ(Shown(*e.Card, "UnlockOverlay"), e.Unlocked);
        EXPECT_EQ(Shown(*e.Card, "Icon"), e.Unlocked);
        // The overlays, the icon and the card's button all follow the same unlocked state, so a
        // locked card cannot be pressed.
        EXPECT_EQ(e.Card->Owner().GetComponent<Engine::Button>()->IsInteractable(), e.Unlocked);
    }
    EXPECT_TRUE(Shown(*third[0], "LockedIcon")) << "the mapping's icon stands in for the locked one";

    // The locked card is clicked first, while the popup is still closed; after the other click an
    // open popup would prove nothing.
    Click(*third[0]);
    EXPECT_FALSE(PopupObject().ActiveSelf()) << "a locked card does nothing";
    Click(*second[0]);
    ASSERT_TRUE(PopupObject().ActiveSelf());
    EXPECT_EQ(PopupText("Window/Title"), "Scatter Gun");
}

// The screen's mapping has no row for SolarPanel, so neither a name nor an icon can come from
// there, and the entry brings no icon either. Unlock index 2 is shown as "Chapter 3", counted from
// 1.
TEST_F(Equipment, ALockedCardWithoutAnyIconShowsNoneAndAnUnmappedTurretIsTitledByItsTypeName) {
    ASSERT_TRUE(booted);
    Make({Entry(Type::SolarPanel, 2)}, /*location=*/0);
    auto cards = Cards(2);
    ASSERT_EQ(cards.size(), 1u);
    EXPECT_EQ(Child(*cards[0], "Title"), "SolarPanel");
    EXPECT_FALSE(Shown(*cards[0], "Icon"));
    EXPECT_FALSE(Shown(*cards[0], "LockedIcon"));
    EXPECT_EQ(Child(*cards[0], "LockOverlay/LockText"), "Chapter 3");
    EXPECT_TRUE(Cards(0).empty() && Cards(1).empty()) << "chapters without entries are emptied";
}

TEST_F(Equipment, BuyingPaysRaisesTheLevelRebuildsTheScreenAndSavesLast) {
    ASSERT_TRUE(booted);
    const std::vector<TurretLevelData> levels = {{0, 1.0f}, {40, 1.5f}, {100, 3.0f}};
    Make({Entry(Type::Turret1, 0, levels, "Icon_Turret1")}, 0, 50,
         {TurretUpgradeState{Type::Turret1, true, -1}});
    // Both listeners note what is in storage at the moment they are called. Comparing that with
    // the text from before the purchase shows whether saving had already happened.
    std::vector<int> announced;
    std::vector<std::string> storedAtAnnouncement;
    App().Resolve<GameEvents>()->CoinsChanged.Add([&](int coins) {
        announced.push_back(coins);
        storedAtAnnouncement.push_back(test.Host().Preferences().GetString("SavedData"));
    });
    std::vector<std::string> storedAtPurchase;
    Popup().OnPurchased.Add(
        [&] { storedAtPurchase.push_back(test.Host().Preferences().GetString("SavedData")); });
    // Has to be read before the purchase, as it is the reference for both listeners.
    const std::string before = test.Host().Preferences().GetString("SavedData");
    EXPECT_EQ(Coins(), "50");

    Click(*Cards(0).at(0));
    ASSERT_TRUE(PopupObject().ActiveSelf());
    EXPECT_EQ(PopupText("Window/Damage/Current"), "1");
    // The gain is the difference to the next level, 1.5 - 1 = 0.5, not the next level's damage.
    EXPECT_EQ(PopupText("Window/Damage/Next"), "+0.5");
    EXPECT_EQ(PopupText("Window/BuyButton/Price/PriceText"), "40");
    EXPECT_TRUE(BuyActive());
    EXPECT_TRUE(PopupObject().FindChild("Window/Icon")->GetComponent<Engine::UiImage>()->GetSprite());

    ClickPopup("Window/BuyButton");
    // 50 coins less the price of 40.
    EXPECT_EQ(Saved().Coins, 10);
    EXPECT_EQ(announced, std::vector<int>{10});
    EXPECT_EQ(storedAtAnnouncement.at(0), before) << "the profile is saved after the announcements";
    ASSERT_EQ(storedAtPurchase.size(), 1u);
    EXPECT_EQ(storedAtPurchase.at(0), before) << "and after the purchase event";
    // Compares the whole stored text, so a new field in the profile or another field order also
    // has to be entered here.
    EXPECT_EQ(test.Host().Preferences().GetString("SavedData"),
              "{\"Location\":0,\"Level\":0,\"Coins\":10,\"IsSounds\":true,\"IsMusic\":true,\"IsVibration\":true,"
              "\"TurretUpgrades\":[{\"Type\":0,\"Unlocked\":true,\"Level\":1}]}");
    EXPECT_TRUE(PopupObject().ActiveSelf()) << "the popup stays open, refreshed";
    EXPECT_EQ(PopupText("Window/Damage/Current"), "1.5");
    // The popup has moved on to the next step: 3 - 1.5 = 1.5 more damage for 100 coins, which the
    // remaining 10 cannot pay.
    EXPECT_EQ(PopupText("Window/Damage/Next"), "+1.5");
    EXPECT_EQ(PopupText("Window/BuyButton/Price/PriceText"), "100");
    EXPECT_FALSE(BuyActive());
    EXPECT_EQ(Coins(), "10") << "the screen rebuilt its coin label";
    // The header belongs to the game's UI, not to this screen, and must show the new balance too.
    EXPECT_EQ(Ui().HeaderUI->Owner().FindChild("Coins/CoinsText")->GetComponent<Engine::Text>()->GetText(), "10");

    // The button is inactive by now, so this click must change nothing.
    ClickPopup("Window/BuyButton");
    EXPECT_EQ(Saved().Coins, 10) << "too few coins: nothing is bought";
    ClickPopup("Window/CloseButton");
    EXPECT_FALSE(PopupObject().ActiveSelf());
}

// Coins exactly equal to the price buy; the rebuild after the purchase replaces
// the cards at once, leaving one card per entry in each chapter.
TEST_F(Equipment, ThePriceExactlyBuysAndTheRebuildLeavesOneCardPerEntry) {
    ASSERT_TRUE(booted);
    const std::vector<TurretLevelData> levels = {{0, 1.0f}, {40, 1.5f}, {100, 3.0f}};
    // No saved states are passed, so the purchase has to create the record for the first turret.
    Make({Entry(Type::Turret1, 0, levels), Entry(Type::Turret2, 0, levels), Entry(Type::Turret3, 1, levels)}, 1, 40);
    ASSERT_EQ(Cards(0).size(), 2u);
    ASSERT_EQ(Cards(1).size(), 1u);

    Click(*Cards(0).at(0));
    ASSERT_TRUE(PopupObject().ActiveSelf());
    EXPECT_EQ(PopupText("Window/BuyButton/Price/PriceText"), "40");
    EXPECT_TRUE(BuyActive()) << "40 coins buy a level of 40";
    // Called directly because Click would run a frame. The counts below must already be right in
    // the same frame; old cards waiting for removal would show up as 4 instead of 2.
    Popup().Buy();
    EXPECT_EQ(Saved().Coins, 0);
    ASSERT_EQ(Saved().TurretUpgrades.size(), 1u);
    EXPECT_EQ(Saved().TurretUpgrades[0].Level, 1);
    EXPECT_EQ(Cards(0).size(), 2u) << "in the frame of the purchase";
    EXPECT_EQ(Cards(1).size(), 1u);
    EXPECT_EQ(Coins(), "0");
    // A further frame must not add or remove cards either.
    test.Step();
    EXPECT_EQ(Cards(0).size(), 2u);
    EXPECT_EQ(Cards(1).size(), 1u);
    EXPECT_FALSE(BuyActive()) << "nothing left for the next level";
}

// Opens the popup on one set of records with differing saved states, then buys in the edge cases.
// The second turret has an empty level list, and the third has a step with a negative cost.
TEST_F(Equipment, PopupStatesForMaximumMissingEntriesNegativeCostsAndSavedStates) {
    ASSERT_TRUE(booted);
    const std::vector<TurretLevelData> levels = {{0, 1.0f}, {40, 1.5f}, {100, 3.0f}};
    Make({Entry(Type::Turret1, 0, levels), Entry(Type::Turret2, 0, {}), Entry(Type::Turret3, 0, {{0, 2}, {-30, 2.25f}})},
         0, 5);
    UpgradePopupUI& popup = Popup();

    // A saved state and what the popup must show for it; Active is the expected state of the buy
    // button.
    struct Case {
        const char* Name;
        Type T;
        std::vector<TurretUpgradeState> States;
        const char* Current;
        const char* Next;
        const char* Price;
        bool Active;
    };
    // With three levels the last is 2, and a saved 7 is read as 2, damage 3. The gain from 2 to
    // 2.25 is 0.25, shown with one decimal as 0.3. The step for 100 is inactive because the
    // profile has 5 coins.
    const Case cases[] = {
        {"at the last level", Type::Turret1, {{Type::Turret1, true, 2}}, "3", "Max level", "-", false},
        {"beyond the last level", Type::Turret1, {{Type::Turret1, true, 7}}, "3", "Max level", "-", false},
        {"first of two states read", Type::Turret1, {{Type::Turret1, true, 1}, {Type::Turret1, true, 2}}, "1.5",
         "+1.5", "100", false},
        {"empty level list", Type::Turret2, {}, "0", "No upgrades", "-", false},
        {"no entry", Type::SolarPanel, {}, "0", "No upgrades", "-", false},
        {"negative cost shown as 0, gain with one decimal", Type::Turret3, {}, "2", "+0.3", "0", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Set before Open, which fills the labels from the profile.
        Saved().TurretUpgrades = c.States;
        popup.Open(c.T, "", {});
        EXPECT_EQ(PopupText("Window/Title"), ToString(c.T)) << "an empty name shows the type's name";
        EXPECT_EQ(PopupText("Window/Damage/Current"), c.Current);
        EXPECT_EQ(PopupText("Window/Damage/Next"), c.Next);
        EXPECT_EQ(PopupText("Window/BuyButton/Price/PriceText"), c.Price);
        EXPECT_EQ(BuyActive(), c.Active);
    }

    // Buy is called without the button, so the refusal has to come from Buy itself. The stored 7
    // is neither raised nor cut down to the last level.
    Saved().TurretUpgrades = {{Type::Turret1, true, 7}};
    popup.Open(Type::Turret1, "", {});
    popup.Buy();
    EXPECT_EQ(Saved().TurretUpgrades.at(0).Level, 7) << "beyond the last level nothing is bought";

    // The one saved state belongs to another turret, so the purchase appends a second: it starts
    // from level 0, is stored with level 1 and is not marked as unlocked. The 5 coins are left
    // from the start, as the attempt above bought nothing.
    Saved().TurretUpgrades = {{Type::Turret2, true, 0}};
    popup.Open(Type::Turret3, "Rail", {});
    popup.Buy();
    EXPECT_EQ(Saved().Coins, 5) << "a negative cost is charged as 0";
    ASSERT_EQ(Saved().TurretUpgrades.size(), 2u);
    EXPECT_EQ(Saved().TurretUpgrades[1].Type, Type::Turret3) << "a missing state is appended";
    EXPECT_FALSE(Saved().TurretUpgrades[1].Unlocked);
    EXPECT_EQ(Saved().TurretUpgrades[1].Level, 1);

    // Two states for one turret: the first is written, the same one that is read when the popup
    // opens. The 100 coins cover the price of 40.
    Saved().TurretUpgrades = {{Type::Turret1, true, 0}, {Type::Turret1, true, 0}};
    Saved().Coins = 100;
    popup.Open(Type::Turret1, "", {});
    popup.Buy();
    EXPECT_EQ(Saved().TurretUpgrades[0].Level, 1) << "the first of two states is written";
    EXPECT_EQ(Saved().TurretUpgrades[1].Level, 0);
}

// The shipped records with the first location reached and coins to spend, the
// popup open on the first turret. With ROOF_SCREENSHOT_DIR set the frame is also
// written there as equipment.png (the README's picture).
TEST(EquipmentScreenshot, TheShippedTurretsInTheirChaptersWithThePopupOpen) {
    // Created by hand instead of by a fixture, so booted is checked here through the object.
    EquipmentGame game;
    ASSERT_TRUE(game.booted);
    // A copy, not a reference: Make assigns new contents to the shared config, and these are the
    // entries it is given.
    const auto shipped = *game.App().Resolve<TurretUpgradesConfig>();
    game.Make(shipped.Entries(), /*location=*/1, /*coins=*/120, {TurretUpgradeState{Type::Turret1, true, 1}});
    // Declared outside the try block because the last check compares against it.
    Engine::Image before;
    try {
        before = game.test.RenderOffscreen(720, 1280);
    } catch (const std::runtime_error& e) {
        // Where no offscreen frame can be rendered, the test is skipped and not failed.
        GTEST_SKIP() << e.what();
    }
    // The shipped records put one turret in each chapter. With location 1 reached, the third is
    // still locked.
    ASSERT_EQ(game.Cards(0).size(), 1u);
    ASSERT_EQ(game.Cards(1).size(), 1u);
    ASSERT_EQ(game.Cards(2).size(), 1u);
    EXPECT_FALSE(game.Cards(2)[0]->Unlocked());
    game.Click(*game.Cards(0)[0]);
    ASSERT_TRUE(game.PopupObject().ActiveSelf());
    // These numbers come from the shipped records at saved level 1: damage 2, and one more for 90
    // coins. Changing those records means changing these lines.
    EXPECT_EQ(game.PopupText("Window/Damage/Current"), "2");
    EXPECT_EQ(game.PopupText("Window/Damage/Next"), "+1");
    EXPECT_EQ(game.PopupText("Window/BuyButton/Price/PriceText"), "90");

    const Engine::Image image = game.test.RenderOffscreen(720, 1280);
    // Without the variable nothing is written, and the test still compares the two frames. The
    // folder is created if it does not exist yet.
    if (const char* dir = std::getenv("ROOF_SCREENSHOT_DIR")) {
        std::filesystem::create_directories(dir);
        EXPECT_TRUE(Engine::WritePng(image, (std::filesystem::path(dir) / "equipment.png").string()));
    }
    // The middle of the 720 x 1280 frame, which the open popup covers. Comparing this one pixel is
    // enough to tell the two frames apart.
    const Engine::Vec2 centre(360, 640);
    EXPECT_NE(image.At(centre), before.At(centre)) << "the popup is drawn over the screen";
}

}  // namespace
