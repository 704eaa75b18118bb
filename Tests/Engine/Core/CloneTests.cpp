/*
 * Checks that Instantiate builds an independent copy of a template object tree in a live scene.
 * Test behaviours list their fields in Describe, and the copy must carry the same values while
 * references into the template are turned to the matching parts of the copy. The templates sit in
 * a scene that is not live, so create steps run on the copy alone, after its fields are filled and
 * after the BeforeActivate hook.
 */
#include <gtest/gtest.h>

#include "Engine/Core/Runtime.h"

using namespace Engine;

namespace {

class Muzzle : public Behaviour {
    ENGINE_COMPONENT(Muzzle)
public:
    float Spread = 1.0f;
    void Describe(Fields& f) override { f("Spread", Spread); }
};

// A plain struct with its own Describe, which lets the references inside a list of such values be
// reached and remapped one by one.
struct Slot {
    int Count = 0;
    Ref<SceneObject> Target;
    void Describe(Fields& f) { f("Count", Count)("Target", Target); }
};

class Shooter : public Behaviour {
    ENGINE_COMPONENT(Shooter)
public:
    int Damage = 3;
    std::string Label = "gun";
    Color Tint{1, 0, 0, 1};
    Ref<Muzzle> Barrel;            // inside the template: remapped
    Ref<SceneObject> Outside;      // outside the template: kept
    std::vector<Slot> Slots;
    std::vector<int> Numbers;
    bool CreatedWithBarrel = false;
    // CreatedWithBarrel is not listed: OnCreate computes it, and a copied value could hide whether
    // Barrel was filled in time.
    void Describe(Fields& f) override {
        f("Damage", Damage)("Label", Label)("Tint", Tint)("Barrel", Barrel)("Outside", Outside)("Slots", Slots)(
            "Numbers", Numbers);
    }

protected:
    void OnCreate() override { CreatedWithBarrel = static_cast<bool>(Barrel); }
};

TEST(Clone, CopiesFieldsAndRemapsReferencesIntoTheCopy) {
    Runtime runtime;
    Scene& scene = runtime.CreateScene("S", 0);
    scene.SetLive(true);
    runtime.SetActiveScene(&scene);
    auto* outside = scene.CreateObject("Outside");

    // A template lives in a scene that never goes live.
    Scene holder("Templates", -1);
    auto* tmpl = holder.CreateObject("Turret");
    auto* body = tmpl->AddChild(std::make_unique<SceneObject>("Body"));
    auto* muzzle = body->AddComponent<Muzzle>();
    muzzle->Spread = 7.5f;
    auto* shooter = tmpl->AddComponent<Shooter>();
    shooter->Damage = 9;
    shooter->Label = "heavy";
    shooter->Barrel = muzzle;
    shooter->Outside = outside;
    // One slot points inside the template and one outside, so remapping has to be decided for each
    // element: body becomes the copy's Body, outside stays.
    shooter->Slots = {{1, Ref<SceneObject>(body)}, {2, Ref<SceneObject>(outside)}};
    shooter->Numbers = {4, 5, 6};
    tmpl->GetTransform().SetLocalPosition({1, 0, 2});
    EXPECT_FALSE(shooter->IsCreated()) << "templates get no lifecycle calls";

    SceneObject* copy = Instantiate(*tmpl);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Name(), "Turret(Clone)");
    EXPECT_EQ(copy->FindChild("Body")->Name(), "Body");
    auto* s = copy->GetComponent<Shooter>();
    ASSERT_NE(s, shooter);
    EXPECT_EQ(s->Damage, 9);
    EXPECT_EQ(s->Label, "heavy");
    EXPECT_EQ(s->Tint, (Color{1, 0, 0, 1}));
    EXPECT_EQ(s->Barrel.Get(), copy->FindChild("Body")->GetComponent<Muzzle>());
    EXPECT_FLOAT_EQ(s->Barrel->Spread, 7.5f);
    EXPECT_EQ(s->Outside.Get(), outside);
    ASSERT_EQ(s->Slots.size(), 2u);
    EXPECT_EQ(s->Slots[0].Target.Get(), copy->FindChild("Body"));
    EXPECT_EQ(s->Slots[1].Target.Get(), outside);
    EXPECT_EQ(s->Numbers, (std::vector<int>{4, 5, 6}));
    EXPECT_TRUE(s->CreatedWithBarrel) << "fields are copied before the copy's create step";
    EXPECT_EQ(copy->GetTransform().Position(), Vec3(1, 0, 2)) << "without a position the copy keeps the template pose";

    // A given position replaces the template's (1, 0, 2) rather than adding to it, which would
    // give (6, 0, 7).
    SceneObject* placed = Instantiate(*tmpl, Vec3(5, 0, 5), Math::Identity());
    EXPECT_EQ(placed->GetTransform().Position(), Vec3(5, 0, 5));
}

TEST(Clone, BeforeActivateRunsBeforeCreate) {
    Runtime runtime;
    Scene& scene = runtime.CreateScene("S", 0);
    scene.SetLive(true);
    runtime.SetActiveScene(&scene);
    Scene holder("Templates", -1);
    auto* tmpl = holder.CreateObject("T");
    tmpl->AddComponent<Shooter>();
    // Starts as true so that a hook that never runs fails the check below.
    bool createdAtHook = true;
    InstantiateOptions options;
    options.BeforeActivate = [&](SceneObject& o) { createdAtHook = o.GetComponent<Shooter>()->IsCreated(); };
    auto* copy = Instantiate(*tmpl, options);
    EXPECT_FALSE(createdAtHook);
    EXPECT_TRUE(copy->GetComponent<Shooter>()->IsCreated());
}

}  // namespace
