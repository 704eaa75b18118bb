/*
 * Drives energy flow through the whole booted game rather than through single systems: cards are
 * dragged onto a real board, and the resulting components, views, log lines and pixels are read
 * back. The fixture wires one small network before each test, and all helpers look pieces up by
 * cell, so they need an occupant on the cell they are given. Time passes only through frames
 * stepped on the test harness. Waits for a pulse or a plan are therefore bounded by a number of
 * frames, and a log line serves as the signal that a plan is complete.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "Code/Configs/PlaceableItemsConfig.h"
#include "Code/ECS/Components/Puzzle/EnergyAvailableComponent.h"
#include "Code/ECS/Components/Puzzle/EnergyConsumerComponent.h"
#include "Code/ECS/Components/Puzzle/EnergyNodeComponent.h"
#include "Code/ECS/Components/Puzzle/EnergyWaveRuntime.h"
#include "Code/ECS/Components/Puzzle/PlaceableObjectComponent.h"
#include "Code/Statics/EnergyTopology.h"
#include "Code/Views/PortsView.h"
#include "Code/Views/PortsWavePlayable.h"
#include "Code/Views/WireBehaviour.h"
#include "Code/Views/WireWavePlayable.h"
#include "Engine/Core/Format.h"
#include "Engine/Render/Image.h"
#include "Tests/Game/BuildScreen/BuildGame.h"

namespace {

using Engine::Vec2;
using Engine::Vec3;
using GameTests::BuildGame;
using Type = PlaceableObjectType;

// The first location's second level (5 x 5, centre (2, 2), generator (2, 1)),
// wired by dragging cards with the real pointer: a wire left of the generator,
// a turret at the wire's end, a solar panel right of the generator and a
// multiplier below it.
class WiredBoard : public ::testing::Test {
protected:
    BuildGame game;

    void SetUp() override {
        ASSERT_TRUE(game.booted);
        EXPECT_TRUE(EnergyTopology::Dirty) << "level set-up marks the topology";
        game.StartBuild();
        game.Session().CombatCoins = 100;  // enough for all four
        // The hand is set explicitly because Place can only drag a card that is present. One card
        // of each type covers the four placements below.
        const BuildingPhaseUI::Hand hand{Data(Type::Wire), Data(Type::Turret1), Data(Type::SolarPanel),
                                         Data(Type::Multiplier)};
        game.Screen().RefreshItems(&hand);
        game.test.Step();
        Place(Type::Wire, 1, 1);
        Place(Type::Turret1, 0, 1);
        Place(Type::SolarPanel, 3, 1);
        Place(Type::Multiplier, 2, 0);
    }

    // Returns the first config entry of the type, skipping empty entries, or null when the config
    // has none.
    const PlaceableItemData* Data(Type type) {
        for (const auto& item : game.Scene().Resolve<PlaceableItemsConfig>()->Items())
            if (item && item->Type() == type) return &*item;
        return nullptr;
    }
    // Drags the first card of the type from the centre of its icon to the cell and steps one more
    // frame before checking the occupant. It returns right after the drop, so the loop does not go
    // on over a list of cards that the placement may have changed. A failed assertion here leaves
    // only Place, and the set-up goes on to the next card.
    void Place(Type type, int x, int y) {
        for (PlaceableItemUI* card : game.Cards())
            if (card->Data()->Type() == type) {
                game.Drag(BuildGame::CentreOf(*card->Icon()), game.CellOnScreen(x, y));
                game.test.Step();
                ASSERT_GE(game.Cell(x, y).OccupantEntity, 0) << ToString(type) << " placed";
                return;
            }
        FAIL() << "no card for " << ToString(type);
    }

    int At(int x, int y) { return game.Cell(x, y).OccupantEntity; }
    template <class T>
    T& Get(int e) {
        return game.World().GetPool<T>().Get(e);
    }
    Engine::SceneObject& ObjectAt(int x, int y) {
        return Get<PlaceableObjectComponent>(At(x, y)).PlaceableBehaviour->Owner();
    }
    // Packs the visible stubs into a mask: up is 1, right 2, down 4 and left 8. A stub that is not
    // assigned counts as hidden. A piece with stubs up and left gives 1 | 8 = 9.
    int StubsAt(int x, int y) {
        const PortsView& view = *Get<EnergyNodeComponent>(At(x, y)).PortsView;
        int mask = 0, bit = 1;
        for (const auto* stub : {&view.Up, &view.Right, &view.Down, &view.Left}) {
            if (stub->Get() && stub->Get()->ActiveSelf()) mask |= bit;
            bit <<= 1;
        }
        return mask;
    }
    EnergyWaveRuntime& Runtime() {
        return Get<EnergyWaveRuntime>(game.World().Filter<EnergyWaveRuntime>().End().GetFirst());
    }
    // Steps until a planning cycle that reaches `nodes` nodes has been logged.
    bool StepToPlanOf(int nodes) {
        // The comma ends the number, so a wait for 5 nodes does not accept a line about 50. A
        // matching line already in the log also satisfies the wait, so a test that needs a fresh
        // plan clears the log first.
        const std::string prefix = "[WaveRouter] Plans done. NodesPlanned=" + std::to_string(nodes) + ",";
        return game.test.StepUntil([&] { return !game.test.Log().WithPrefix(prefix).empty(); }, 600);
    }
    Engine::Transform& WireSphere() {
        return *ObjectAt(1, 1).GetComponent<WireWavePlayable>()->Straight.Spheres.at(0);
    }
};

TEST_F(WiredBoard, PowersTheTurretShapesTheWireAndShowsTheStubs) {
    const int turret = At(0, 1);
    const float need = Get<EnergyConsumerComponent>(turret).NeedPerSec;
    // The need is a divisor below, so a zero would make the expected factor meaningless.
    ASSERT_GT(need, 0.0f);
    // (generator 2 + panel 1) x multiplier 2 = 6 per second.
    EXPECT_FLOAT_EQ(Get<EnergyAvailableComponent>(turret).Factor, std::min(6.0f / need, 1.0f));
    EXPECT_FLOAT_EQ(Get<EnergyAvailableComponent>(turret).ProvidedPerSec, std::min(need, 6.0f));

    auto& wire = *ObjectAt(1, 1).GetComponent<WireBehaviour>();
    EXPECT_TRUE(wire.StraightGO->ActiveSelf());
    EXPECT_FALSE(wire.CornerGO->ActiveSelf() || wire.TJunctionGO->ActiveSelf() || wire.CrossGO->ActiveSelf());
    EXPECT_NEAR(wire.GetTransform().EulerAngles().y, 90.0f, 1e-3f) << "the generator on its right, the turret left";

    EXPECT_EQ(StubsAt(2, 1), 2 | 4 | 8) << "the generator: panel, multiplier and wire, not the reserved centre";
    // Each outer piece shows just the stub that faces its one neighbour: the turret its right one
    // towards the wire, the panel its left one and the multiplier its upper one towards the
    // generator.
    EXPECT_EQ(StubsAt(0, 1), 2);
    EXPECT_EQ(StubsAt(3, 1), 8);
    EXPECT_EQ(StubsAt(2, 0), 1);
}

TEST_F(WiredBoard, PulsesRunOutwardFromTheGeneratorAndASaleStopsThem) {
    game.test.Log().Clear();
    ASSERT_TRUE(StepToPlanOf(5));
    const EnergyWaveRuntime& rt = Runtime();
    const auto lines = game.test.Log().WithPrefix("[WaveRouter]");
    ASSERT_GE(lines.size(), 2u);
    // The last two router lines must be the start and the end of the same rebuild. The runtime
    // already holds the new generation by then, so the previous one is one less.
    EXPECT_EQ(lines[lines.size() - 2],
              Engine::Format("[WaveRouter] Rebuild start. PrevGen={0} -> NextGen={1}. ", rt.Generation - 1,
                             rt.Generation) +
                  "Generators=1, GenNet=5, ProdPerSec=6.000, Seg=(1.400)");
    EXPECT_EQ(lines.back(), "[WaveRouter] Plans done. NodesPlanned=5, MaxDepth=2, " +
                                Engine::Format("Cycle={0:F3}, Start={1:F3}", rt.CycleDuration, rt.CycleStartTime));
    // 4.2 is three segments of 1.4, as many as there are depths from 0 to the maximum of 2.
    EXPECT_NEAR(rt.CycleDuration, 4.2f, 1e-4f);

    // The wire's sphere crosses from the generator's side (+X) to the turret's (-X).
    Engine::Transform& sphere = WireSphere();
    // Positions are taken only while the sphere is active, since an inactive sphere's position
    // says nothing about the pulse. Frames without a pulse are skipped but still count towards the
    // limit of 400.
    std::vector<float> xs;
    for (int frame = 0; frame < 400 && xs.size() < 6; ++frame) {
        game.test.Step();
        if (sphere.Owner().ActiveSelf()) xs.push_back(sphere.Position().x);
    }
    ASSERT_GE(xs.size(), 6u) << "the wire's pulse shows";
    // Six samples give five steps, and four must go left. One step may differ, for instance when a
    // new pulse begins back on the generator's side.
    int leftward = 0;
    for (std::size_t i = 1; i < xs.size(); ++i)
        if (xs[i] < xs[i - 1]) ++leftward;
    EXPECT_GE(leftward, 4) << "moving towards the turret between frames";
    const float generatorX = ObjectAt(2, 1).GetTransform().Position().x;
    const float turretX = ObjectAt(0, 1).GetTransform().Position().x;
    for (float x : xs) {
        EXPECT_LE(x, generatorX);
        EXPECT_GE(x, turretX);
    }

    // The turret's lane from its right edge carries the pulse inward.
    auto& lanes = *ObjectAt(0, 1).GetComponent<PortsWavePlayable>();
    ASSERT_TRUE(game.test.StepUntil([&] { return lanes.Right.Sphere->Owner().ActiveSelf(); }, 400));
    EXPECT_FALSE(lanes.Left.Sphere->Owner().ActiveSelf());
    EXPECT_FALSE(lanes.Up.Sphere->Owner().ActiveSelf());

    // Sold over the trash: the turret loses its energy in the frame of the sale.
    const int turret = At(0, 1);
    const Vec2 from = game.CellOnScreen(1, 1);
    const Vec2 trash = BuildGame::CentreOf(*game.Ui().GameContainerUI->TrashDropZone);
    game.test.PointerDown(from);
    game.test.Step();
    // The pointer covers the way in ten equal moves with a frame after each, so the drag is seen
    // in progress. At i = 10 the factor is 1 and the pointer is exactly over the trash.
    for (int i = 1; i <= 10; ++i) {
        game.test.PointerMove(from + (trash - from) * (static_cast<float>(i) / 10.0f));
        game.test.Step();
    }
    game.test.PointerUp(trash);
    // An empty cell has the occupant -1. The turret is checked straight after this wait with no
    // further step, which is what ties the loss of energy to the frame of the sale.
    ASSERT_TRUE(game.test.StepUntil([&] { return At(1, 1) == -1; }, 10));
    EXPECT_FLOAT_EQ(Get<EnergyAvailableComponent>(turret).Factor, 0.0f);
    EXPECT_FLOAT_EQ(Get<EnergyAvailableComponent>(turret).ProvidedPerSec, 0.0f);

    // Its pulse stops when the running cycle ends.
    game.test.Log().Clear();
    // Without the wire the generator still reaches the panel and the multiplier, which makes three
    // nodes. The turret is cut off and must lose its incoming direction.
    ASSERT_TRUE(StepToPlanOf(3));
    game.test.Step();
    EXPECT_EQ(Get<EnergyNodeComponent>(turret).InDir, Direction4::None);
    EXPECT_FALSE(lanes.Right.Sphere->Owner().ActiveSelf());
}

// With ROOF_SCREENSHOT_DIR set the frame is also written there as energy-pulses.png.
TEST_F(WiredBoard, ScreenshotShowsThePulseSpheresInFlight) {
    try {
        // A trial render comes first, so that a machine that cannot render skips the test before
        // any frames are spent on waiting for the pulse.
        game.test.RenderOffscreen(720, 1280);
    } catch (const std::runtime_error& e) {
        GTEST_SKIP() << e.what();
    }
    ASSERT_TRUE(StepToPlanOf(5));
    Engine::Transform& sphere = WireSphere();
    // Halfway between the wire's centre and its end: clearly in flight.
    ASSERT_TRUE(game.test.StepUntil(
        [&] {
            const float dx = sphere.Position().x - ObjectAt(1, 1).GetTransform().Position().x;
            return sphere.Owner().ActiveSelf() && dx < -0.15f && dx > -0.35f;
        },
        600));
    // No frame is stepped between the wait and this render, so the sphere's position read below is
    // the one in the picture.
    const Engine::Image image = game.test.RenderOffscreen(720, 1280);
    // Saving the picture is optional. The pixel check below runs with or without the variable.
    if (const char* dir = std::getenv("ROOF_SCREENSHOT_DIR")) {
        std::filesystem::create_directories(dir);
        EXPECT_TRUE(Engine::WritePng(image, (std::filesystem::path(dir) / "energy-pulses.png").string()));
    }
    const Vec2 at = game.ScreenOf(sphere.Position());
    const Engine::Color c = image.At(at);
    EXPECT_GT(c.g, 0.6f) << "a bright sphere over the wire";
    EXPECT_GT(c.b, 0.6f);
}

}  // namespace
