/*
 * Checks the shipped turret items on live copies. For each turret type the configuration leads to
 * a template, the template is turned into an object with an entity, and that copy fires one shot
 * and updates its display. The fixture boots the game and clears the log first, so errors read
 * later were raised by the test's own steps. Bullets and copy are destroyed within each pass,
 * because the next turret is searched for in the same running game.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Code/Composition/GameSetup.h"
#include "Code/Configs/PlaceableItemsConfig.h"
#include "Code/ECS/Components/Puzzle/EnergyConsumerComponent.h"
#include "Code/ECS/Components/TurretComponent.h"
#include "Code/Views/Turrets/BulletBehaviour.h"
#include "Code/Views/Turrets/SingleShotShooter.h"
#include "Code/Views/Turrets/SpreadShotShooter.h"
#include "Code/Views/Turrets/TurretHudUI.h"
#include "Engine/Content/AssetDatabase.h"
#include "Engine/Content/TemplateLibrary.h"
#include "Engine/Convert/ConvertToEntity.h"
#include "Engine/Convert/EntityConverter.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Ecs/World.h"
#include "Engine/Media/FeedbackPlayer.h"
#include "Engine/Media/ParticleEffect.h"
#include "Engine/Physics/KinematicBody.h"
#include "Engine/Physics/SphereCollider.h"
#include "Engine/TestKit/TestHost.h"
#include "Engine/UI/Canvas.h"

namespace {

using Engine::SceneObject;
using Type = PlaceableObjectType;

class ShippedTurrets : public ::testing::Test {
protected:
    // Registration has to come before Boot, and the configuration is fetched only after booting.
    // Clearing the log comes last so that start-up messages do not count in Errors().
    void SetUp() override {
        GameSetup::Register(test.Host());
        ASSERT_TRUE(test.Boot());
        test.Step(2);
        items = test.Host().Assets().Get<PlaceableItemsConfig>("PlaceableItemsConfig");
        ASSERT_TRUE(items);
        test.Log().Clear();
    }
    std::vector<std::string> Errors() { return test.Log().Texts(Engine::LogLevel::Error); }

    Engine::TestHost test;
    // Declared after the host, so this reference is released before the host is torn down.
    Engine::AssetRef<PlaceableItemsConfig> items;
};

// What a turret template must hold for combat and its display to work, checked on a live copy.
TEST_F(ShippedTurrets, EachTurretHasOneShooterWithBulletEffectsAndDisplay) {
    // A single turret may have either kind of shooter, so the kinds are counted over all three and
    // judged after the loop.
    int singles = 0, spreads = 0;
    for (Type type : {Type::Turret1, Type::Turret2, Type::Turret3}) {
        SCOPED_TRACE(ToString(type));
        const PlaceableItemData* item = nullptr;
        ASSERT_TRUE(items->TryGet(type, item));
        const SceneObject* prefab = test.Host().Templates().Get(item->Prefab3D());
        ASSERT_NE(prefab, nullptr);
        // A template can be returned although problems were logged while it loaded, so the log is
        // checked besides the pointer.
        ASSERT_TRUE(Errors().empty()) << Errors()[0];

        // A new world for each turret keeps entities apart. It is declared before the copy is made
        // and the copy is destroyed at the end of the pass, while its world still exists.
        Engine::Ecs::World world;
        SceneObject* copy = Engine::EntityConverter::InstantiateAndConvert(*prefab, world);
        ASSERT_NE(copy, nullptr);
        const int e = copy->GetComponent<Engine::ConvertToEntity>()->ConvertedEntity();

        std::vector<TurretShooterBase*> shooters = copy->GetComponentsInChildren<TurretShooterBase>(true);
        ASSERT_EQ(shooters.size(), 1u) << "exactly one shooter";
        TurretShooterBase* shooter = shooters[0];
        EXPECT_EQ(&shooter->Owner(), copy) << "on the root, where placement looks for it";
        // The cast gives null for another kind, so each comparison adds 0 or 1.
        singles += dynamic_cast<SingleShotShooter*>(shooter) != nullptr;
        spreads += dynamic_cast<SpreadShotShooter*>(shooter) != nullptr;
        EXPECT_NE(&shooter->Root(), &copy->GetTransform()) << "the head turns, not the whole item";

        // The shooter's values follow the item's configuration, and so does the need.
        ASSERT_TRUE(item->Turret());
        EXPECT_FLOAT_EQ(shooter->FireRate(), item->Turret()->FireRate());
        EXPECT_FLOAT_EQ(shooter->Range(), item->Turret()->Range());
        const EnergyConsumerComponent& consumer = world.GetPool<EnergyConsumerComponent>().Get(e);
        EXPECT_FLOAT_EQ(consumer.NeedPerShot, item->Turret()->CostPerShot());
        // The need per second is derived from the shot: 0.5 per shot at 4 shots a second would
        // make 2.0.
        EXPECT_FLOAT_EQ(consumer.NeedPerSec, consumer.NeedPerShot * shooter->FireRate());

        // A shot leaves bullets with a trigger collider on a kinematic body, and plays its flash and sound.
        ASSERT_TRUE(shooter->TryShoot(nullptr, 1.0f));
        // TryShoot reports only success, so the bullets are looked for among the root objects of
        // all loaded scenes. Roots already destroyed but still listed are passed over.
        std::vector<BulletBehaviour*> bullets;
        for (auto* scene : test.GetRuntime().LoadedScenes())
            for (auto& root : scene->Roots())
                if (auto* b = root->GetComponent<BulletBehaviour>(); b && !root->IsDestroyed()) bullets.push_back(b);
        ASSERT_FALSE(bullets.empty());
        for (BulletBehaviour* b : bullets) {
            auto* collider = b->Owner().GetComponent<Engine::SphereCollider>();
            ASSERT_NE(collider, nullptr);
            EXPECT_TRUE(collider->IsTrigger());
            ASSERT_NE(b->Owner().GetComponent<Engine::KinematicBody>(), nullptr);
            EXPECT_GT(b->Speed(), 0.0f);
            EXPECT_GT(b->Lifetime(), 0.0f);
            // Removed at once, so the next turret's search finds only its own bullets. The loop
            // runs over the collected list, so destroying an object does not disturb the walk
            // through the scene roots.
            Engine::DestroyImmediate(&b->Owner());
        }
        auto effects = copy->GetComponentsInChildren<Engine::ParticleEffect>(true);
        ASSERT_EQ(effects.size(), 1u);
        // No frame is stepped after the shot, so the effect must be started by TryShoot itself.
        EXPECT_TRUE(effects[0]->IsPlaying());
        auto feedbacks = copy->GetComponentsInChildren<Engine::FeedbackPlayer>(true);
        ASSERT_EQ(feedbacks.size(), 1u);
        ASSERT_EQ(feedbacks[0]->Steps().size(), 1u);
        // Name and loading are checked apart, since a clip can carry the right name while its
        // sound is missing.
        EXPECT_EQ(feedbacks[0]->Steps()[0].Clip.Name(), "shot");
        EXPECT_TRUE(feedbacks[0]->Steps()[0].Clip) << "the sound file loads";

        // The display sits on a world-space canvas and starts at "0.0/s" with its parts hidden.
        auto* hud = copy->GetComponentInChildren<TurretHudUI>(true);
        ASSERT_NE(hud, nullptr);
        auto* canvas = copy->GetComponentInChildren<Engine::Canvas>(true);
        ASSERT_NE(canvas, nullptr);
        EXPECT_EQ(canvas->RenderMode(), Engine::CanvasRenderMode::WorldSpace);
        auto* label = copy->GetComponentInChildren<Engine::Text>(true);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->GetText(), "0.0/s");
        // ActiveSelf reads the object's own flag, so the label's parent itself must be switched
        // off, whatever its ancestors are.
        EXPECT_FALSE(label->Owner().Parent()->ActiveSelf()) << "the rate background starts hidden";
        // The call goes through the shooter while the label was found through the copy, so the
        // changed text proves that the two are linked. The rate is shown with one decimal.
        shooter->UpdateHud(2.0f, true, false);
        EXPECT_EQ(label->GetText(), "2.0/s") << "the shooter reaches its own display";
        Engine::DestroyImmediate(copy);
    }
    EXPECT_GE(singles, 1);
    EXPECT_GE(spreads, 1);
}

}  // namespace
