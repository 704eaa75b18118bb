/*
 * Checks what the player sees around the board: the header's panels and coin labels, the build
 * screen's slide, the cards of the hand and the refresh button. Input reaches the game as raised
 * events, direct calls on the views or clicks, and results are read from the views, the session
 * and the dealing system. The menu phase keeps the build screen off, so a test calls StartBuild
 * before it clicks anything there. Frame counts matter, as a slide takes one second and is looked
 * at both midway and after its end.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "BuildGame.h"
#include "Code/Configs/PlaceableItemData.h"
#include "Code/Configs/PlaceableItemsConfig.h"
#include "Code/ECS/Systems/BuildingPhaseSystem.h"
#include "Code/Views/UI/BattleContentHeaderUI.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Text.h"

namespace {

using GameTests::BuildGame;

BuildingPhaseSystem* HandDealer(BuildGame& game) {
    // The dealer is picked out of the update group by its dynamic type. Callers use the result
    // without a check, which requires the game to register one.
    for (const auto& system : game.StartUp()->UpdateSystems()->GetAllSystems())
        if (auto* dealer = dynamic_cast<BuildingPhaseSystem*>(system.get())) return dealer;
    return nullptr;
}

Engine::Button& FindButton(BuildGame& game, const char* path) {
    // The path is relative to the build screen's object and must lead to an object with a Button,
    // as both lookups are dereferenced.
    return *game.Screen().Owner().FindChild(path)->GetComponent<Engine::Button>();
}

TEST(Header, ShowsTheMenuPanelAndTheSavedCoinsAndFollowsCoinChangesWhileEnabled) {
    BuildGame game;
    ASSERT_TRUE(game.booted);
    HeaderUI& header = *game.Ui().HeaderUI;
    auto coins = [&] { return header.Owner().FindChild("Coins/CoinsText")->GetComponent<Engine::Text>()->GetText(); };

    EXPECT_TRUE(header.MenuContent->Owner().ActiveSelf());
    EXPECT_FALSE(header.GameContent->Owner().ActiveSelf());
    EXPECT_EQ(header.CurrentContent(), header.MenuContent.Get());
    EXPECT_EQ(coins(), "0") << "the saved total";
    EXPECT_EQ(header.Level->GetText(), "Level 2") << "written by level set-up, one-based";
    EXPECT_EQ(header.GameContent->ScrewsCount->GetText(), "28") << "the level's combat coins, on the hidden panel";
    const std::string gems = header.GameContent->GemsCout->GetText();

    game.Events().CoinsChanged(55);
    EXPECT_EQ(coins(), "55");
    // While disabled the header misses the event, and enabling it does not read the value again:
    // the text stays at 55 until the next event brings -70.
    header.Owner().SetActive(false);
    game.Events().CoinsChanged(-70);
    header.Owner().SetActive(true);
    EXPECT_EQ(coins(), "55") << "a change while disabled is not shown";
    game.Events().CoinsChanged(-70);
    EXPECT_EQ(coins(), "-70");

    header.SwitchContent(header.GameContent.Get());
    header.SwitchContent(header.GameContent.Get());
    EXPECT_FALSE(header.MenuContent->Owner().ActiveSelf());
    EXPECT_TRUE(header.GameContent->Owner().ActiveSelf()) << "switching to the shown panel keeps it shown";
    EXPECT_EQ(header.GameContent->GemsCout->GetText(), gems);
}

TEST(BuildScreen, SlidesInWithTheHandAndTheFightButtonStartsCombat) {
    BuildGame game;
    ASSERT_TRUE(game.booted);
    BuildingPhaseUI& screen = game.Screen();
    Engine::RectTransform& panel = *screen.ObjectBackground;
    EXPECT_FALSE(screen.Owner().ActiveSelf()) << "the menu phase keeps the build screen off";
    EXPECT_TRUE(game.Cards().empty());

    game.StartBuild();
    // The hidden height is one panel height below the shown one: a panel 300 high and shown at 0
    // would wait at -300.
    EXPECT_FLOAT_EQ(screen.HiddenY(), screen.ShownY() - panel.CanvasRect().Height);
    EXPECT_FLOAT_EQ(panel.AnchoredPosition().y, screen.ShownY());
    const auto& hand = HandDealer(game)->CurrentHand();
    // Use these pointers before the click only; starting combat empties the hand and removes the
    // cards.
    const auto cards = game.Cards();
    ASSERT_EQ(cards.size(), hand.size());
    ASSERT_EQ(cards.size(), 4u);
    for (std::size_t i = 0; i < cards.size(); ++i) {
        EXPECT_EQ(cards[i]->Data(), hand[i]) << "cards in the order dealt";
        auto* cost = cards[i]->Owner().FindChild("CostBadge/Cost")->GetComponent<Engine::Text>();
        EXPECT_EQ(cost->GetText(), std::to_string(hand[i]->CombatCost()));
    }
    auto* price = screen.Owner().FindChild("BottomPanel/RefreshButton/RefreshPrice/RefreshPriceText");
    EXPECT_EQ(price->GetComponent<Engine::Text>()->GetText(), "5");
    EXPECT_TRUE(FindButton(game, "BottomPanel/RefreshButton").Interactable());

    game.Click(BuildGame::CentreOf(FindButton(game, "BottomPanel/PlayButton")));
    EXPECT_EQ(game.Session().Phase, GamePhase::Combat);
    EXPECT_TRUE(game.Cards().empty()) << "the emptied hand removes the cards";
    EXPECT_FALSE(FindButton(game, "BottomPanel/RefreshButton").Interactable());

    screen.Hide();  // as the phase view does for Combat
    // 30 frames fall short of the one-second slide; with the 40 below they make 70, the same wait
    // StartBuild uses for the slide in.
    game.test.Step(30);
    EXPECT_TRUE(screen.Owner().ActiveSelf()) << "still sliding";
    game.test.Step(40);
    EXPECT_FALSE(screen.Owner().ActiveSelf());
    EXPECT_FLOAT_EQ(panel.AnchoredPosition().y, screen.HiddenY());
}

TEST(BuildScreen, AShowDuringAHideCancelsTheDeactivation) {
    BuildGame game;
    ASSERT_TRUE(game.booted);
    game.StartBuild();
    BuildingPhaseUI& screen = game.Screen();
    screen.Hide();
    game.test.Step(30);
    screen.Show();
    // The hide would have ended within 40 more frames. Waiting 90 goes past that and past the new
    // slide in, so a deactivation left over from the hide would show up here.
    game.test.Step(90);
    EXPECT_TRUE(screen.Owner().ActiveSelf());
    EXPECT_FLOAT_EQ(screen.ObjectBackground->AnchoredPosition().y, screen.ShownY());
}

TEST(BuildScreen, OnlyTheLastHandOfAFrameStaysAndRepeatedRecordsEachGetACard) {
    BuildGame game;
    ASSERT_TRUE(game.booted);
    game.StartBuild();
    const auto& items = game.Scene().Resolve<PlaceableItemsConfig>()->Items();
    const PlaceableItemData* wire = nullptr;
    const PlaceableItemData* solar = nullptr;
    // Cards are compared by record address, so the hands are built from the game's own
    // configuration and not from new records.
    for (const auto& item : items) {
        if (item && item->Type() == PlaceableObjectType::Wire) wire = &*item;
        if (item && item->Type() == PlaceableObjectType::SolarPanel) solar = &*item;
    }
    ASSERT_TRUE(wire && solar);

    BuildingPhaseUI& screen = game.Screen();
    const BuildingPhaseUI::Hand first{solar, wire};
    const BuildingPhaseUI::Hand second{wire, wire, wire};
    screen.RefreshItems(&first);
    screen.RefreshItems(&second);
    game.test.Step();
    const auto cards = game.Cards();
    ASSERT_EQ(cards.size(), 3u);
    for (auto* card : cards) EXPECT_EQ(card->Data(), wire);
    // The refreshes asked for 2 and then 3 cards, on top of the 4 dealt; exactly 3 children show
    // that the older ones left the scene and were not just dropped from the list.
    EXPECT_EQ(screen.Owner().FindChild("BottomPanel/Hand")->Children().size(), 3u) << "the first hand's cards are gone";

    const BuildingPhaseUI::Hand empty;
    screen.RefreshItems(&empty);
    game.test.Step();
    EXPECT_TRUE(game.Cards().empty());
    // A null hand counts as an empty one, so it also clears the three cards asked for just before
    // it in the same frame.
    screen.RefreshItems(&second);
    screen.RefreshItems(nullptr);
    game.test.Step();
    EXPECT_TRUE(game.Cards().empty());
    EXPECT_TRUE(screen.Owner().FindChild("BottomPanel/Hand")->Children().empty());
}

TEST(BuildScreen, RefreshButtonDealsForItsPriceAndShakesWhenTheCoinsFallShort) {
    BuildGame game;
    ASSERT_TRUE(game.booted);
    game.StartBuild();
    Engine::Button& refresh = FindButton(game, "BottomPanel/RefreshButton");
    const Engine::Vec2 at = BuildGame::CentreOf(refresh);
    SessionData& session = game.Session();

    game.Click(at);
    // The level starts with 28 coins and a refresh costs 5, which leaves 23.
    EXPECT_EQ(session.CombatCoins, 23);
    EXPECT_EQ(game.Ui().HeaderUI->GameContent->ScrewsCount->GetText(), "23");
    game.test.Step();
    EXPECT_EQ(game.Cards().size(), 4u) << "a new hand in place of the old";

    // Coins spent elsewhere: the control still takes presses, the purse does not cover them.
    session.CombatCoins = 4;
    // A copy, not a reference, so the last check compares with the hand as it was before the two
    // refused clicks.
    const auto hand = HandDealer(game)->CurrentHand();
    Engine::Transform& button = refresh.Owner().GetTransform();
    game.Click(at);
    game.test.Step(3);
    const Engine::Vec3 shaken = button.LocalScale();
    // The sum of both deviations from 1 catches growing as well as shrinking, on either axis.
    EXPECT_GT(std::abs(shaken.x - 1.0f) + std::abs(shaken.y - 1.0f), 1e-4f) << "mid-shake";
    game.Click(at);  // restarts from the normal size, so the shake ends there
    game.test.Step(30);
    EXPECT_EQ(button.LocalScale(), Engine::Vec3(1.0f));
    EXPECT_EQ(session.CombatCoins, 4);
    EXPECT_EQ(HandDealer(game)->CurrentHand(), hand);
}

}  // namespace

namespace {

TEST(BuildScreen, HideBeforeTheCreationStepSlidesTowardsTheUnsetHiddenHeight) {
    BuildGame game;
    ASSERT_TRUE(game.booted);
    // The original slides in for a build phase and out again for combat, waiting below the screen.
    game.StartBuild();
    game.Events().PhaseRequested(GamePhase::Combat);
    game.test.Step(70);
    Engine::SceneObject& original = game.Screen().Owner();
    // A copy of an inactive screen is never created: its heights stay unset.
    original.SetActive(false);
    Engine::InstantiateOptions options;
    options.Parent = original.GetTransform().Parent();
    Engine::SceneObject* copy = Engine::Instantiate(original, options);
    original.SetActive(true);
    ASSERT_NE(copy, nullptr);
    BuildingPhaseUI& screen = *copy->GetComponent<BuildingPhaseUI>();
    Engine::RectTransform& panel = *screen.ObjectBackground;
    // The copy must point to its own panel; if it shared the original's, the checks below would
    // watch the wrong object.
    ASSERT_NE(&panel, game.Screen().ObjectBackground.Get());
    ASSERT_LT(panel.AnchoredPosition().y, 0.0f) << "copied where the original's panel waits";

    screen.Hide();
    game.test.Step(70);
    // The hidden height of a screen that was never created is still 0, so this hide moves the
    // panel up from its negative copied height to 0 instead of down.
    EXPECT_FLOAT_EQ(panel.AnchoredPosition().y, 0.0f);
    EXPECT_FALSE(copy->ActiveSelf());
}

}  // namespace
