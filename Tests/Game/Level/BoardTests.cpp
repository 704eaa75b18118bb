/*
 * Runs level initialisation on small boards and checks the cells, the generator and the blocked
 * cells that come out of it. A test changes Level, Grid or Puzzle, calls Run, then reads the
 * world's components, the scene's objects and the log. Tests with several cases call Fresh before
 * each one, and world or scene lookups made before that call must not be reused. Cell template
 * settings and registered templates outlive Fresh, so a case has to set again whatever an earlier
 * one changed. Unless a test says otherwise the board is 5 by 5 with the generator on (1, 2).
 */
#include <algorithm>
#include <set>

#include "Code/ECS/Components/Puzzle/EnergyConsumerComponent.h"
#include "Code/ECS/Providers/EnergyConsumerComponentProvider.h"
#include "Code/ECS/Providers/PlaceableObjectComponentProvider.h"
#include "Engine/Convert/EntityConverter.h"
#include "Engine/Physics/BoxCollider.h"
#include "Engine/Physics/SphereCollider.h"
#include "LevelFixture.h"

namespace LevelTests {
namespace {

using Engine::Vec3;

// Makes comparisons independent of the order in which cells were blocked. Repeats collapse, so
// comparing the set's size with the list's also reveals a cell listed twice.
std::set<std::pair<int, int>> AsSet(const std::vector<GridCell>& cells) {
    std::set<std::pair<int, int>> out;
    for (const auto& c : cells) out.insert({c.X, c.Y});
    return out;
}

using BoardTest = LevelFixture;

// Sizes, centres and cell positions; the board lies at the roof's height (building at 0, offset 2).
TEST_F(BoardTest, GridHasOneCellPerPlaceWithTheCentreReserved) {
    // Sizes below 1 still give one cell, which is then the centre. The centre is N / 2 on both
    // axes, rounded down, so 4 and 5 both give (2, 2). A cell lies at (index - (N - 1) / 2) *
    // CellSize with a fractional half: for N = 4, x = 0 gives -1.5, and for N = 5 with cells of 2,
    // x = 4 gives 4. The grid's y runs along the world's z.
    const struct {
        int GridSize;
        float CellSize;
        int N;
        GridCell Centre;
        std::vector<std::pair<GridCell, Vec3>> Positions;  // cell, centre in the world
    } cases[] = {
        {0, 1.0f, 1, {0, 0}, {}},
        {-3, 1.0f, 1, {0, 0}, {}},
        {1, 1.0f, 1, {0, 0}, {}},
        {4, 1.0f, 4, {2, 2}, {{{0, 0}, {-1.5f, 2, -1.5f}}, {{3, 3}, {1.5f, 2, 1.5f}}, {{3, 0}, {1.5f, 2, -1.5f}}}},
        {5, 2.0f, 5, {2, 2}, {{{4, 0}, {4, 2, -4}}, {{0, 4}, {-4, 2, 4}}, {{1, 3}, {-2, 2, 2}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "GridSize " << c.GridSize);
        Fresh();
        Level.GridSize = c.GridSize;
        Grid.CellSize = c.CellSize;
        // With no template there is no generator, which leaves the centre as the only blocked
        // cell. Errors logged on the way are not looked at in this test.
        Puzzle.GeneratorPrefab.clear();
        Run();

        GridComponent& grid = GridOf();
        EXPECT_EQ(grid.Width, c.N);
        EXPECT_EQ(grid.Height, c.N);
        EXPECT_FLOAT_EQ(grid.CellSize, c.CellSize);
        EXPECT_EQ(grid.CenterIndex, 0);
        EXPECT_FALSE(grid.DirtyTopology);
        // The list has a place for every cell of the square, the centre included.
        ASSERT_EQ(grid.CellEntities->size(), static_cast<std::size_t>(c.N * c.N));
        EXPECT_EQ(EntitiesWith<CellComponent>().size(), static_cast<std::size_t>(c.N * c.N));

        // Objects are made column by column: x outer, y inner.
        std::vector<std::string> names;
        for (auto* r : RootsNamed("Cell_")) names.push_back(r->Name());
        std::vector<std::string> expectedNames;
        // This order differs from the index order checked below. On a board of 4, Cell_3_1 is made
        // at position 3 * 4 + 1 = 13, counted from 0, yet its GridIndex is 3 + 1 * 4 = 7.
        for (int x = 0; x < c.N; ++x)
            for (int y = 0; y < c.N; ++y)
                expectedNames.push_back("Cell_" + std::to_string(x) + "_" + std::to_string(y));
        EXPECT_EQ(names, expectedNames);

        for (int y = 0; y < c.N; ++y)
            for (int x = 0; x < c.N; ++x) {
                const CellComponent& cell = Cell(x, y);
                const bool centre = x == c.Centre.X && y == c.Centre.Y;
                EXPECT_EQ(cell.GridIndex, x + y * c.N);
                EXPECT_EQ(cell.Position, (GridCell{x, y}));
                EXPECT_EQ(cell.IsCenter, centre);
                EXPECT_EQ(cell.Blocked, centre) << "only the centre is blocked without blocks or a generator";
                EXPECT_EQ(cell.OccupantEntity, -1);
                // View is empty on the centre while CellView() still reaches the hidden tile. Code
                // that needs a usable cell can therefore test View, and code that needs the object
                // goes through CellView().
                EXPECT_EQ(static_cast<bool>(cell.View), !centre);
                ASSERT_TRUE(cell.CellView());
                EXPECT_EQ(cell.CellView()->Owner().ActiveSelf(), !centre) << "the centre's tile is hidden";
            }

        const std::string centreName = "Cell_" + std::to_string(c.Centre.X) + "_" + std::to_string(c.Centre.Y);
        // Find reaches the centre's tile although it is inactive.
        const Vec3 origin = scene->Find(centreName)->GetTransform().Position();
        // With an odd N the middle index equals (N - 1) / 2, so the offset is 0 whatever the cell
        // size. An even board has no cell on the origin; the next test covers it.
        if (c.N % 2 == 1) {
            EXPECT_EQ(origin, Vec3(0, 2, 0)) << "an odd board's centre cell lies on the origin";
        }
        for (const auto& [cell, position] : c.Positions) {
            const std::string name = "Cell_" + std::to_string(cell.X) + "_" + std::to_string(cell.Y);
            EXPECT_EQ(scene->Find(name)->GetTransform().Position(), position) << name;
        }
    }
}

// On a board of 4 the middle falls between indices 1 and 2, and the higher one is taken on both
// axes. That puts the centre at (2 - 1.5) * 1 = 0.5 in x and z.
TEST_F(BoardTest, EvenBoardCentreIsUpAndRightOfTheOrigin) {
    Level.GridSize = 4;
    Puzzle.GeneratorPrefab.clear();
    Run();
    EXPECT_TRUE(Cell(2, 2).IsCenter);
    // Place 10 is 2 + 2 * 4, so the entity list follows GridIndex and not the order in which the
    // objects were made.
    EXPECT_EQ(CellEntity(2, 2), (*GridOf().CellEntities)[10]);
    EXPECT_EQ(scene->Find("Cell_2_2")->GetTransform().Position(), Vec3(0.5f, 2.0f, 0.5f));
}

// Two boards in one test: the first uses the fixture's layers and a template without a collider,
// the second an empty layer table and a template that brings its own collider.
TEST_F(BoardTest, CellsAreTintedAndPutOnTheirLayer) {
    Grid.CellAvailableColor = {0.1f, 0.2f, 0.3f, 0.4f};
    Grid.CellBlockedColor = {0.9f, 0.1f, 0.1f, 1.0f};
    Level.BlocksMode = PlacementMode::Manual;
    Level.ManualBlockedCells = NestedArray<GridCell>({.Objects = {{0, 0}}});
    Run();
    // Goes through View, so it works on available and blocked cells but not on the centre, whose
    // View is empty.
    auto colourOf = [&](int x, int y) { return Cell(x, y).View->GetComponent<Engine::SpriteRenderer>()->GetColor(); };
    EXPECT_EQ(colourOf(4, 4), Grid.CellAvailableColor);
    EXPECT_EQ(colourOf(0, 0), Grid.CellBlockedColor);
    // 3 is the number the fixture's layer table gives the cells' layer; the centre below stays on
    // 0.
    EXPECT_EQ(Cell(4, 4).View->Layer(), 3);
    EXPECT_EQ(scene->Find("Cell_2_2")->Layer(), 0) << "the centre gets no layer";

    // Each cell but the centre gets a thin box to be found by; one the template brings is kept.
    auto* box = Cell(4, 4).View->GetComponent<Engine::BoxCollider>();
    ASSERT_NE(box, nullptr);
    // Cells are 1 apart here, so boxes 0.95 wide leave a gap of 0.05 between neighbours and a
    // point belongs to one cell at most.
    EXPECT_EQ(box->Size(), Vec3(0.95f, 0.1f, 0.95f));
    EXPECT_EQ(box->Center(), Vec3(0.0f));
    // Asking for the base type finds a collider of any shape, so this rules out more than a box.
    EXPECT_EQ(scene->Find("Cell_2_2")->GetComponent<Engine::Collider>(), nullptr);

    // Without the layer's name the cells stay where their template put them.
    Fresh();
    // An empty table no longer knows the layer's name. It has to be replaced before Run, when the
    // cells get their layer.
    layers = Engine::LayerTable();
    auto sphered = CellTemplate("SphereCell");
    sphered->AddComponent<Engine::SphereCollider>();
    Register(std::move(sphered));
    Grid.CellPrefab = "SphereCell";
    Grid.CellSize = 2.0f;
    Run();
    EXPECT_EQ(Cell(4, 4).View->Layer(), 0);
    // The base type counts every shape: one collider in total and no box means the template's
    // sphere is the one that remains.
    EXPECT_EQ(Cell(4, 4).View->GetComponents<Engine::Collider>().size(), 1u);
    EXPECT_EQ(Cell(4, 4).View->GetComponent<Engine::BoxCollider>(), nullptr);
}

// Follows one generator through all the places that record it: the cell, the cell's hidden tile,
// the scene object and the entity's components. These have to agree, because the cell names the
// entity and the entity names the cell by its index.
TEST_F(BoardTest, ManualGeneratorStandsOnItsCell) {
    Level.GeneratorManualXY = {1, 2};
    Run();
    EXPECT_TRUE(Errors().empty()) << Errors()[0];
    const CellComponent& cell = Cell(1, 2);
    ASSERT_GE(cell.OccupantEntity, 0);
    EXPECT_TRUE(cell.Blocked);
    // Only the reference is emptied; the tile object stays in the scene, switched off, as the next
    // line shows.
    EXPECT_FALSE(cell.View) << "the generator covers the cell";
    EXPECT_FALSE(scene->Find("Cell_1_2")->ActiveSelf());

    auto generators = RootsNamed(GeneratorName);
    ASSERT_EQ(generators.size(), 1u);
    // Cell (1, 2) on a board of 5 lies at 1 - 2 = -1 in x and 2 - 2 = 0 in z, at the roof's height
    // of 2.
    EXPECT_EQ(generators[0]->GetTransform().Position(), Vec3(-1.0f, 2.0f, 0.0f));
    const int e = cell.OccupantEntity;
    ASSERT_TRUE(world->GetPool<PlaceableObjectComponent>().Has(e));
    const PlaceableObjectComponent& placed = world->GetPool<PlaceableObjectComponent>().Get(e);
    EXPECT_EQ(placed.ObjectType, PlaceableObjectType::Generator);
    EXPECT_EQ(placed.PlaceableBehaviour.Get(), generators[0]->GetComponent<PlaceableBehaviour>());
    // 1 + 2 * 5 = 11.
    EXPECT_EQ(placed.GridIndex, 11);
    EXPECT_EQ(placed.Level, 1);
    EXPECT_EQ(placed.Entity, e);
    EXPECT_TRUE(world->GetPool<EnergyProducerComponent>().Has(e));
}

// A template may carry its own placeable data. Placement overwrites the type, index and entity,
// keeps the level, and fills in the behaviour only where the template left it empty.
TEST_F(BoardTest, AuthoredPlaceableKeepsItsLevelAndBehaviour) {
    for (bool authoredBehaviour : {false, true}) {
        SCOPED_TRACE(authoredBehaviour ? "behaviour authored" : "behaviour empty");
        Fresh();
        const std::string name = authoredBehaviour ? "WithBehaviour" : "WithoutBehaviour";
        auto tmpl = GeneratorTemplate(name);
        auto* child = tmpl->AddChild(std::make_unique<SceneObject>("Piece"));
        // A second behaviour on a child lets the test tell the authored reference from the root's
        // behaviour, which placement would pick by itself.
        auto* other = child->AddComponent<PlaceableBehaviour>();
        auto& authored = tmpl->AddComponent<PlaceableObjectComponentProvider>()->Value;
        // Deliberately not Generator, so the check below proves that placement replaces it.
        authored.ObjectType = PlaceableObjectType::Turret2;
        authored.Level = 3;
        // The reference points inside the template. After copying it has to lead to the copy's own
        // child, which is what the expected pointer below is taken from.
        if (authoredBehaviour) authored.PlaceableBehaviour = other;
        Register(std::move(tmpl));
        Puzzle.GeneratorPrefab = name;
        Run();

        SceneObject* copy = RootsNamed(name).at(0);
        const PlaceableObjectComponent& placed =
            world->GetPool<PlaceableObjectComponent>().Get(Cell(1, 2).OccupantEntity);
        EXPECT_EQ(placed.ObjectType, PlaceableObjectType::Generator);
        EXPECT_EQ(placed.Level, 3);
        EXPECT_EQ(placed.GridIndex, 11);
        EXPECT_EQ(placed.Entity, Cell(1, 2).OccupantEntity);
        auto* expected = authoredBehaviour ? copy->FindChild("Piece")->GetComponent<PlaceableBehaviour>()
                                           : copy->GetComponent<PlaceableBehaviour>();
        EXPECT_EQ(placed.PlaceableBehaviour.Get(), expected);
    }
}

// Refusals of the generator: the line logged; no generator either way, and blocks still follow.
TEST_F(BoardTest, GeneratorRefusals) {
    // Each refusal logs exactly one error. On the single cell board the only cell is the centre,
    // so a random pick has nothing to choose from. A missing template gives the same line in both
    // modes.
    const struct {
        const char* Name;
        int GridSize;
        PlacementMode Mode;
        GridCell Manual;
        bool Template;
        std::string Error;
    } cases[] = {
        {"centre", 5, PlacementMode::Manual, {2, 2}, true, "[LevelInitSystem] Generator cannot be placed at center."},
        {"right of the board",
         5,
         PlacementMode::Manual,
         {5, 0},
         true,
         "[LevelInitSystem] Generator out of grid: (5, 0)"},
        {"below the board",
         5,
         PlacementMode::Manual,
         {1, -1},
         true,
         "[LevelInitSystem] Generator out of grid: (1, -1)"},
        {"random on a single cell",
         1,
         PlacementMode::Random,
         {},
         true,
         "[LevelInitSystem] No free cells for Random Generator."},
        {"no template",
         5,
         PlacementMode::Manual,
         {1, 2},
         false,
         "[LevelInitSystem] PuzzleConfig.GeneratorPrefab is null."},
        {"no template, random",
         5,
         PlacementMode::Random,
         {},
         false,
         "[LevelInitSystem] PuzzleConfig.GeneratorPrefab is null."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Fresh();
        Level.GridSize = c.GridSize;
        Level.GeneratorMode = c.Mode;
        Level.GeneratorManualXY = c.Manual;
        Level.BlocksMode = PlacementMode::Manual;
        // One corner is blocked to show that the blocks step still runs after a refusal. A board
        // of one cell has no corner besides its centre, so its list stays empty.
        Level.ManualBlockedCells =
            c.GridSize > 1 ? NestedArray<GridCell>({.Objects = {{0, 0}}}) : NestedArray<GridCell>();
        Puzzle.GeneratorPrefab = c.Template ? GeneratorName : "";
        Run();
        EXPECT_EQ(Errors(), std::vector<std::string>{c.Error});
        EXPECT_FALSE(GeneratorCell().has_value());
        EXPECT_TRUE(RootsNamed(GeneratorName).empty());
        // Checks entities as well as scene objects, so a refused generator may not leave a
        // placeable entity behind.
        EXPECT_TRUE(EntitiesWith<PlaceableObjectComponent>().empty());
        if (c.GridSize > 1) {
            EXPECT_TRUE(Cell(0, 0).Blocked) << "blocks follow";
        }
    }
}

// Values outside the enumeration must select neither the manual nor the random path. The block
// list and the count are both filled in, so taking either path by mistake would show up as blocked
// cells.
TEST_F(BoardTest, UnknownPlacementModesPlaceNothingSilently) {
    Level.GeneratorMode = static_cast<PlacementMode>(7);
    Level.BlocksMode = static_cast<PlacementMode>(-1);
    Level.ManualBlockedCells = NestedArray<GridCell>({.Objects = {{0, 0}}});
    Level.RandomBlocksCount = 3;
    Run();
    EXPECT_TRUE(Errors().empty()) << Errors()[0];
    EXPECT_FALSE(GeneratorCell().has_value());
    EXPECT_TRUE(BlockedCells().empty());
}

TEST_F(BoardTest, ManualGeneratorOnACellWithoutEntityIsRefused) {
    // A cell template whose container gives no cell component: every cell object is dropped.
    auto bare = std::make_unique<SceneObject>("BareCell");
    // The template converts to an entity, but that entity has no cell component. This is a later
    // failure than a template that cannot be converted at all.
    bare->AddComponent<Engine::ConvertToEntity>();
    Register(std::move(bare));
    Grid.CellPrefab = "BareCell";
    Level.BlocksMode = PlacementMode::Random;
    Level.RandomBlocksCount = 1;
    Run();
    // A place without an entity counts as taken for the generator and as not free for the blocks,
    // hence have=0. The generator's line comes first because it is placed before the blocks.
    EXPECT_EQ(Errors(), (std::vector<std::string>{
                            "[LevelInitSystem] Generator cell occupied/blocked at (1, 2)",
                            "[LevelInitSystem][Blocks Random] Not enough free cells: need=1, have=0. Skip all.",
                        }));
    const auto& entries = *GridOf().CellEntities;
    // -1 marks a place on the board that has no cell entity.
    EXPECT_TRUE(std::all_of(entries.begin(), entries.end(), [](int e) { return e == -1; }));
    EXPECT_TRUE(RootsNamed("Cell_").empty()) << "the cell objects are destroyed";
    EXPECT_TRUE(RootsNamed(GeneratorName).empty());

    // Random placement finds no cell at all.
    Fresh();
    // Grid.CellPrefab still names BareCell after Fresh, so this board has no cells either.
    Level.GeneratorMode = PlacementMode::Random;
    Run();
    EXPECT_TRUE(log.Contains("[LevelInitSystem] No free cells for Random Generator."));
}

TEST_F(BoardTest, RandomGeneratorTakesAFreeCellOtherThanTheCentre) {
    std::set<std::pair<int, int>> seen;
    for (std::uint64_t seed = 1; seed <= 30; ++seed) {
        Fresh();
        // Seeded just before the run, so a failing seed gives the same choice when it is run
        // again.
        Engine::Random::Seed(seed);
        Level.GridSize = 3;
        Level.GeneratorMode = PlacementMode::Random;
        Run();
        auto cell = GeneratorCell();
        ASSERT_TRUE(cell.has_value());
        EXPECT_FALSE(cell->X == 1 && cell->Y == 1);
        EXPECT_FALSE(Cell(cell->X, cell->Y).View);
        seen.insert({cell->X, cell->Y});
    }
    // A board of 3 has eight cells besides the centre; thirty seeds must reach at least four of
    // them. A choice stuck on one cell would fail here.
    EXPECT_GT(seen.size(), 3u) << "the choice is spread over the free cells";
}

// Without a converter the generator is still created and still takes up its cell, but there is no
// entity to record. The cell ends up blocked with its occupant at -1, unlike the normal case where
// both are set.
TEST_F(BoardTest, GeneratorWithoutConverterStandsOnTheCellWithoutEntity) {
    auto plain = std::make_unique<SceneObject>("PlainGenerator");
    plain->AddComponent<PlaceableBehaviour>();
    Register(std::move(plain));
    Puzzle.GeneratorPrefab = "PlainGenerator";
    Level.BlocksMode = PlacementMode::Random;
    Level.RandomBlocksCount = 22;  // every cell but the centre and the generator's
    Run();

    // The warning is read by position, so exactly two lines must come before it. A new log line
    // during level initialisation would shift it, and this size check then stops the test before
    // the index is used.
    ASSERT_EQ(log.Entries().size(), 4u);
    EXPECT_EQ(log.Entries()[2].Level, Engine::LogLevel::Warning);
    EXPECT_EQ(log.Entries()[2].Text,
              "[LevelInitSystem] Converter instantiate failed, fallback to Instantiate: Template 'PlainGenerator' has "
              "no ConvertToEntity on its root.");
    EXPECT_EQ(Errors(), std::vector<std::string>{"[LevelInitSystem] Converter entity for generator not found."});
    auto objects = RootsNamed("PlainGenerator");
    ASSERT_EQ(objects.size(), 1u);
    EXPECT_EQ(objects[0]->GetTransform().Position(), Vec3(-1.0f, 2.0f, 0.0f));
    const CellComponent& cell = Cell(1, 2);
    EXPECT_TRUE(cell.Blocked);
    EXPECT_FALSE(cell.View);
    EXPECT_EQ(cell.OccupantEntity, -1);
    // BlockedCells leaves out the centre and, as other tests show, a generator's cell that holds
    // an entity. Here that cell has no occupant, so it is counted: 22 + 1 = 23.
    EXPECT_EQ(BlockedCells().size(), 23u) << "22 random blocks plus the generator's cell, which blocks keep away from";
}

// Converts the object it sits on as soon as it is created: a generator piece with its own entity.
class ConvertOnCreate : public Engine::Behaviour {
    ENGINE_COMPONENT(ConvertOnCreate)
public:
    // Copies are made from a template during Run, so the world cannot be handed to each one; it is
    // shared here instead. It must be set before a copy is created, because OnCreate dereferences
    // it unchecked.
    static inline Engine::Ecs::World* Target = nullptr;

protected:
    void OnCreate() override { Engine::EntityConverter::ConvertObject(Owner(), *Target); }
};

// A generator whose conversion makes two entities: the root's and a piece's. The
// node-and-producer one is taken whichever comes first; an older entity never is.
TEST_F(BoardTest, NewEntityIsTheBestScoringOne) {
    // Bit flags, so one int describes all the parts an object holds: Node | Producer is 2 | 4 = 6,
    // and held & Node picks the node out again.
    enum Pieces { Placeable = 1, Node = 2, Producer = 4, Consumer = 8 };
    // The piece is converted before the root, so it is met first. In the second row the later root
    // must score higher to win, while in the third the scores tie and the earlier piece stays
    // chosen. The last row has no piece, and its root holds none of the parts that score.
    const struct {
        const char* Name;
        int Root, Piece;
        bool TakesRoot;
    } cases[] = {
        {"piece made first holds node and producer", Placeable, Node | Producer, false},
        {"root holds node and producer", Node | Producer, Placeable, true},
        {"equal scores: the first met", Node, Node, false},
        {"node beats producer and placeable", Producer | Placeable, Node, false},
        {"a lone entity scoring nothing is still taken", Consumer, 0, true},
    };
    int index = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Fresh();
        ConvertOnCreate::Target = world.get();
        // An item that was there before the generator is never a candidate.
        const int older = world->NewEntity();
        // Holds the same pair as the best new entity and was made before it, so if older entities
        // were considered this one could be chosen.
        world->GetPool<EnergyNodeComponent>().Add(older);
        world->GetPool<EnergyProducerComponent>().Add(older);

        auto addComponents = [](SceneObject& o, int held) {
            o.AddComponent<Engine::ConvertToEntity>();
            if (held & Placeable) o.AddComponent<PlaceableObjectComponentProvider>();
            if (held & Node) o.AddComponent<EnergyNodeComponentProvider>();
            if (held & Producer) o.AddComponent<EnergyProducerComponentProvider>();
            if (held & Consumer) o.AddComponent<EnergyConsumerComponentProvider>();
        };
        // Each case gets its own template name, since templates registered for earlier cases are
        // still there after Fresh.
        const std::string name = "Generator" + std::to_string(index++);
        auto tmpl = std::make_unique<SceneObject>(name);
        addComponents(*tmpl, c.Root);
        tmpl->AddComponent<PlaceableBehaviour>();
        if (c.Piece) {
            auto* piece = tmpl->AddChild(std::make_unique<SceneObject>("Piece"));
            addComponents(*piece, c.Piece);
            // Makes the copied piece convert itself on creation, before level initialisation
            // converts the root. Without it the generator would not yield the two entities in the
            // expected order.
            piece->AddComponent<ConvertOnCreate>();
        }
        Register(std::move(tmpl));
        Puzzle.GeneratorPrefab = name;
        Run();

        SceneObject* copy = RootsNamed(name).at(0);
        const int rootEntity = copy->GetComponent<Engine::ConvertToEntity>()->ConvertedEntity();
        const int taken = Cell(1, 2).OccupantEntity;
        ASSERT_GE(taken, 0) << (Errors().empty() ? "" : Errors()[0]);
        EXPECT_NE(taken, older);
        if (c.TakesRoot) {
            EXPECT_EQ(taken, rootEntity);
        } else {
            const int pieceEntity =
                copy->FindChild("Piece")->GetComponent<Engine::ConvertToEntity>()->ConvertedEntity();
            EXPECT_LT(pieceEntity, rootEntity) << "the piece is converted first";
            EXPECT_EQ(taken, pieceEntity);
        }
        // Whichever entity is taken, it is linked to the behaviour on the root. In the first row
        // that entity comes from the piece and starts without a placeable component, so placement
        // has to add one.
        EXPECT_EQ(world->GetPool<PlaceableObjectComponent>().Get(taken).PlaceableBehaviour.Get(),
                  copy->GetComponent<PlaceableBehaviour>());
    }
    // The static pointer outlives the fixture's world, so it is cleared once the cases are done.
    ConvertOnCreate::Target = nullptr;
}

// Manual blocks: entries outside the board are reported and skipped; one on the
// centre cancels the whole list; the generator's cell is skipped silently.
TEST_F(BoardTest, ManualBlocks) {
    // In the second row (0, 0) is valid and comes before the centre, yet stays unblocked: entries
    // have to be collected first and applied only when the whole list has been read. In the third
    // row (9, 9) is not reported, because reading stops at the centre.
    const struct {
        const char* Name;
        std::vector<GridCell> Entries;
        std::vector<std::string> Errors;
        std::vector<GridCell> Blocked;
    } cases[] = {
        {"two corners", {{0, 0}, {4, 4}}, {}, {{0, 0}, {4, 4}}},
        {"the centre last blocks nothing",
         {{0, 0}, {5, 1}, {2, 2}},
         {"[LevelInitSystem][Blocks Manual] Out of grid: (5, 1)",
          "[LevelInitSystem][Blocks Manual] Center specified \xE2\x80\x94 skip all manual blocks."},
         {}},
        {"after the centre nothing more is looked at",
         {{2, 2}, {9, 9}},
         {"[LevelInitSystem][Blocks Manual] Center specified \xE2\x80\x94 skip all manual blocks."},
         {}},
        {"outside entries are skipped",
         {{-1, 0}, {3, 1}, {0, 5}},
         {"[LevelInitSystem][Blocks Manual] Out of grid: (-1, 0)",
          "[LevelInitSystem][Blocks Manual] Out of grid: (0, 5)"},
         {{3, 1}}},
        {"the generator's cell is skipped silently", {{1, 2}, {3, 3}}, {}, {{3, 3}}},
        {"repeated entries block once", {{3, 3}, {3, 3}}, {}, {{3, 3}}},
        {"an empty list", {}, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Fresh();
        Level.BlocksMode = PlacementMode::Manual;
        Level.ManualBlockedCells = NestedArray<GridCell>({.Objects = c.Entries});
        Run();
        EXPECT_EQ(Errors(), c.Errors);
        EXPECT_EQ(AsSet(BlockedCells()), AsSet(c.Blocked));
        for (const auto& b : c.Blocked) {
            // A blocked cell keeps its View, unlike the centre and the generator's cell, so it
            // stays visible and can show its state.
            ASSERT_TRUE(Cell(b.X, b.Y).View);
            EXPECT_TRUE(Cell(b.X, b.Y).View->GetComponent<CellView>()->IsBlocked()) << "the view shows it";
        }
        // The generator is in place before the blocks and stays there, even when the list names
        // its cell.
        EXPECT_EQ(GeneratorCell(), (std::optional<GridCell>{GridCell{1, 2}}));
    }
}

// A board of 3 has 9 cells; the centre and the generator leave 7, or 8 without a generator. Asking
// for 8 of 7 blocks none at all instead of the 7 that would fit. A count of zero or less does
// nothing and logs nothing.
TEST_F(BoardTest, RandomBlocks) {
    const struct {
        const char* Name;
        int Count;
        bool Generator;
        std::string Error;
        std::size_t Blocked;
    } cases[] = {
        {"three of seven", 3, true, "", 3},
        {"all seven", 7, true, "", 7},
        {"more than there are", 8, true,
         "[LevelInitSystem][Blocks Random] Not enough free cells: need=8, have=7. Skip all.", 0},
        {"without a generator eight are free", 8, false, "", 8},
        {"none asked for", 0, true, "", 0},
        {"a negative count", -2, true, "", 0},
    };
    for (const auto& c : cases) {
        for (std::uint64_t seed = 1; seed <= 8; ++seed) {
            SCOPED_TRACE(testing::Message() << c.Name << ", seed " << seed);
            Fresh();
            Engine::Random::Seed(seed);
            Level.GridSize = 3;
            Level.GeneratorManualXY = {0, 1};
            Level.BlocksMode = PlacementMode::Random;
            Level.RandomBlocksCount = c.Count;
            Puzzle.GeneratorPrefab = c.Generator ? GeneratorName : "";
            Run();
            std::vector<std::string> errors = Errors();
            // It is the first entry because the generator step runs before the blocks. Removing it
            // lets the remaining errors be compared in the same way for all cases.
            if (!c.Generator) errors.erase(errors.begin());  // the missing template's line
            EXPECT_EQ(errors, c.Error.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.Error});
            const auto blocked = BlockedCells();
            EXPECT_EQ(blocked.size(), c.Blocked);
            // Equal sizes mean that no cell was drawn twice.
            EXPECT_EQ(AsSet(blocked).size(), blocked.size());
            for (const auto& b : blocked) {
                EXPECT_FALSE(b.X == 1 && b.Y == 1) << "never the centre";
                EXPECT_FALSE(c.Generator && b.X == 0 && b.Y == 1) << "never the generator's cell";
                EXPECT_TRUE(Cell(b.X, b.Y).View->GetComponent<CellView>()->IsBlocked());
            }
            if (c.Generator) {
                EXPECT_GE(Cell(0, 1).OccupantEntity, 0);
            }
        }
    }
}

// A cell template that cannot be made leaves a grid without cells; the board steps after it find no cell.
TEST_F(BoardTest, UnusableCellTemplateLeavesTheGridEmpty) {
    const struct {
        const char* Name;
        std::string Template;
        std::string Error;
    } cases[] = {
        {"no template named", "", "[LevelInitSystem] GridConfig.CellPrefab is null."},
        {"a template without an authoring container", "LooseCell",
         "[LevelInitSystem] Cell instantiate failed: Template 'LooseCell' has no ConvertToEntity on its root."},
    };
    // Registered once for all cases, since templates survive Fresh. It is a bare object without
    // ConvertToEntity, so it cannot become a cell entity.
    Register(std::make_unique<SceneObject>("LooseCell"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Fresh();
        Grid.CellPrefab = c.Template;
        Run();
        // The cell error appears once although 25 cells were due, so building stops at the first
        // failure. The generator step still runs and finds its place without a cell.
        EXPECT_EQ(Errors(),
                  (std::vector<std::string>{c.Error, "[LevelInitSystem] Generator cell occupied/blocked at (1, 2)"}));
        ASSERT_TRUE(HasGrid());
        // The list keeps its full size of 5 * 5 = 25, so looking up a place by index stays within
        // bounds even without cells.
        EXPECT_EQ(GridOf().CellEntities->size(), 25u);
        EXPECT_TRUE(EntitiesWith<CellComponent>().empty());
        EXPECT_TRUE(RootsNamed("Cell_").empty());
        // No plain copy is left behind: a cell template that cannot be converted gets no fallback,
        // whereas a generator is still created without an entity.
        EXPECT_TRUE(RootsNamed("LooseCell").empty());
    }
}

}  // namespace
}  // namespace LevelTests
