/*
 * Checks where the drag components get their settings: defaults filled in at creation, arguments
 * of Setup, fields written beforehand, and a JSON template. Creation runs when a component's
 * object becomes active and fills in only what was left unset, so the tests that author values
 * first do so on an inactive object. The last test covers the position that DraggableObject
 * remembers at that same moment.
 */
#include <gtest/gtest.h>

#include <memory>

#include "Code/ECS/Providers/RegisterProviders.h"
#include "Code/Views/DraggableObject.h"
#include "DragFixture.h"
#include "Engine/Content/ComponentRegistry.h"
#include "Engine/Host/EngineModules.h"
#include "Engine/Content/TemplateLibrary.h"
#include "Engine/Media/MediaRegistration.h"
#include "Engine/TestKit/TempFolder.h"

namespace DragTests {
namespace {

using DragSetup = DragBoard;

TEST_F(DragSetup, CreationAndSetupFallBackToTheMainCameraAndDefaultMasks) {
    // The object is already active, so the defaults are in place as soon as AddComponent returns.
    auto* fresh = scene->CreateObject("Loose")->AddComponent<PlaceableDraggable>();
    EXPECT_EQ(fresh->GetCamera(), camera);
    // Masks hold one bit per layer, so a layer index of 3 would give the mask 8.
    EXPECT_EQ(fresh->CellLayerMask(), 1 << GridCellLayer) << "the layer named GridCell";
    EXPECT_EQ(fresh->EntityId(), -1);
    EXPECT_EQ(fresh->ObjectType(), Type::Turret1);
    EXPECT_FALSE(fresh->IsDragging());

    fresh->Setup(nullptr, nullptr, 0, 2.5f, 9);
    EXPECT_EQ(fresh->GetCamera(), camera);
    EXPECT_EQ(fresh->GroundLayerMask(), Engine::AllLayers) << "an empty mask means every layer";
    EXPECT_FLOAT_EQ(fresh->GridPlaneY(), 2.5f);
    EXPECT_EQ(fresh->EntityId(), 9);

    auto* other = scene->CreateObject("OtherCamera")->AddComponent<Engine::Camera>();
    // A second Setup replaces the values of the first, and a given camera or mask wins over the
    // fallbacks.
    fresh->Setup(&session, other, 1 << 5, 0.0f, 10);
    EXPECT_EQ(fresh->GetCamera(), other);
    EXPECT_EQ(fresh->GroundLayerMask(), 1 << 5);

    // Authored values survive creation.
    SceneObject* authored = scene->CreateObject("Authored");
    // Holds creation back until the fields are written; on an active object the defaults would
    // already be in them.
    authored->SetActive(false);
    auto* kept = authored->AddComponent<PlaceableDraggable>();
    SetField(*kept, "_cellLayerMask", 1 << 6);
    SetField(*kept, "_camera", other);
    authored->SetActive(true);
    EXPECT_EQ(kept->CellLayerMask(), 1 << 6);
    EXPECT_EQ(kept->GetCamera(), other);

    // The layer table is swapped before the component exists, because the mask is looked up by
    // layer name at creation.
    host.Host().GetPhysics().SetLayers(Layers(true, false));
    auto* noGridLayer = scene->CreateObject("NoGridLayer")->AddComponent<PlaceableDraggable>();
    EXPECT_EQ(noGridLayer->CellLayerMask(), Engine::AllLayers) << "no layer named GridCell: every layer";
}

TEST_F(DragSetup, AnItemTemplateAuthorsTheDragAsContent) {
    Engine::TempFolder root("roof-drag");
    root.Write("Templates/Item.json", R"({
      "name": "Item", "layer": 8,
      "components": [
        {"type": "BoxCollider", "_center": [0, 0.3, 0], "_size": [0.6, 0.6, 0.6]},
        {"type": "PlaceableDraggable", "_cellLayerMask": 24, "_returnDuration": 0, "_dragOffsetMode": "World",
         "_dragOffsetWorld": [0, 0, 0], "_lockDuringCombat": false},
        {"type": "DraggableObject"}
      ]
    })");
    Engine::AssetDatabase assets(root.Path());
    Engine::ComponentRegistry registry;
    // The registrations come before the template is fetched, since its components are named there
    // by type.
    Engine::RegisterEngineComponents(registry);
    Engine::RegisterMediaComponents(registry);
    RegisterGameEcsComponents(registry);
    Engine::TemplateLibrary templates(assets, registry);
    const SceneObject* tmpl = templates.Get("Item");
    ASSERT_NE(tmpl, nullptr);

    SceneObject* copy = Engine::Instantiate(*tmpl, CellCenter(1, 1), Engine::Math::Identity());
    auto* drag = copy->GetComponent<PlaceableDraggable>();
    ASSERT_NE(drag, nullptr);
    drag->Setup(&session, nullptr, Engine::AllLayers, 0.0f, 4);
    // 24 is 8 + 16, two layers, so it cannot come from looking up the single GridCell layer.
    EXPECT_EQ(drag->CellLayerMask(), 24) << "authored, so kept";
    EXPECT_EQ(copy->GetComponent<DraggableObject>()->OriginalPosition(), CellCenter(1, 1));

    session.Phase = GamePhase::Combat;
    Press(OnItem(drag));
    ASSERT_TRUE(drag->IsDragging()) << "not locked during combat";
    const Vec2 off = ScreenOf({3.0f, BoardHeight, 0.0f});
    MoveTo(off);
    // No offset in World mode with a zero vector.
    ExpectVecNear(drag->TargetPosition(), PointerOnPlane(off, BoardHeight));
    Release(off);
    // No frame is stepped after the release, so a glide of even one frame would fail here.
    EXPECT_EQ(Position(drag), CellCenter(1, 1)) << "a zero duration puts it back at once";
    EXPECT_FALSE(session.IsAnyDragActive);
}

TEST_F(DragSetup, DraggableObjectRemembersItsCreationPositionAndGoesBackThere) {
    SceneObject* parent = scene->CreateObject("Parent");
    parent->GetTransform().SetPosition({1.0f, 0.0f, 0.0f});
    SceneObject* child = parent->AddChild(std::make_unique<SceneObject>("Child"));
    child->SetActive(false);
    // With the parent at (1, 0, 0) this local offset is (1, 2, 0) in the world, so remembering the
    // local position by mistake would show.
    child->GetTransform().SetLocalPosition({0.0f, 2.0f, 0.0f});
    auto* draggable = child->AddComponent<DraggableObject>();
    child->SetActive(true);  // created now, at its world position
    EXPECT_EQ(draggable->Entity(), -1);
    EXPECT_EQ(draggable->OriginalPosition(), Vec3(1.0f, 2.0f, 0.0f));

    child->GetTransform().SetPosition({5.0f, 5.0f, 5.0f});
    draggable->ResetPosition();
    EXPECT_EQ(child->GetTransform().Position(), Vec3(1.0f, 2.0f, 0.0f));

    // Replaces the remembered position; it too is a world position, so the parent's offset is not
    // added on reset.
    draggable->SetOriginalPosition({0.0f, 0.0f, 3.0f});
    draggable->SetEntity(12);
    draggable->ResetPosition();
    EXPECT_EQ(child->GetTransform().Position(), Vec3(0.0f, 0.0f, 3.0f));
    EXPECT_EQ(draggable->Entity(), 12);
}

}  // namespace
}  // namespace DragTests
