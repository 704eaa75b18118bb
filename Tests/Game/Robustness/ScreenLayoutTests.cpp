// Every screen of the game at every supported size: what a player can press lies
// on screen, apart from the other controls, and a press on it reaches it; every
// label fits its box and nothing drawn later hides it.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Code/Other/RewardService.h"
#include "Code/Views/Equipment/EquipmentWindow.h"
#include "Code/Views/Equipment/UpgradeCardUI.h"
#include "Code/Views/Equipment/UpgradePopupUI.h"
#include "Code/Views/UI/PlaceableItemUI.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Core/Screen.h"
#include "Engine/UI/AlignmentAnchor.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/CanvasGroup.h"
#include "Engine/UI/CanvasRegistry.h"
#include "Engine/UI/EventSystem.h"
#include "Engine/UI/FontAtlas.h"
#include "Engine/UI/Graphic.h"
#include "Engine/UI/IDragHandler.h"
#include "Engine/UI/IPointerClickHandler.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Text.h"
#include "Engine/UI/UiMask.h"
#include "Tests/Game/BuildScreen/BuildGame.h"
#include "Tests/Game/Flow/FlowGame.h"
#include "Tests/Game/Robustness/ScreenSizes.h"

namespace RobustnessTests {
namespace {

using Engine::Graphic;
using Engine::Rect;
using Engine::SceneObject;
using Engine::Vec2;

// Half a pixel of slack for rounding.
constexpr float Slack = 0.5f;

bool Overlap(const Rect& a, const Rect& b) {
    return a.X + Slack < b.X + b.Width && b.X + Slack < a.X + a.Width && a.Y + Slack < b.Y + b.Height &&
           b.Y + Slack < a.Y + a.Height;
}
bool Inside(const Rect& inner, const Rect& outer) {
    return inner.X >= outer.X - Slack && inner.Y >= outer.Y - Slack &&
           inner.X + inner.Width <= outer.X + outer.Width + Slack &&
           inner.Y + inner.Height <= outer.Y + outer.Height + Slack;
}
std::string Text(const Rect& r) {
    return "(" + std::to_string(int(r.X)) + ", " + std::to_string(int(r.Y)) + ", " + std::to_string(int(r.Width)) +
           " x " + std::to_string(int(r.Height)) + ")";
}
// An object's path from the top of its hierarchy, for the messages.
std::string PathOf(const SceneObject& o) {
    std::string path = o.Name();
    for (const SceneObject* p = o.Parent(); p; p = p->Parent()) path = p->Name() + "/" + path;
    return path;
}
bool IsUnder(const SceneObject& o, const SceneObject& ancestor) {
    for (const SceneObject* p = &o; p; p = p->Parent())
        if (p == &ancestor) return true;
    return false;
}

template <class H>
bool HasLiveHandler(const SceneObject& o) {
    for (const auto& c : o.Components())
        if (dynamic_cast<H*>(c.get()))
            if (auto* b = dynamic_cast<const Engine::Behaviour*>(c.get()); !b || b->IsActiveAndEnabled()) return true;
    return false;
}
// The object a press on `hit` is handled by, as the event system looks it up.
const SceneObject* ControlOf(const SceneObject* hit) {
    for (const SceneObject* o = hit; o; o = o->Parent())
        if (HasLiveHandler<Engine::IPointerClickHandler>(*o) || HasLiveHandler<Engine::IDragHandler>(*o)) return o;
    return nullptr;
}

// One screen as drawn: the screen-space graphics in draw order with their rectangles in pixels.
class DrawnScreen {
public:
    struct Item {
        Graphic* G = nullptr;
        Rect Box;                 // screen pixels
        std::optional<Rect> Clip;  // the masks' rectangle in pixels
        bool TakesHits = false;
    };

    explicit DrawnScreen(Engine::Runtime& runtime) {
        std::vector<const Engine::CanvasRegistry::Batch*> batches;
        for (const auto& b : Engine::CanvasRegistry::Batches(runtime))
            if (b.Root == b.Outer && b.Root->RenderMode() != Engine::CanvasRenderMode::WorldSpace)
                batches.push_back(&b);
        std::stable_sort(batches.begin(), batches.end(),
                         [](auto* a, auto* b) { return a->Root->SortOrder() < b->Root->SortOrder(); });
        for (const auto* b : batches) {
            const float s = b->Root->ScaleFactor();
            for (Graphic* g : b->Graphics) {
                Engine::RectTransform* rt = g->GetRectTransform();
                if (!rt) continue;
                Item item{g, rt->ScreenRect(), Engine::UiMask::ClipRectFor(g->Owner()), false};
                if (item.Clip) item.Clip = Rect{item.Clip->X * s, item.Clip->Y * s, item.Clip->Width * s, item.Clip->Height * s};
                item.TakesHits = g->RaycastTarget() && Engine::CanvasGroup::AllowsRaycasts(g->Owner());
                _index[g] = _items.size();
                _items.push_back(item);
            }
        }
    }
    const std::vector<Item>& Items() const { return _items; }
    std::size_t IndexOf(const Graphic* g) const { return _index.at(g); }

    // Whether something drawn after `index` and catching touches covers `box`
    // whole: a window's backdrop or a popup's dimmer, beneath which the screen is
    // out of play by design. Graphics of `owner`'s own subtree do not count.
    bool UnderModalLayer(std::size_t index, const Rect& box, const SceneObject& owner) const {
        for (std::size_t i = index + 1; i < _items.size(); ++i) {
            const Item& layer = _items[i];
            if (layer.TakesHits && !IsUnder(layer.G->Owner(), owner) && Inside(box, layer.Box)) return true;
        }
        return false;
    }

private:
    std::vector<Item> _items;
    std::map<const Graphic*, std::size_t> _index;
};

class ScreenLayout : public ::testing::TestWithParam<ScreenSizeParam> {
protected:
    ScreenLayout() : screen{0, 0, float(GetParam().first), float(GetParam().second)} {}

    // A press and a release at the centre of the object's drawn rectangle.
    void Press(const SceneObject& o) {
        const Vec2 at = Box(o).Center();
        game.test.PointerDown(at);
        game.test.PointerUp(at);
        game.test.Step();
    }
    static Rect Box(const SceneObject& o) {
        return static_cast<const Engine::RectTransform&>(o.GetTransform()).ScreenRect();
    }
    SceneObject& Find(const Engine::Component& from, const char* path) {
        SceneObject* o = from.Owner().FindChild(path);
        EXPECT_NE(o, nullptr) << path;
        return *o;
    }
    void SetLabel(SceneObject* o, const char* text) {
        ASSERT_NE(o, nullptr) << text;
        o->GetComponent<Engine::Text>()->SetText(text);
    }

    // Where a label's lines are drawn, in pixels: the widest line's width and the
    // lines' height, placed by its alignment in its box.
    Rect DrawnText(const Engine::Text& text, const Rect& box, float scale) const {
        const float size = float(text.FontSize()) * scale;
        float width = 0;
        int lines = 0;
        std::size_t start = 0;
        const std::string& s = text.GetText();
        while (start <= s.size()) {
            std::size_t end = s.find('\n', start);
            if (end == std::string::npos) end = s.size();
            width = std::max(width, font->LineWidth(s.substr(start, end - start), size));
            ++lines;
            start = end + 1;
            if (end == s.size()) break;
        }
        const float height = font->LineHeight(size) * float(lines);
        const Vec2 align = Engine::AlignmentFraction(text.Alignment());
        return {box.X + (box.Width - width) * align.x, box.Y + (box.Height - height) * align.y, width, height};
    }

    // Checks the screen as it stands; `name` says which one.
    void CheckScreen(const char* name) {
        SCOPED_TRACE(std::string(name) + " at " + std::to_string(int(screen.Width)) + "x" +
                     std::to_string(int(screen.Height)));
        game.test.Step();  // layout groups place what just appeared
        const DrawnScreen drawn(game.test.GetRuntime());
        CheckControls(drawn);
        CheckLabels(drawn);
    }

    void CheckControls(const DrawnScreen& drawn) {
        struct Control {
            const SceneObject* Object;
            std::size_t Index;  // its first graphic in draw order
            Rect Box;
            std::optional<Rect> Clip;
        };
        std::vector<Control> controls, backdrops;
        std::set<const SceneObject*> seen;
        for (std::size_t i = 0; i < drawn.Items().size(); ++i) {
            const auto& item = drawn.Items()[i];
            if (!item.TakesHits) continue;
            const SceneObject* control = ControlOf(&item.G->Owner());
            if (!control || !seen.insert(control).second) continue;
            const Rect box = Box(*control);
            if (drawn.UnderModalLayer(i, box, *control)) continue;
            (Inside(screen, box) ? backdrops : controls).push_back({control, i, box, item.Clip});
        }
        ASSERT_FALSE(controls.empty());
        for (const Control& c : controls) {
            const std::string path = PathOf(*c.Object);
            EXPECT_TRUE(Inside(c.Box, screen)) << path << " " << Text(c.Box) << " leaves the screen";
            if (c.Clip) {
                EXPECT_TRUE(Inside(c.Box, *c.Clip)) << path << " " << Text(c.Box) << " is cut by " << Text(*c.Clip);
            }
            for (const Control& other : controls)
                if (&other < &c && Overlap(c.Box, other.Box))
                    ADD_FAILURE() << path << " " << Text(c.Box) << " overlaps " << PathOf(*other.Object) << " "
                                  << Text(other.Box);
            EXPECT_EQ(PressTarget(c.Box.Center()), c.Object)
                << "a press at the centre of " << path << " " << Text(c.Box) << " reaches "
                << (PressTarget(c.Box.Center()) ? PathOf(*PressTarget(c.Box.Center())) : std::string("nothing"));
        }
        // A backdrop that closes its window is reached around the window.
        for (const Control& b : backdrops) {
            bool reached = false;
            for (int i = 1; i < 20 && !reached; ++i)
                for (int j = 1; j < 20 && !reached; ++j)
                    reached = PressTarget({screen.Width * float(i) / 20, screen.Height * float(j) / 20}) == b.Object;
            EXPECT_TRUE(reached) << "no press reaches the backdrop " << PathOf(*b.Object);
        }
    }

    // What a real press at `at` lands on: the click or drag target the event
    // system takes for it. The press is then let go without a click or a drag.
    const SceneObject* PressTarget(Vec2 at) {
        game.test.PointerDown(at);
        game.test.Step();
        const Engine::PointerEventData& data = Engine::EventSystem::Current()->CurrentPointer();
        const SceneObject* target = data.PointerPress ? data.PointerPress.Get() : data.PointerDrag.Get();
        // Let go where no click lands; a drag candidate is let go where it was pressed.
        const Vec2 release = data.PointerDrag ? at : Vec2(-1000, -1000);
        game.test.PointerUp(release);
        game.test.Step();
        return target;
    }

    void CheckLabels(const DrawnScreen& drawn) {
        ASSERT_TRUE(font);
        int labels = 0;
        for (std::size_t i = 0; i < drawn.Items().size(); ++i) {
            const auto& item = drawn.Items()[i];
            auto* text = dynamic_cast<Engine::Text*>(item.G);
            if (!text || text->GetText().empty()) continue;
            Engine::Canvas* canvas = text->GetRectTransform()->GetCanvas();
            const Rect lines = DrawnText(*text, item.Box, canvas->ScaleFactor());
            if (drawn.UnderModalLayer(i, lines, text->Owner())) continue;
            ++labels;
            const std::string what = PathOf(text->Owner()) + " \"" + text->GetText() + "\" " + Text(lines);
            EXPECT_LE(lines.Width, item.Box.Width + Slack) << what << " is wider than its box " << Text(item.Box);
            EXPECT_LE(lines.Height, item.Box.Height + Slack) << what << " is taller than its box " << Text(item.Box);
            EXPECT_TRUE(Inside(lines, screen)) << what << " leaves the screen";
            if (item.Clip) {
                EXPECT_TRUE(Inside(lines, *item.Clip)) << what << " is cut by " << Text(*item.Clip);
            }
            // Nothing opaque drawn over it afterwards but what lies inside the label
            // itself (a see-through dimmer, such as a locked card's, leaves it legible).
            for (std::size_t j = i + 1; j < drawn.Items().size(); ++j) {
                const auto& over = drawn.Items()[j];
                if (IsUnder(over.G->Owner(), text->Owner()) || over.G->DrawColor().a < 0.9f) continue;
                if (dynamic_cast<Engine::Text*>(over.G) && over.G->GetRectTransform() &&
                    static_cast<Engine::Text*>(over.G)->GetText().empty())
                    continue;
                const Rect covering = dynamic_cast<Engine::Text*>(over.G)
                                          ? DrawnText(*static_cast<Engine::Text*>(over.G), over.Box,
                                                      canvas->ScaleFactor())
                                          : over.Box;
                EXPECT_FALSE(Overlap(lines, covering))
                    << what << " is covered by " << PathOf(over.G->Owner()) << " " << Text(covering);
            }
        }
        EXPECT_GT(labels, 0);
    }

    ScreenSize screenSize{GetParam()};
    GameTests::FlowGame game;
    Rect screen;
    std::shared_ptr<Engine::FontAtlas> font = Engine::FontAtlas::Default();
};

TEST_P(ScreenLayout, EveryScreenKeepsItsControlsAndLabelsInPlace) {
    ASSERT_TRUE(game.booted);
    game.test.Step();
    GameUI& ui = game.Ui();
    // The longest texts these labels show in play.
    ui.HeaderUI->Level->SetText("Level 10");
    SetLabel(ui.HeaderUI->Owner().FindChild("Coins/CoinsText"), "99999");

    CheckScreen("the menu's game tab");

    Press(Find(*ui.Menu, "Tabs/InventoryTab/Inactive"));
    auto* equipment = game.test.GetRuntime().FindObjectOfType<EquipmentWindow>();
    ASSERT_NE(equipment, nullptr) << "the inventory tab shows the equipment screen";
    SetLabel(equipment->Owner().FindChild("Coins/CoinsText"), "99999");
    CheckScreen("the menu's inventory tab");

    UpgradeCardUI* unlocked = nullptr;
    for (auto* card : game.test.GetRuntime().FindObjectsOfType<UpgradeCardUI>())
        if (card->Owner().GetComponent<Engine::Button>()->Interactable()) unlocked = card;
    ASSERT_NE(unlocked, nullptr);
    Press(unlocked->Owner());
    UpgradePopupUI* popup = equipment->Popup();
    ASSERT_TRUE(popup && popup->Owner().ActiveSelf()) << "a card opens the upgrade popup";
    SetLabel(popup->Owner().FindChild("Window/BuyButton/Price/PriceText"), "9999");
    CheckScreen("the upgrade popup");
    Press(Find(*popup, "Window/CloseButton"));
    ASSERT_FALSE(popup->Owner().ActiveSelf());
    Press(Find(*ui.Menu, "Tabs/GameTab/Inactive"));

    Press(Find(*ui.HeaderUI, "SettingsButton"));
    ASSERT_TRUE(ui.HeaderUI->SettingsWindow->Owner().ActiveSelf()) << "the gear opens the settings";
    game.test.Step(40);  // past the pop
    CheckScreen("the settings");
    Press(Find(*ui.HeaderUI->SettingsWindow, "Window/CloseButton"));
    ASSERT_FALSE(ui.HeaderUI->SettingsWindow->Owner().ActiveSelf());

    Press(Find(*ui.Menu, "PlayButton"));
    game.test.Step(70);  // the panel slides in
    ASSERT_EQ(game.Session().Phase, GamePhase::Build);
    int cards = 0;
    for (const auto& card : ui.BuildingPhaseUI->Spawned()) cards += card ? 1 : 0;
    ASSERT_EQ(cards, 4) << "a full hand";
    SetLabel(ui.HeaderUI->GameContent->Owner().FindChild("Screws/ScrewsText"), "9999");
    CheckScreen("the build phase");

    Press(Find(*ui.BuildingPhaseUI, "BottomPanel/PlayButton"));
    game.test.Step(70);
    ASSERT_EQ(game.Session().Phase, GamePhase::Combat);
    ui.GameContainerUI->SurvivorsHealth->SetText("10");
    ui.GameContainerUI->ZombiesCount->SetText("99");
    ui.GameContainerUI->WavesProgressText->SetText("Wave: 10/10");
    CheckScreen("combat");

    RewardService::RewardItem coins;
    coins.Kind = RewardService::RewardKind::Coins;
    coins.Coins = 9999;
    RewardService::RewardItem turret;
    turret.Kind = RewardService::RewardKind::TurretUnlock;
    turret.TurretType = PlaceableObjectType::Turret2;
    RewardService::RewardItem another = turret;
    another.TurretType = PlaceableObjectType::Turret3;
    struct Window {
        ResultsWindow* W;
        std::vector<RewardService::RewardItem> Rewards;
        const char* Name;
    } windows[] = {{ui.VictoryWindow.Get(), {coins, turret, another}, "the victory window"},
                   {ui.GameOverWindow.Get(), {coins}, "the defeat window"}};
    for (const Window& w : windows) {
        ASSERT_NE(w.W, nullptr) << w.Name;
        w.W->Show(w.Rewards);
        ASSERT_TRUE(game.test.StepUntil([&] { return w.W->RestartButton()->Interactable(); }, 600))
            << w.Name << " never let its restart control be pressed";
        CheckScreen(w.Name);
        w.W->Hide();
    }
}

// The lifted icon stays under the finger on the scaled hand, the card lands on
// the cell the finger lets go over, and the placed item sells over the trash zone.
class CardDropOnScreen : public ::testing::TestWithParam<ScreenSizeParam> {
protected:
    ScreenSize screenSize{GetParam()};
    GameTests::BuildGame game;
};

TEST_P(CardDropOnScreen, ACardLandsOnTheCellUnderThePointerAndSellsOverTheTrash) {
    ASSERT_TRUE(game.booted);
    game.StartBuild();
    ASSERT_FALSE(game.Cards().empty());
    PlaceableItemUI& card = *game.Cards().front();
    const Vec2 from = GameTests::BuildGame::CentreOf(*card.Icon());
    const Vec2 to = game.CellOnScreen(1, 3);
    game.test.PointerDown(from);
    game.test.Step();
    for (int i = 1; i <= 12; ++i) {
        const Vec2 at = from + (to - from) * (float(i) / 12);
        game.test.PointerMove(at);
        game.test.Step();
        if (!card.IsDragging()) continue;
        const Vec2 icon = GameTests::BuildGame::CentreOf(*card.Icon());
        EXPECT_NEAR(icon.x, at.x, 1.0f) << "step " << i;
        EXPECT_NEAR(icon.y, at.y, 1.0f) << "step " << i;
    }
    ASSERT_TRUE(card.IsDragging());
    EXPECT_EQ(card.HighlightedCell(), game.ViewAt(1, 3));
    game.test.PointerUp(to);
    game.test.Step(3);
    ASSERT_GE(game.Cell(1, 3).OccupantEntity, 0) << "the card's item stands on the cell it was let go over";

    // Picked up again and let go over the trash zone where it is drawn, it is sold.
    const Vec2 trash = GameTests::BuildGame::CentreOf(*game.Ui().GameContainerUI->TrashDropZone);
    game.Drag(game.CellOnScreen(1, 3), trash, 10);
    game.test.Step(2);
    EXPECT_EQ(game.Cell(1, 3).OccupantEntity, -1) << "sold over the trash zone";
}

INSTANTIATE_TEST_SUITE_P(SupportedSizes, CardDropOnScreen, SupportedScreenSizes(), ScreenSizeName);
INSTANTIATE_TEST_SUITE_P(SupportedSizes, ScreenLayout, SupportedScreenSizes(), ScreenSizeName);

}  // namespace
}  // namespace RobustnessTests
