/*
 * Checks which component fields can be set from content files. A test writes JSON templates into a
 * temporary folder, loads one through the template library, converts a copy into an entity and
 * reads the components back from the ECS world. Values given for authored fields must arrive,
 * references must point into the converted copy, and fields that belong to the running game must
 * keep their defaults even when the JSON names them. Component types have to be registered before
 * a template is loaded.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>

#include "Code/ECS/Components/BuildingComponent.h"
#include "Code/ECS/Components/Puzzle/CellComponent.h"
#include "Code/ECS/Components/Puzzle/ConductiveTagComponent.h"
#include "Code/ECS/Components/Puzzle/EnergyConsumerComponent.h"
#include "Code/ECS/Components/Puzzle/EnergyNodeComponent.h"
#include "Code/ECS/Components/Puzzle/EnergyProducerComponent.h"
#include "Code/ECS/Components/Puzzle/PlaceableObjectComponent.h"
#include "Code/ECS/Components/Puzzle/TransformerComponent.h"
#include "Code/ECS/Components/TurretComponent.h"
#include "Code/ECS/Components/WireComponent.h"
#include "Code/ECS/Components/ZombieComponent.h"
#include "Code/ECS/Providers/RegisterProviders.h"
#include "Code/Views/CellView.h"
#include "Code/Views/PlaceableBehaviour.h"
#include "Engine/Content/AssetDatabase.h"
#include "Engine/Content/ComponentRegistry.h"
#include "Engine/Host/EngineModules.h"
#include "Engine/Content/TemplateLibrary.h"
#include "Engine/Convert/ConvertToEntity.h"
#include "Engine/Convert/EntityConverter.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Runtime.h"

namespace {

using Engine::SceneObject;

// A throw-away content root holding the templates a test writes.
class TemplateFolder {
public:
    TemplateFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "roof-templates-XXXXXX").string();
        // mkdtemp overwrites the six X characters in place, so it needs a writable string, and the
        // path is taken over only after it succeeded. Throwing on failure keeps the tests from
        // writing into an unintended folder.
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        _root = pattern;
        std::filesystem::create_directories(_root / "Templates");
    }
    ~TemplateFolder() {
        std::error_code ignored;
        // The overload with an error code does not throw on a file system error, which matters
        // because an exception leaving a destructor would end the program.
        std::filesystem::remove_all(_root, ignored);
    }
    // A copy would hold the same path, and the first of the two to be destroyed would delete the
    // folder under the other.
    TemplateFolder(const TemplateFolder&) = delete;
    TemplateFolder& operator=(const TemplateFolder&) = delete;

    const std::filesystem::path& Root() const { return _root; }
    void Write(const std::string& name, const std::string& json) const {
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement and is complete before the library reads it. Writing the same name again
        // replaces the content.
        std::ofstream(_root / "Templates" / (name + ".json"), std::ios::binary | std::ios::trunc) << json;
    }

private:
    std::filesystem::path _root;
};

// Content files name the providers by type and their fields by the component's
// field names; fields that only the systems fill are not read from content.
struct AuthoredFieldsTest : ::testing::Test {
    // Members are destroyed in reverse order, so the folder, declared first, outlives the asset
    // database and the library that work from it.
    TemplateFolder folder;
    std::unique_ptr<Engine::AssetDatabase> assets;
    Engine::ComponentRegistry registry;
    std::unique_ptr<Engine::TemplateLibrary> library;
    Engine::Runtime runtime;
    Engine::Ecs::World world;
    Engine::LogCapture log;

    void SetUp() override {
        assets = std::make_unique<Engine::AssetDatabase>(folder.Root());
        // Engine types, the conversion marker and the game's providers are all registered before
        // the first Get, as the templates below use types from each group.
        Engine::RegisterEngineComponents(registry);
        registry.Register<Engine::ConvertToEntity>();
        RegisterGameEcsComponents(registry);
        library = std::make_unique<Engine::TemplateLibrary>(*assets, registry);
        Engine::Scene& game = runtime.CreateScene("Game", 1);
        // The scene is live and active before a test spawns anything, so the copies have a running
        // scene to belong to.
        game.SetLive(true);
        runtime.SetActiveScene(&game);
    }
    // Declared before the runtime, the library would otherwise be destroyed after it; resetting it
    // here lets it go while the runtime and the world still exist.
    void TearDown() override { library.reset(); }

    // Loads a template and converts one copy of it.
    SceneObject* Spawn(const std::string& name) {
        const SceneObject* tmpl = library->Get(name);
        // A template that cannot be loaded yields null instead of a crash, and the tests assert on
        // that before they go on.
        return tmpl ? Engine::EntityConverter::InstantiateAndConvert(*tmpl, world) : nullptr;
    }
    // The single entity holding T, or -1.
    template <class T>
    int OnlyEntityWith() {
        auto& filter = world.Filter<T>().End();
        // Both no match and several matches give -1, so a provider that converted twice fails the
        // test just like one that did nothing.
        return filter.GetEntitiesCount() == 1 ? filter.GetFirst() : -1;
    }
};

TEST_F(AuthoredFieldsTest, BuildingValuesAreAuthoredAndPointIntoTheCopy) {
    // The transform is given as "." for the object itself and the blocks by child name, which lets
    // the test tell references into the copy from references into the template.
    folder.Write("Building", R"({
      "name": "Building",
      "components": [
        {"type": "ConvertToEntity"},
        {"type": "BuildingComponentProvider", "Transform": ".", "GridYOffset": 3, "GroundY": -0.5,
         "HalfSize": [4, 3, 5], "SpawnRadius": 12, "StepLength": 0.75, "BuildingMask": 64,
         "Blocks": ["WallA", "WallB"]}
      ],
      "children": [{"name": "WallA", "components": [{"type": "BoxCollider"}]},
                   {"name": "WallB", "components": [{"type": "BoxCollider"}]}]
    })");
    SceneObject* copy = Spawn("Building");
    ASSERT_NE(copy, nullptr);
    const int e = OnlyEntityWith<BuildingComponent>();
    ASSERT_NE(e, -1);
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(log.Entries().empty()) << log.Texts().front();

    const BuildingComponent& b = world.GetPool<BuildingComponent>().Get(e);
    EXPECT_EQ(b.Transform().Get(), &copy->GetTransform());
    EXPECT_FLOAT_EQ(b.GridYOffset(), 3.0f);
    EXPECT_FLOAT_EQ(b.GroundY(), -0.5f);
    EXPECT_EQ(b.HalfSize(), Engine::Vec3(4, 3, 5));
    EXPECT_FLOAT_EQ(b.SpawnRadius(), 12.0f);
    EXPECT_FLOAT_EQ(b.StepLength(), 0.75f);
    EXPECT_EQ(b.BuildingMask(), 64);
    ASSERT_EQ(b.Blocks().size(), 2u);
    // Both references are tested before they are followed, so an unresolved name fails here
    // instead of dereferencing null below.
    ASSERT_TRUE(b.Blocks()[0] && b.Blocks()[1]);
    EXPECT_EQ(b.Blocks()[0]->OwnerPtr(), copy->FindChild("WallA"));
    EXPECT_EQ(b.Blocks()[1]->OwnerPtr(), copy->FindChild("WallB"));
}

TEST_F(AuthoredFieldsTest, ZombieAuthorsItsParametersButNotItsRunState) {
    // The last JSON line names run state with values unlike the defaults: Chase, true, 9 and 3.
    // Had they been read, the final four checks would not find Approach, false, 0 and 0.
    folder.Write("Zombie", R"({
      "name": "Zombie",
      "components": [
        {"type": "ConvertToEntity"},
        {"type": "ZombieComponentProvider", "MoveSpeed": 2.5, "ClimbSpeed": 2, "TurnSpeed": 360,
         "AttackRange": 0.8, "DamageOnHit": 4, "AttackDamage": 7, "AttackRate": 1.5, "DieAfterAttack": true,
         "State": "Chase", "HasWallLock": true, "TargetY": 9, "AttackCooldown": 3}
      ]
    })");
    ASSERT_NE(Spawn("Zombie"), nullptr);
    const int e = OnlyEntityWith<ZombieComponent>();
    ASSERT_NE(e, -1);

    const ZombieComponent& z = world.GetPool<ZombieComponent>().Get(e);
    EXPECT_FLOAT_EQ(z.MoveSpeed(), 2.5f);
    EXPECT_FLOAT_EQ(z.ClimbSpeed(), 2.0f);
    EXPECT_FLOAT_EQ(z.TurnSpeed(), 360.0f);
    EXPECT_FLOAT_EQ(z.AttackRange(), 0.8f);
    EXPECT_EQ(z.DamageOnHit(), 4);
    EXPECT_EQ(z.AttackDamage, 7);
    EXPECT_FLOAT_EQ(z.AttackRate, 1.5f);
    EXPECT_TRUE(z.DieAfterAttack);
    EXPECT_EQ(z.State, ZombieState::Approach);
    EXPECT_FALSE(z.HasWallLock);
    EXPECT_FLOAT_EQ(z.TargetY, 0.0f);
    EXPECT_FLOAT_EQ(z.AttackCooldown, 0.0f);
}

TEST_F(AuthoredFieldsTest, ItemAndCellProvidersReadTheirFieldsByName) {
    folder.Write("Turret", R"({
      "name": "Turret",
      "components": [
        {"type": "ConvertToEntity"},
        {"type": "PlaceableBehaviour"},
        {"type": "PlaceableObjectComponentProvider", "ObjectType": "Turret3", "PlaceableBehaviour": ".",
         "Level": 2},
        {"type": "ConductiveTagComponentProvider"},
        {"type": "EnergyNodeComponentProvider", "NetworkId": 6, "HasPorts": true, "Depth": 5, "OutMask": 3},
        {"type": "EnergyConsumerComponentProvider", "NeedPerSec": 1.5, "NeedPerShot": 0.25},
        {"type": "EnergyProducerComponentProvider", "RatePerSec": 4},
        {"type": "TransformerComponentProvider", "Multiplier": 1.5},
        {"type": "WireComponentProvider", "Level": 3},
        {"type": "TurretComponentProvider"}
      ]
    })");
    folder.Write("Cell", R"({
      "name": "Cell",
      "components": [
        {"type": "ConvertToEntity"},
        {"type": "CellView"},
        {"type": "CellComponentProvider", "CellView": ".", "OccupantEntity": 4, "Blocked": true}
      ]
    })");

    SceneObject* turretCopy = Spawn("Turret");
    ASSERT_NE(turretCopy, nullptr);
    const int turret = OnlyEntityWith<PlaceableObjectComponent>();
    ASSERT_NE(turret, -1);
    // The many providers sit on one object and must all add to the same entity instead of making
    // one each.
    EXPECT_EQ(world.GetEntitiesCount(), 1);
    // Run-time members are not authored: naming them is reported and changes nothing.
    EXPECT_EQ(log.Texts(), (std::vector<std::string>{
                               "Assets/Templates/Turret.json: $.components[4].Depth: unknown member, ignored",
                               "Assets/Templates/Turret.json: $.components[4].OutMask: unknown member, ignored"}));

    const auto& placeable = world.GetPool<PlaceableObjectComponent>().Get(turret);
    EXPECT_EQ(placeable.ObjectType, PlaceableObjectType::Turret3);
    EXPECT_EQ(placeable.PlaceableBehaviour.Get(), turretCopy->GetComponent<PlaceableBehaviour>());
    EXPECT_EQ(placeable.Level, 2);
    // A tag carries no values to compare, so its presence on the entity is the whole check.
    EXPECT_TRUE(world.GetPool<ConductiveTagComponent>().Has(turret));
    const auto& node = world.GetPool<EnergyNodeComponent>().Get(turret);
    EXPECT_EQ(node.NetworkId, 6);
    EXPECT_TRUE(node.HasPorts);
    // The JSON gave Depth 5 and OutMask 3; the defaults show that the reported members were really
    // skipped.
    EXPECT_EQ(node.Depth, 0);
    EXPECT_EQ(node.OutMask, Direction4::None);
    EXPECT_FLOAT_EQ(world.GetPool<EnergyConsumerComponent>().Get(turret).NeedPerSec, 1.5f);
    EXPECT_FLOAT_EQ(world.GetPool<EnergyConsumerComponent>().Get(turret).NeedPerShot, 0.25f);
    EXPECT_FLOAT_EQ(world.GetPool<EnergyProducerComponent>().Get(turret).RatePerSec, 4.0f);
    EXPECT_FLOAT_EQ(world.GetPool<TransformerComponent>().Get(turret).Multiplier, 1.5f);
    EXPECT_EQ(world.GetPool<WireComponent>().Get(turret).Level, 3);
    EXPECT_TRUE(world.GetPool<TurretComponent>().Has(turret));

    SceneObject* cellCopy = Spawn("Cell");
    ASSERT_NE(cellCopy, nullptr);
    // The turret's entity is still in the world, but the search goes by component, so the cell is
    // still found as the only match.
    const int cell = OnlyEntityWith<CellComponent>();
    ASSERT_NE(cell, -1);
    const auto& c = world.GetPool<CellComponent>().Get(cell);
    EXPECT_EQ(c.CellView().Get(), cellCopy->GetComponent<CellView>());
    // The occupant and the blocked flag are run state: 4 and true in the content leave -1 and
    // false untouched.
    EXPECT_EQ(c.OccupantEntity, -1);
    EXPECT_FALSE(c.Blocked);
}

}  // namespace
