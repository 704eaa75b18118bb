/*
 * Checks which colour a CellView shows for its blocked, occupied and highlighted flags, and which
 * SpriteRenderer receives it. The fixture holds a runtime with one active scene; tests build
 * cells, call Initialize with a shared palette and a starting blocked state, change flags through
 * the setters, then compare the renderer's colour or the view's CurrentColor with the palette.
 * Renderers start in a colour outside that palette, so one that was passed over can be told from
 * one that was tinted. The last test covers views that find no renderer at all.
 */
#include <gtest/gtest.h>

#include "Code/Configs/GridConfig.h"
#include "Code/Views/CellView.h"
#include "Engine/Content/AssetDatabase.h"
#include "Engine/Content/ComponentRegistry.h"
#include "Engine/Host/EngineModules.h"
#include "Engine/Content/TemplateLibrary.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Render/SpriteRenderer.h"
#include "Engine/TestKit/TempFolder.h"

namespace {

using Engine::Color;
using Engine::SceneObject;
using Engine::SpriteRenderer;

// All four values differ, so an equality check can match just one of them.
const Color Available{0.1f, 0.2f, 0.3f, 0.4f};
const Color Blocked{0.9f, 0.0f, 0.0f, 1.0f};
const Color Highlight{1.0f, 1.0f, 0.0f, 0.5f};
const Color Untouched{0.5f, 0.5f, 0.5f, 1.0f};

// Returned by value and passed as a temporary that dies at the end of the Initialize statement.
// Later setters are still expected to paint these colours, so a view must not keep a reference to
// the config.
GridConfig Config() {
    GridConfig::Values v;
    v.CellAvailableColor = Available;
    v.CellBlockedColor = Blocked;
    v.CellHighlightColor = Highlight;
    return GridConfig(v);
}

// The scene pointer does not own anything: it refers into the runtime member and is valid only as
// long as that lives.
struct CellViewTest : ::testing::Test {
    Engine::Runtime runtime;
    Engine::Scene* scene = nullptr;

    void SetUp() override {
        scene = &runtime.CreateScene("Game", 0);
        scene->SetLive(true);
        runtime.SetActiveScene(scene);
    }

    // Call this before Initialize; painting Untouched afterwards would wipe out the tint under
    // test.
    SpriteRenderer* AddRenderer(SceneObject& object) {
        auto* renderer = object.AddComponent<SpriteRenderer>();
        renderer->SetColor(Untouched);
        return renderer;
    }

    // A cell whose sprite renderer sits on the cell object itself.
    CellView* Cell() {
        SceneObject* object = scene->CreateObject("Cell");
        AddRenderer(*object);
        return object->AddComponent<CellView>();
    }
};

TEST_F(CellViewTest, InitializePaintsTheBaseColourAndClearsEarlierFlags) {
    CellView* view = Cell();
    // The setters run before Initialize here, so they have to work on a view that has no palette
    // yet.
    view->SetOccupied(true);
    view->SetHighlight(true);
    view->Initialize(Config(), false);
    ASSERT_NE(view->Renderer(), nullptr);
    EXPECT_EQ(view->Renderer()->GetColor(), Available);
    EXPECT_EQ(view->CurrentColor(), Available);
    EXPECT_FALSE(view->IsOccupied());
    EXPECT_FALSE(view->IsBlocked());
    view->SetHighlight(false);
    EXPECT_EQ(view->CurrentColor(), Available) << "the highlight flag was cleared too";

    // The second argument is the starting blocked state, and it shows at once, without a
    // SetBlocked call.
    CellView* blocked = Cell();
    blocked->Initialize(Config(), true);
    EXPECT_EQ(blocked->Renderer()->GetColor(), Blocked);
    EXPECT_TRUE(blocked->IsBlocked());
}

// Highlight shows only on a cell that is neither blocked nor occupied.
TEST_F(CellViewTest, ColourFollowsTheThreeFlags) {
    const struct {
        bool Highlighted, IsBlocked, Occupied;
        Color Expected;
    } cases[] = {
        {false, false, false, Available}, {true, false, false, Highlight}, {true, true, false, Blocked},
        {true, false, true, Available},   {true, true, true, Blocked},     {false, true, false, Blocked},
        {false, false, true, Available},
    };
    // Blocked outranks occupied, and occupied outranks highlight. With highlighted and occupied
    // both set, the final SetHighlight(true) must leave the cell Available; adding blocked turns
    // it Blocked. Each row gets a fresh cell, so no flag leaks in from the row before.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "highlighted " << c.Highlighted << ", blocked " << c.IsBlocked
                                        << ", occupied " << c.Occupied);
        CellView* view = Cell();
        view->Initialize(Config(), false);
        view->SetBlocked(c.IsBlocked);
        view->SetOccupied(c.Occupied);
        view->SetHighlight(c.Highlighted);
        EXPECT_EQ(view->Renderer()->GetColor(), c.Expected);
        EXPECT_EQ(view->IsBlocked(), c.IsBlocked);
        EXPECT_EQ(view->IsOccupied(), c.Occupied);
    }
}

// Occupation hides the highlight without clearing its flag, so the colour comes back with no
// second SetHighlight call.
TEST_F(CellViewTest, HighlightReturnsWhenTheOccupationEnds) {
    CellView* view = Cell();
    view->Initialize(Config(), false);
    view->SetHighlight(true);
    view->SetOccupied(true);
    EXPECT_EQ(view->CurrentColor(), Available);
    view->SetOccupied(false);
    EXPECT_EQ(view->CurrentColor(), Highlight);
}

// ApplyBaseColor paints over the highlight but leaves the flag set, which is why ApplyColor can
// bring it back.
TEST_F(CellViewTest, ApplyBaseColorIgnoresTheHighlight) {
    CellView* view = Cell();
    view->Initialize(Config(), false);
    view->SetHighlight(true);
    view->ApplyBaseColor();
    EXPECT_EQ(view->CurrentColor(), Available);
    view->ApplyColor();
    EXPECT_EQ(view->CurrentColor(), Highlight);
}

// Which renderer Initialize tints: the authored one first, then the object's
// own, then the first one among its active children.
TEST_F(CellViewTest, InitializeFindsTheRendererToTint) {
    {
        SCOPED_TRACE("authored on a child wins over the object's own");
        // Authored as content is, so the field's name and the copy's remapping are covered too.
        Engine::TempFolder root("roof-cellview");
        // The reference names the child object and the component on it. The root carries a
        // renderer too, so a reference that failed to load would show up as the wrong one being
        // tinted. Both authored colours equal Untouched, which the checks below rely on.
        root.Write("Templates/Cell.json", R"({
          "name": "Cell",
          "components": [
            {"type": "SpriteRenderer", "_color": [0.5, 0.5, 0.5, 1]},
            {"type": "CellView", "_spriteRenderer": "Tile#SpriteRenderer"}
          ],
          "children": [{"name": "Tile", "components": [{"type": "SpriteRenderer", "_color": [0.5, 0.5, 0.5, 1]}]}]
        })");
        Engine::AssetDatabase assets(root.Path());
        Engine::ComponentRegistry registry;
        // Both registrations are needed: the JSON uses an engine component type as well as
        // CellView.
        Engine::RegisterEngineComponents(registry);
        registry.Register<CellView>();
        Engine::TemplateLibrary templates(assets, registry);
        const SceneObject* tmpl = templates.Get("Cell");
        ASSERT_NE(tmpl, nullptr);
        // The copied view must refer to the copy's own Tile. If it still pointed at the template's
        // Tile, Initialize would paint the template and every later copy would start from that
        // colour.
        SceneObject* copy = Engine::Instantiate(*tmpl);
        auto* view = copy->GetComponent<CellView>();
        auto* tile = copy->FindChild("Tile")->GetComponent<SpriteRenderer>();
        view->Initialize(Config(), true);
        EXPECT_EQ(view->Renderer(), tile);
        EXPECT_EQ(tile->GetColor(), Blocked);
        EXPECT_EQ(copy->GetComponent<SpriteRenderer>()->GetColor(), Untouched);
        EXPECT_EQ(tmpl->FindChild("Tile")->GetComponent<SpriteRenderer>()->GetColor(), Untouched)
            << "the template keeps its colour";
    }
    {
        SCOPED_TRACE("the object's own before a child's");
        SceneObject* object = scene->CreateObject("Cell");
        SceneObject* child = object->AddChild(std::make_unique<SceneObject>("Tile"));
        // The child's renderer is added first, so creation order cannot be what makes the object's
        // own renderer win.
        SpriteRenderer* inChild = AddRenderer(*child);
        SpriteRenderer* own = AddRenderer(*object);
        auto* view = object->AddComponent<CellView>();
        view->Initialize(Config(), false);
        EXPECT_EQ(view->Renderer(), own);
        EXPECT_EQ(inChild->GetColor(), Untouched);
    }
    {
        // Hidden comes first among the children and would be chosen if activity were ignored. The
        // expected renderer sits on a grandchild, so the search must also go down through Tile,
        // which has no renderer itself.
        SCOPED_TRACE("an inactive child is passed over for a later active one");
        SceneObject* object = scene->CreateObject("Cell");
        SceneObject* hidden = object->AddChild(std::make_unique<SceneObject>("Hidden"));
        SpriteRenderer* inHidden = AddRenderer(*hidden);
        hidden->SetActive(false);
        SceneObject* tile = object->AddChild(std::make_unique<SceneObject>("Tile"));
        SceneObject* deeper = tile->AddChild(std::make_unique<SceneObject>("Quad"));
        SpriteRenderer* inDeeper = AddRenderer(*deeper);
        auto* view = object->AddComponent<CellView>();
        view->Initialize(Config(), false);
        EXPECT_EQ(view->Renderer(), inDeeper);
        EXPECT_EQ(inDeeper->GetColor(), Available);
        EXPECT_EQ(inHidden->GetColor(), Untouched);
    }
}

// The only renderer is below an inactive child, so Initialize finds none. The flags are still
// recorded: blocked starts true and SetBlocked(false) clears it, while occupied stays set.
// CurrentColor then reports white.
TEST_F(CellViewTest, WithoutAnyRendererEveryCallIsAcceptedAndNothingIsPainted) {
    SceneObject* object = scene->CreateObject("Cell");
    SceneObject* hidden = object->AddChild(std::make_unique<SceneObject>("Hidden"));
    SpriteRenderer* inHidden = AddRenderer(*hidden);
    hidden->SetActive(false);
    auto* view = object->AddComponent<CellView>();

    view->Initialize(Config(), true);
    view->SetHighlight(true);
    view->SetOccupied(true);
    view->SetBlocked(false);
    view->ApplyColor();
    view->ApplyBaseColor();
    EXPECT_EQ(view->Renderer(), nullptr);
    EXPECT_EQ(view->CurrentColor(), Color::White());
    EXPECT_EQ(inHidden->GetColor(), Untouched);
    EXPECT_TRUE(view->IsOccupied());
    EXPECT_FALSE(view->IsBlocked());

    // A view that is no component of any object yet behaves the same.
    CellView loose;
    // With no owning object there is nothing to search for a renderer, so Initialize has to cope
    // with a missing owner and still store the blocked state.
    loose.Initialize(Config(), true);
    loose.SetHighlight(true);
    EXPECT_TRUE(loose.IsBlocked());
    EXPECT_EQ(loose.CurrentColor(), Color::White());
}

}  // namespace
