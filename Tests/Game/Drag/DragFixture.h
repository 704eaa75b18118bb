/*
 * Builds a small playable board on which tests press, move and release a pointer and then read the
 * outcome. SetUp creates the camera, the cells and the display before the container, which
 * afterwards injects them into the items made by MakeItem. Tests aim through OnCell and OnItem,
 * which project world points with the scene's own camera, and the pointer helpers run a frame so
 * that results can be read on return. The session's phase and shared drag lock are the state that
 * tests change or watch in between.
 */
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "Code/Configs/GridConfig.h"
#include "Code/Configs/PlaceableItemData.h"
#include "Code/Configs/PlaceableItemsConfig.h"
#include "Code/Data/GameEvents.h"
#include "Code/Data/SessionData.h"
#include "Code/Views/UI/GameContainerUI.h"
#include "Code/Views/UI/GameUI.h"
#include "Code/Views/CellView.h"
#include "Code/Views/PlaceableDraggable.h"
#include "Engine/Cameras/Camera.h"
#include "Engine/Content/AssetDatabase.h"
#include "Engine/Core/Fields.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Core/Screen.h"
#include "Engine/Core/Time.h"
#include "Engine/Di/DiContainer.h"
#include "Engine/Physics/BoxCollider.h"
#include "Engine/Physics/LayerMask.h"
#include "Engine/Physics/LayerTable.h"
#include "Engine/Physics/PhysicsWorld.h"
#include "Engine/Render/SpriteRenderer.h"
#include "Engine/TestKit/TestHost.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Text.h"
#include "Tests/Game/FieldWriter.h"

namespace DragTests {

using Engine::SceneObject;
using Engine::Vec2;
using Engine::Vec3;
using Type = PlaceableObjectType;

using TestFields::FieldWriter;
using TestFields::SetField;

// Objects carry these numbers and Layers() ties them to names, so both sides must use the same
// constants.
constexpr int GridCellLayer = 3;
constexpr int DraggableLayer = 8;
constexpr float BoardHeight = 0.5f;           // cell centres; the board plane handed to Setup is 0
// BoardHeight plus half the 0.2 collider height given in SetUp: 0.5 + 0.1. It has to follow if
// either changes.
constexpr float CellTop = 0.6f;               // top face of a cell collider
// The camera's forward direction flattened to the ground is (0, 0, 1), here times the item's
// default offset length of 0.35.
const Vec3 ForwardOffset{0.0f, 0.0f, 0.35f};  // the camera looks along +Z, tilted down

// Clearing a flag gives a table that lacks that name, while objects keep their layer numbers.
inline Engine::LayerTable Layers(bool withDraggable = true, bool withGridCell = true) {
    Engine::LayerTable layers;
    if (withGridCell) layers.SetName(GridCellLayer, "GridCell");
    if (withDraggable) layers.SetName(DraggableLayer, "PlaceableDraggable");
    return layers;
}

// A 3 x 3 board seen at a slant from the camera's side, items standing on it,
// and the battle display with its trash zone on a screen overlay, run headless
// through the test host. Cell (x, z) has its centre at (x - 1, 0.5, z - 1); its
// collider leaves a gap of 0.1 to its neighbours. Cell (2, 2) is blocked.
class DragBoard : public ::testing::Test {
public:
    // Members are destroyed in reverse order: first the container, then the host with its runtime,
    // and last the session, events and configs whose addresses were handed out. Keep that order
    // when adding members.
    SessionData session;
    GameEvents events;
    PlaceableItemsConfig items{
        PlaceableItemsConfig::Values{.Items = {
                                         PlaceableItemData({.Type = Type::Turret1, .CombatCost = 5}),
                                         PlaceableItemData({.Type = Type::Wire, .CombatCost = 7}),
                                     }}};
    GridConfig grid{GridConfig::Values{}};
    Engine::TestHost host{Options()};
    std::unique_ptr<Engine::DiContainer> container;

    Engine::Scene* scene = nullptr;
    Engine::Camera* camera = nullptr;
    CellView* cells[3][3] = {};
    GameUI* gameUI = nullptr;
    GameContainerUI* battle = nullptr;
    Engine::RectTransform* trashZone = nullptr;
    SceneObject* priceBox = nullptr;
    Engine::Text* priceText = nullptr;

    // Static because it runs inside the initializer of host, when the members declared after it do
    // not exist yet.
    static Engine::TestHostOptions Options() {
        Engine::TestHostOptions options;
        options.ProjectContextTemplate = "";
        return options;
    }

    void SetUp() override {
        // Projected positions depend on the screen size, so it is set before BuildBattleDisplay
        // makes the first projection.
        Engine::Screen::SetSize(800, 600);
        host.Host().GetPhysics().SetLayers(Layers());
        scene = &host.GetRuntime().CreateScene("Game", 1);
        scene->SetLive(true);
        host.GetRuntime().SetActiveScene(scene);
        // Items can be picked up in the build phase, so without this a Press would start no drag.
        session.Phase = GamePhase::Build;

        SceneObject* eye = scene->CreateObject("Camera");
        // The view drops 2 units for each unit along Z, so along the central ray a plane 0.1 lower
        // is met 0.05 further on. Expected ground points therefore need the right height.
        eye->GetTransform().SetPosition({0.0f, 8.0f, -4.0f});
        eye->GetTransform().LookAt({0.0f, 0.0f, 0.0f});
        camera = eye->AddComponent<Engine::Camera>();

        for (int x = 0; x < 3; ++x)
            for (int z = 0; z < 3; ++z) {
                SceneObject* o = scene->CreateObject("Cell_" + std::to_string(x) + "_" + std::to_string(z));
                o->SetLayer(GridCellLayer);
                o->GetTransform().SetPosition(CellCenter(x, z));
                o->AddComponent<Engine::BoxCollider>()->SetSize({0.9f, 0.2f, 0.9f});
                o->AddComponent<Engine::SpriteRenderer>();
                cells[x][z] = o->AddComponent<CellView>();
                cells[x][z]->Initialize(grid, x == 2 && z == 2);
            }

        // Needs the camera, since the trash zone is placed by projecting a cell, and must precede
        // the container, which binds the gameUI created here.
        BuildBattleDisplay();

        container = std::make_unique<Engine::DiContainer>();
        container->BindInstance<SessionData>(&session);
        container->BindInstance<GameEvents>(&events);
        container->BindInstance<GameUI>(gameUI);
        container->BindInstance<PlaceableItemsConfig>(&items);
        container->Build();
        host.Step();
    }

    // The time scale is global and some tests halve it; left alone, it would slow down the tests
    // that follow.
    void TearDown() override { Engine::Time::State().TimeScale = 1.0f; }

    // The trash zone sits on screen over cell (0, 0), so a release there could also set the item down.
    void BuildBattleDisplay() {
        gameUI = scene->CreateObject("GameUI")->AddComponent<GameUI>();
        SceneObject* canvas = scene->AddRoot(UiObject("Canvas"));
        canvas->AddComponent<Engine::Canvas>();
        SceneObject* panel = canvas->AddChild(UiObject("Battle"));
        // Stretched anchors with no extra size make the panel fill the canvas, so its lower left
        // corner is that of the screen.
        Rt(panel).SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
        Rt(panel).SetSizeDelta({0.0f, 0.0f});
        battle = panel->AddComponent<GameContainerUI>();

        SceneObject* zone = panel->AddChild(UiObject("TrashZone"));
        trashZone = &Rt(zone);
        // Anchored at the lower left corner, the zone can take the pixel position from OnCell
        // directly as its anchored position.
        trashZone->SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
        trashZone->SetAnchoredPosition(OnCell(0, 0));
        trashZone->SetSizeDelta({30.0f, 30.0f});

        priceBox = panel->AddChild(UiObject("TrashPrice"));
        priceText = priceBox->AddChild(UiObject("PriceText"))->AddComponent<Engine::Text>();
        // A marker that lets a test tell a price text nobody wrote to from one that was changed.
        priceText->SetText("untouched");

        battle->TrashDropZone = trashZone;
        battle->TrashPriceContainer = priceBox;
        battle->TrashPriceText = priceText;
        gameUI->GameContainerUI = battle;
    }

    // The RectTransform has to be supplied at construction. The caller owns the result until
    // AddRoot or AddChild takes it over and hands back a plain pointer.
    static std::unique_ptr<SceneObject> UiObject(const std::string& name) {
        return std::make_unique<SceneObject>(name, std::make_unique<Engine::RectTransform>());
    }
    // The cast is unchecked, so pass just objects made by UiObject.
    static Engine::RectTransform& Rt(SceneObject* o) { return static_cast<Engine::RectTransform&>(o->GetTransform()); }

    // ---- Board and items ----

    static Vec3 CellCenter(int x, int z) { return {static_cast<float>(x - 1), BoardHeight, static_cast<float>(z - 1)}; }
    CellView& Cell(int x, int z) { return *cells[x][z]; }
    bool Highlighted(int x, int z) { return Cell(x, z).CurrentColor() == grid.CellHighlightColor(); }
    int HighlightedCount() {
        int n = 0;
        for (int x = 0; x < 3; ++x)
            for (int z = 0; z < 3; ++z) n += Highlighted(x, z) ? 1 : 0;
        return n;
    }

    // An item standing on cell (x, z), set up as the placement system sets one up.
    PlaceableDraggable* MakeItem(int x, int z, int entityId, Type type = Type::Turret1) {
        SceneObject* o = scene->CreateObject("Item_" + std::to_string(entityId));
        o->SetLayer(DraggableLayer);
        o->GetTransform().SetPosition(CellCenter(x, z));
        auto* box = o->AddComponent<Engine::BoxCollider>();
        // Raised by half its height, the box reaches from the item's position to 0.6 above it,
        // which is the point OnItem aims at.
        box->SetSize({0.6f, 0.6f, 0.6f});
        box->SetCenter({0.0f, 0.3f, 0.0f});
        // Injection comes after the component is enabled, so the item does not yet listen for
        // phase requests. A test that needs this must disable and re-enable it.
        PlaceableDraggable* drag = container->AddComponentInjected<PlaceableDraggable>(*o);
        // The plane passed is 0, not the real 0.5, so a test can see the item pick up the height
        // from a cell.
        drag->Setup(&session, nullptr, Engine::AllLayers, 0.0f, entityId);
        drag->SetMeta(type);
        // Marked by hand and without a check: placing a second item on the same cell goes
        // unnoticed.
        Cell(x, z).SetOccupied(true);
        return drag;
    }
    static Vec3 Position(const PlaceableDraggable* drag) { return drag->GetTransform().Position(); }
    static bool CollidersOn(const PlaceableDraggable* drag) {
        return drag->GetComponent<Engine::BoxCollider>()->Enabled();
    }

    // ---- Pointer ----

    Vec2 ScreenOf(const Vec3& world) const {
        const Vec3 p = camera->WorldToScreenPoint(world);
        return {p.x, p.y};
    }
    Vec2 OnCell(int x, int z) const { return ScreenOf(CellCenter(x, z)); }
    Vec2 OnItem(const PlaceableDraggable* drag) const { return ScreenOf(Position(drag) + Vec3(0.0f, 0.6f, 0.0f)); }
    // Where the pointer's ray meets the horizontal plane at `height`.
    Vec3 PointerOnPlane(const Vec2& screen, float height) const {
        const Engine::Ray ray = camera->ScreenPointToRay(screen);
        // Solves Origin.y + t * Direction.y = height. A ray starting at 8 with a slope of -2 meets
        // 0.5 at t = (0.5 - 8) / -2 = 3.75. A horizontal ray would divide by zero, so the camera
        // must look down or up.
        return ray.GetPoint((height - ray.Origin.y) / ray.Direction.y);
    }

    // The event is handed over before the frame runs, so on return its effect and one frame of
    // item movement are both visible. MoveTo and Release work the same way.
    void Press(const Vec2& at) {
        host.PointerDown(at);
        host.Step();
    }
    void MoveTo(const Vec2& at) {
        host.PointerMove(at);
        host.Step();
    }
    void Release(const Vec2& at) {
        host.PointerUp(at);
        host.Step();
    }
    // Steps until the shared drag lock is free again; false when it stays set.
    bool UntilLockFree(int maxFrames = 120) {
        // The default of 120 frames is 2 seconds at 60 frames a second, or 1 second of game time
        // at half speed, well beyond the 0.22 seconds of a glide back.
        return host.StepUntil([&] { return !session.IsAnyDragActive; }, maxFrames);
    }
};

// Compares by axis, so a failure shows which component is off.
inline void ExpectVecNear(const Vec3& actual, const Vec3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

}  // namespace DragTests
