/*
 * Checks how authored scene objects become entities in an ECS world. A ConvertToEntity container
 * marks an object, the providers beside it each hold one component value, and EntityConverter
 * gathers those values on a single entity per container. The fixture offers a live, active scene
 * for conversion in place, and a scene that is not set live for templates that are copied first.
 */
#include <gtest/gtest.h>

#include "Engine/Convert/ComponentProvider.h"
#include "Engine/Convert/ConvertToEntity.h"
#include "Engine/Convert/EntityConverter.h"

using namespace Engine;

namespace {

struct Health {
    int Value = 10;
    Ref<SceneObject> Owner;
    void Describe(Fields& f) { f("Value", Value)("Owner", Owner); }
};
struct Tag {};

class HealthProvider : public ComponentProvider<Health> {
    ENGINE_COMPONENT(HealthProvider)
};
class TagProvider : public ComponentProvider<Tag> {
    ENGINE_COMPONENT(TagProvider)
};

struct ConvertTest : ::testing::Test {
    Runtime runtime;
    Ecs::World world;
    Scene* scene = nullptr;
    // Declared after runtime, so it is destroyed before it; templates built here are gone by the
    // time the runtime goes.
    Scene holder{"Templates", -1};
    void SetUp() override {
        scene = &runtime.CreateScene("S", 0);
        scene->SetLive(true);
        runtime.SetActiveScene(scene);
    }
    SceneObject* Authored(Scene& s, const std::string& name, int health) {
        auto* o = s.CreateObject(name);
        o->AddComponent<ConvertToEntity>();
        o->AddComponent<HealthProvider>()->Value.Value = health;
        o->AddComponent<TagProvider>();
        return o;
    }
};

TEST_F(ConvertTest, SceneConversionIncludesInactiveObjectsInOrderAndNeverTwice) {
    Authored(*scene, "A", 1);
    auto* b = Authored(*scene, "B", 2);
    b->SetActive(false);
    // Has no container, so three objects in the scene yield a count of 2.
    scene->CreateObject("Plain");

    EXPECT_EQ(EntityConverter::ConvertScene(*scene, world), 2);
    auto& healths = world.GetPool<Health>();
    auto& filter = world.Filter<Health>().Inc<Tag>().End();
    std::vector<int> values;
    for (int e : filter) values.push_back(healths.Get(e).Value);
    EXPECT_EQ(values, (std::vector<int>{1, 2})) << "one entity per container, all providers on it";

    EXPECT_EQ(EntityConverter::ConvertScene(*scene, world), 0) << "converted objects are not converted again";
    EXPECT_EQ(world.GetEntitiesCount(), 2);
}

TEST_F(ConvertTest, InstantiateAndConvertMakesOneEntityWithRemappedValues) {
    auto* tmpl = Authored(holder, "Cell", 5);
    // The template refers to itself, so a plain copy of the value would leave the new entity's
    // Owner on tmpl instead of on the copy.
    tmpl->GetComponent<HealthProvider>()->Value.Owner = tmpl;
    SceneObject* copy = EntityConverter::InstantiateAndConvert(*tmpl, world);
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(world.GetEntitiesCount(), 1);
    int e = world.Filter<Health>().End().GetFirst();
    EXPECT_EQ(world.GetPool<Health>().Get(e).Value, 5);
    EXPECT_EQ(world.GetPool<Health>().Get(e).Owner.Get(), copy) << "a reference to the template root points at the copy";
    EXPECT_TRUE(copy->GetComponent<ConvertToEntity>()->IsConverted());
    EXPECT_FALSE(tmpl->GetComponent<ConvertToEntity>()->IsConverted());
    EXPECT_EQ(EntityConverter::ConvertScene(*scene, world), 0) << "an instantiated object is already converted";
}

TEST_F(ConvertTest, TemplateWithoutContainerFailsAndInstantiatesNothing) {
    auto* bare = holder.CreateObject("Bare");
    EXPECT_THROW(EntityConverter::InstantiateAndConvert(*bare, world), ConversionError);
    // A throw must leave nothing behind: no copy among the active scene's roots and no entity in
    // the world.
    EXPECT_TRUE(scene->Roots().empty());
    EXPECT_EQ(world.GetEntitiesCount(), 0);
}

TEST_F(ConvertTest, RemoveAfterConversionDropsProviders) {
    auto* o = Authored(*scene, "A", 3);
    // With this flag the container and its providers go once the values are on the entity; the
    // object itself stays and can still be queried below.
    o->GetComponent<ConvertToEntity>()->SetRemoveAfterConversion(true);
    EXPECT_EQ(EntityConverter::ConvertScene(*scene, world), 1);
    EXPECT_EQ(o->GetComponent<ConvertToEntity>(), nullptr);
    EXPECT_EQ(o->GetComponent<HealthProvider>(), nullptr);
    EXPECT_EQ(world.GetEntitiesCount(), 1);
}

}  // namespace
