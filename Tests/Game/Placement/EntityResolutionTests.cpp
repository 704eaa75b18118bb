#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PlacementFixture.h"

namespace PlacementTests {
namespace {

// An entity described by the components it carries: P placeable, N node, W wire,
// R producer, C consumer, M transformer, T turret, X only a conducting tag.
struct Made {
    const char* Parts;
    int GridIndex = -1;      // of its placeable part
    bool Before = false;     // made before the snapshot
    bool GainsWire = false;  // gets a wire after the snapshot
};

class EntityResolution : public PlacementFixture {
public:
    void SetUp() override {
        PlacementFixture::SetUp();
        Start();
    }

    int MakeEntity(const Made& m) {
        const int e = world->NewEntity();
        for (const char* p = m.Parts; *p; ++p) {
            switch (*p) {
                case 'P':
                    world->GetPool<PlaceableObjectComponent>().Add(e).GridIndex = m.GridIndex;
                    break;
                case 'N':
                    world->GetPool<EnergyNodeComponent>().Add(e);
                    break;
                case 'W':
                    world->GetPool<WireComponent>().Add(e);
                    break;
                case 'R':
                    world->GetPool<EnergyProducerComponent>().Add(e);
                    break;
                case 'C':
                    world->GetPool<EnergyConsumerComponent>().Add(e);
                    break;
                case 'M':
                    world->GetPool<TransformerComponent>().Add(e);
                    break;
                case 'T':
                    world->GetPool<TurretComponent>().Add(e);
                    break;
                case 'X':
                    world->GetPool<ConductiveTagComponent>().Add(e);
                    break;
                default:
                    ADD_FAILURE() << "unknown part " << *p;
            }
        }
        return e;
    }

    // Makes the `Before` entities, takes the snapshot, then makes the others.
    ObjectPlacementSystem::SnapshotData MakeAround(const std::vector<Made>& made, std::vector<int>& ids) {
        ids.assign(made.size(), -1);
        for (std::size_t i = 0; i < made.size(); ++i)
            if (made[i].Before) ids[i] = MakeEntity(made[i]);
        ObjectPlacementSystem::SnapshotData before = placement->Snapshot();
        for (std::size_t i = 0; i < made.size(); ++i)
            if (!made[i].Before) ids[i] = MakeEntity(made[i]);
        for (std::size_t i = 0; i < made.size(); ++i)
            if (made[i].GainsWire) world->GetPool<WireComponent>().Add(ids[i]);
        return before;
    }
};

struct MainCase {
    const char* Name;
    Type ItemType;
    std::vector<Made> Entities;  // in the order they are made
    int Winner;                  // index into Entities; -1: none
};

const MainCase mainCases[] = {
    // A wire's placeable part with its wire beats a bare node.
    {"WireWithPlaceableBeatsNode", Type::Wire, {{"N"}, {"PW"}}, 1},
    // A bare wire (100) beats a placeable node (50 + 20 + 10).
    {"BareWireBeatsPlaceableNode", Type::Wire, {{"W"}, {"PN"}}, 0},
    {"SolarProducerBeatsBarePlaceable", Type::SolarPanel, {{"P"}, {"NR"}}, 1},
    // The producer spoils the bare-placeable bonus: 70 against 150.
    {"MultiplierTransformerWins", Type::Multiplier, {{"PNR"}, {"PM"}}, 1},
    {"TurretBeatsConsumer", Type::Turret2, {{"C"}, {"T"}}, 1},
    // A kind's own component counts only for its kind: a wire part is no turret.
    {"WireScoresNothingForATurret", Type::Turret1, {{"PW"}, {"PC"}}, 1},
    {"GeneratorUsesTheTurretRow", Type::Generator, {{"NR"}, {"T"}}, 1},
    // 80 each: the tie goes to the first collected, and placeables are collected before nodes.
    {"TieGoesToTheFirstCollected", Type::Turret1, {{"NT"}, {"PN"}}, 1},
    {"EqualCandidatesKeepFilterOrder", Type::SolarPanel, {{"PR"}, {"PR"}}, 0},
    {"EntitiesOutsideTheSevenSetsAreNoCandidates", Type::Wire, {{"X"}}, -1},
    {"NothingNew", Type::Wire, {{"PW", -1, true}}, -1},
    // An old entity that gained a wire since the snapshot is new to the wire set.
    {"OldEntityWithANewComponentCounts", Type::Wire, {{"P", -1, true, true}, {"N"}}, 0},
};

class MainEntityScore : public EntityResolution, public ::testing::WithParamInterface<MainCase> {};

TEST_P(MainEntityScore, PicksTheBestScoringNewEntity) {
    const MainCase& c = GetParam();
    std::vector<int> ids;
    ObjectPlacementSystem::SnapshotData before = MakeAround(c.Entities, ids);

    const int resolved = placement->ResolveNewlyCreatedEntity(before, c.ItemType);
    EXPECT_EQ(resolved, c.Winner < 0 ? -1 : ids[static_cast<std::size_t>(c.Winner)]);
}

INSTANTIATE_TEST_SUITE_P(Placement, MainEntityScore, ::testing::ValuesIn(mainCases),
                         [](const auto& testInfo) { return std::string(testInfo.param.Name); });

struct NodeCase {
    const char* Name;
    Type ItemType;
    std::vector<Made> Entities;
    int Main;    // index of the main entity
    int Result;  // index; -1: none
};

const NodeCase nodeCases[] = {
    {"NoNewNodeButMainIsOne", Type::SolarPanel, {{"PN", 3, true}}, 0, 0},
    {"NoNewNodeAndMainIsNone", Type::Turret1, {{"PT", 3}}, 0, -1},
    {"OneNewNodeApart", Type::Wire, {{"PW", 3}, {"N"}}, 0, 1},
    {"MainAmongSeveral", Type::Wire, {{"N"}, {"PNW", 3}, {"N"}}, 1, 1},
    {"SameGridIndexAmongSeveral", Type::Wire, {{"PW", 7}, {"NW"}, {"PN", 3}, {"PN", 7}}, 0, 3},
    {"WireNodeAmongSeveral", Type::Wire, {{"PW", -1}, {"N"}, {"NW"}}, 0, 2},
    {"WireNodeWhenNoGridIndexMatches", Type::Wire, {{"PW", 7}, {"PN", 3}, {"NW"}}, 0, 2},
    {"FirstOfSeveralOtherwise", Type::Multiplier, {{"PM", 7}, {"N"}, {"NW"}}, 0, 1},
    {"FirstOfSeveralWithoutAPlaceableMain", Type::Wire, {{"W"}, {"N"}, {"N"}}, 0, 1},
};

class NodeEntity : public EntityResolution, public ::testing::WithParamInterface<NodeCase> {};

TEST_P(NodeEntity, FindsTheItemsEnergyNode) {
    const NodeCase& c = GetParam();
    std::vector<int> ids;
    ObjectPlacementSystem::SnapshotData before = MakeAround(c.Entities, ids);
    const int resolved = placement->ResolveNewNodeEntity(before, ids[static_cast<std::size_t>(c.Main)], c.ItemType);
    EXPECT_EQ(resolved, c.Result < 0 ? -1 : ids[static_cast<std::size_t>(c.Result)]);
}

INSTANTIATE_TEST_SUITE_P(Placement, NodeEntity, ::testing::ValuesIn(nodeCases),
                         [](const auto& testInfo) { return std::string(testInfo.param.Name); });

// ---- Snapping ----

TEST_F(EntityResolution, SnapChoosesTheNearestViewWithoutRangeAndSkipsCellsWithoutOne) {
    BuildGrid(3);
    const GridComponent& grid = GridOf();
    int cell = -1;
    // Far outside the board beyond the corner (2, 2).
    ASSERT_TRUE(placement->TrySnapToCell({500.0f, 0.0f, 400.0f}, grid, cell));
    EXPECT_EQ(cell, CellEntity(2, 2));
    // On the centre cell, which has no view: one of its neighbours, the first of equals in index order.
    ASSERT_TRUE(placement->TrySnapToCell(CellPosition(1, 1), grid, cell));
    EXPECT_EQ(cell, CellEntity(1, 0));
    // The three-dimensional distance counts: height too.
    Cell(0, 0).View->GetTransform().SetPosition(CellPosition(0, 0) + Engine::Vec3(0.0f, 10.0f, 0.0f));
    ASSERT_TRUE(placement->TrySnapToCell(CellPosition(0, 0), grid, cell));
    EXPECT_NE(cell, CellEntity(0, 0));

    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x) Cell(x, y).View = nullptr;
    EXPECT_FALSE(placement->TrySnapToCell(CellPosition(0, 0), grid, cell));
    EXPECT_EQ(cell, -1);
}

TEST_F(EntityResolution, CellCentreIsComputedAtHeightZero) {
    BuildGrid(4);
    GridConfig config({.CellSize = 1.5f});
    const Engine::Vec3 centre = ObjectPlacementSystem::CellCenterWorld({0, 3}, GridOf(), config);
    EXPECT_FLOAT_EQ(centre.x, -2.25f);
    EXPECT_FLOAT_EQ(centre.y, 0.0f);
    EXPECT_FLOAT_EQ(centre.z, 2.25f);
    const Engine::Vec3 same = ObjectMoveSystem::CellCenterWorld({0, 3}, GridOf(), config);
    EXPECT_EQ(same, centre);
}

}  // namespace
}  // namespace PlacementTests
