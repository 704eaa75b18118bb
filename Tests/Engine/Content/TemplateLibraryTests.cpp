/*
 * Checks how JSON templates become object trees, how mistakes in them are reported, and how live
 * copies are made from them. Most tests build a fresh ContentFixture, open a LogCapture where
 * messages matter, fetch a template by name and compare its fields with the defaults of the test
 * components. Tests that need running objects also create a Runtime with a live, active scene and
 * instantiate the template into it. Expected values have their counterparts in the JSON files of
 * the fixture folder, so the two must be changed together.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "Engine/Core/Log.h"
#include "Engine/Core/Runtime.h"
#include "Tests/Engine/Content/ContentTestKit.h"

namespace ContentTests {
namespace {

// Passes null through for a null object or a missing component, so a caller that has not checked
// the object first must check the result.
FieldKinds* KindsOn(const SceneObject* o) { return o ? o->GetComponent<FieldKinds>() : nullptr; }

// Loads one template that uses every field of FieldKinds and compares each with a value unlike its
// default, so a field that was skipped can't pass for one that was read.
TEST(TemplateLibrary, LoadsEveryFieldKind) {
    ContentFixture c;
    // Opened after the fixture, so messages logged while the fixture is being built don't count
    // against the template.
    LogCapture log;
    const SceneObject* root = c.Templates.Get("AllFields");
    ASSERT_NE(root, nullptr);
    // The message after the expectation is evaluated just on failure, so front() is not called on
    // an empty list.
    EXPECT_TRUE(log.Entries().empty()) << log.Texts().front();

    EXPECT_EQ(root->Name(), "AllFields");
    EXPECT_EQ(root->Layer(), 3);
    const Transform& t = root->GetTransform();
    EXPECT_EQ(t.LocalPosition(), Vec3(1, 2, 3));
    // Rotations are compared by the angle between them, as a conversion from Euler degrees need
    // not give bit-equal quaternions.
    EXPECT_LT(Math::Angle(t.LocalRotation(), Math::Euler(0, 90, 0)), 0.01f);
    EXPECT_EQ(t.LocalScale(), Vec3(2, 2, 2));

    const SceneObject* body = root->FindChild("Body");
    const SceneObject* muzzle = root->FindChild("Body/Muzzle");
    const SceneObject* spare = root->FindChild("Body/Spare");
    // A path steps down by child names from the root. All three must exist before the lines below
    // dereference them.
    ASSERT_TRUE(body && muzzle && spare);
    EXPECT_EQ(muzzle->GetTransform().LocalPosition(), Vec3(0, 0, 2));
    EXPECT_FALSE(spare->ActiveSelf());
    EXPECT_EQ(spare->Layer(), 1);
    EXPECT_FLOAT_EQ(muzzle->GetComponent<Muzzle>()->Spread, 0.25f);
    EXPECT_FLOAT_EQ(spare->GetComponent<Muzzle>()->Spread, 0.5f);  // nothing given: the default

    auto* k = KindsOn(root);
    ASSERT_NE(k, nullptr);
    EXPECT_TRUE(k->Flag);
    EXPECT_EQ(k->Count, -12);
    EXPECT_FLOAT_EQ(k->Speed, 2.25f);
    EXPECT_EQ(k->Title, "Tower");
    EXPECT_EQ(k->Size, Vec2(3, 4));
    EXPECT_EQ(k->Offset, Vec3(0.5f, -1, 8));
    EXPECT_LT(Math::Angle(k->Turn, Math::Euler(0, 45, 0)), 0.01f);
    // Byte channels are divided by 255, so 128 becomes about 0.502 and 64 about 0.251.
    EXPECT_EQ(k->Tint, (Color{1.0f, 128 / 255.0f, 0.0f, 64 / 255.0f}));
    EXPECT_EQ(k->Glow, (Color{0.25f, 0.5f, 1.0f, 1.0f}));
    EXPECT_EQ(k->State, Mode::Attack);
    EXPECT_EQ(k->Fallback, Plain::One);
    // References are compared by address: a path in the file must lead to the very object or
    // component inside this template, not to an equal one.
    EXPECT_EQ(k->Target.Get(), body);
    EXPECT_EQ(k->Barrel.Get(), muzzle->GetComponent<Muzzle>());
    // The reference type decides what a path yields: the same child gives its Muzzle for Barrel
    // and its Transform here.
    EXPECT_EQ(k->BarrelTransform.Get(), &muzzle->GetTransform());
    EXPECT_EQ(k->Self.Get(), root);
    // Get returns the one cached instance for a name, so the address that AllFields stored while
    // loading must equal the one fetched now.
    EXPECT_EQ(k->Projectile.Get(), c.Templates.Get("Bullet"));
    ASSERT_TRUE(k->Icon);
    EXPECT_EQ(k->Icon.Name(), "Hello");
    EXPECT_EQ(k->Icon->Text, "hello from a text asset\n");
    // The asset is shared too: the field and a direct request to the database give the same
    // TextAsset.
    EXPECT_EQ(k->Icon.Get(), c.Assets.Get<TextAsset>("Hello").Get());
    EXPECT_EQ(k->Numbers, (std::vector<int>{3, 1, 2}));
    EXPECT_FLOAT_EQ(k->Base.Health, 250.0f);
    EXPECT_EQ(k->Base.Armor, 5);
    ASSERT_EQ(k->Waves.size(), 2u);
    EXPECT_FLOAT_EQ(k->Waves[0].Health, 10.0f);
    // 2 is the default Armor of Stats, and so is the 100 for Health in the next element; 10 and 9
    // are the values that differ from the defaults.
    EXPECT_EQ(k->Waves[0].Armor, 2);
    EXPECT_FLOAT_EQ(k->Waves[1].Health, 100.0f);
    EXPECT_EQ(k->Waves[1].Armor, 9);
    ASSERT_EQ(k->Barrels.size(), 2u);
    EXPECT_EQ(k->Barrels[0].Get(), muzzle->GetComponent<Muzzle>());
    EXPECT_EQ(k->Barrels[1].Get(), spare->GetComponent<Muzzle>());
    EXPECT_EQ(k->Flags, (std::vector<bool>{true, false, true}));

    // The second component on the root, disabled by its entry.
    auto muzzles = root->GetComponents<Muzzle>();
    // The Muzzle components on Body's children are not counted: GetComponents looks at the root
    // object alone.
    ASSERT_EQ(muzzles.size(), 1u);
    EXPECT_FALSE(muzzles[0]->Enabled());
    EXPECT_FLOAT_EQ(muzzles[0]->Spread, 4.0f);

    EXPECT_EQ(c.Templates.Get("AllFields"), root);  // cached
}

// One row of the error table: a child of the BadMembers template, the message its mistake must
// log, and a check on the value left behind.
struct BadMember {
    const char* Object;
    const char* Error;  // after "Assets/Templates/BadMembers.json: $.children[i]"
    // Returns true when the faulty member still has its default, or for a list, when the rest of
    // it was kept.
    std::function<bool(const SceneObject&)> KeptDefault;
};

// Returns false if the component is missing, so a loader that dropped the whole component over one
// bad member would fail the case instead of passing it.
bool KindsDefault(const SceneObject& o, std::function<bool(const FieldKinds&)> check) {
    auto* k = o.GetComponent<FieldKinds>();
    return k && check(*k);
}

// Each row is tied to a child by name, so rows may stand in any order. A new child with a mistake
// in the fixture needs a row here, since the final comparison allows no unexpected errors.
TEST(TemplateLibrary, BadMembersAreReportedByFileAndPathAndKeepTheirDefaults) {
    // Supplies the expected values from the member initializers themselves, so changing a default
    // in FieldKinds needs no change here. The checks capture it by reference, so it must outlive
    // them.
    const FieldKinds defaults;
    // The checks are generic lambdas, which makes the type of o dependent; that is why the direct
    // calls are spelled o.template GetComponent.
    const std::vector<BadMember> cases = {
        {"IntFromString", ".components[0].Count: expected an integer, got string",
         [&](auto& o) { return KindsDefault(o, [&](auto& k) { return k.Count == defaults.Count; }); }},
        {"IntFromFraction", ".components[0].Count: expected an integer, got 2.5",
         [&](auto& o) { return KindsDefault(o, [&](auto& k) { return k.Count == defaults.Count; }); }},
        {"IntTooBig", ".components[0].Count: integer out of range: 3000000000",
         [&](auto& o) { return KindsDefault(o, [&](auto& k) { return k.Count == defaults.Count; }); }},
        {"FloatFromString", ".components[0].Speed: expected a number, got string",
         [&](auto& o) { return KindsDefault(o, [&](auto& k) { return k.Speed == defaults.Speed; }); }},
        {"StringFromNumber", ".components[0].Title: expected a string, got number",
         [&](auto& o) { return KindsDefault(o, [&](auto& k) { return k.Title == defaults.Title; }); }},
        {"BoolFromNumber", ".components[0].Flag: expected a boolean, got number",
         [&](auto& o) { return KindsDefault(o, [&](auto& k) { return k.Flag == defaults.Flag; }); }},
        {"EnumBadName", ".components[0].State: unknown value 'Sideways' (expected one of: Idle, Patrol, Attack)",
         [&](auto& o) { return KindsDefault(o, [&](auto& k) { return k.State == defaults.State; }); }},
        {"EnumWithoutNames", ".components[0].Fallback: expected an integer (this enum has no value names), got string",
         [&](auto& o) { return KindsDefault(o, [&](auto& k) { return k.Fallback == defaults.Fallback; }); }},
        {"VectorShort", ".components[0].Offset: expected 3 numbers, got 2",
         [&](auto& o) { return KindsDefault(o, [&](auto& k) { return k.Offset == defaults.Offset; }); }},
        {"VectorElement", ".components[0].Size.y: expected a number, got string",
         [&](auto& o) { return KindsDefault(o, [&](auto& k) { return k.Size == defaults.Size; }); }},
        {"ColourHex", ".components[0].Tint: bad colour \"#12345\": expected \"#RRGGBB\" or \"#RRGGBBAA\"",
         [&](auto& o) { return KindsDefault(o, [&](auto& k) { return k.Tint == defaults.Tint; }); }},
        {"ColourRange", ".components[0].Glow[0]: colour component out of range 0..1: 255.0",
         [&](auto& o) { return KindsDefault(o, [&](auto& k) { return k.Glow == defaults.Glow; }); }},
        {"ListElement", ".components[0].Numbers[1]: expected an integer, got string",
         [&](auto& o) { return KindsDefault(o, [&](auto& k) {
                            // A bad element keeps its place as 0 and its neighbours are still
                            // read. Dropping it would give {1, 3} and shift the later indices.
                            return k.Numbers == std::vector<int>{1, 0, 3};
                        }); }},
        {"ListNotArray", ".components[0].Waves: expected an array, got object",
         [&](auto& o) { return KindsDefault(o, [&](auto& k) { return k.Waves.empty(); }); }},
        {"RecordMember", ".components[0].Base.Health: expected a number, got boolean",
         [&](auto& o) { return KindsDefault(o, [&](auto& k) { return k.Base.Health == defaults.Base.Health; }); }},
        {"UnknownType", ".components[0].type: unknown component type 'NoSuchThing'",
         [](auto& o) { return o.Components().size() == 1; }},
        {"PathNotFound", ".components[0].Target: no object at path 'Nope/Missing'",
         [&](auto& o) { return KindsDefault(o, [&](auto& k) { return !k.Target; }); }},
        {"WrongRefType", ".components[0].Barrel: object 'Plain' has no Muzzle component",
         [&](auto& o) { return KindsDefault(o, [&](auto& k) { return !k.Barrel; }); }},
        {"WrongNamedType", ".components[0].Barrel: Transform on object 'Plain' is not a Muzzle",
         [&](auto& o) { return KindsDefault(o, [&](auto& k) { return !k.Barrel; }); }},
        {"MissingTemplate", ".components[0].Projectile: no template named 'Nowhere'",
         [&](auto& o) { return KindsDefault(o, [&](auto& k) { return !k.Projectile; }); }},
        {"AssetEscapes", ".components[0].Icon: asset name '../secret' reaches outside Assets",
         [&](auto& o) { return KindsDefault(o, [&](auto& k) { return !k.Icon && k.Icon.Name().empty(); }); }},
        {"AssetMissing", ".components[0].Icon: no TextAsset asset named 'Missing'",
         [&](auto& o) { return KindsDefault(o, [&](auto& k) { return !k.Icon; }); }},
        {"EmptyPath", ".components[0].Target: an empty path names no object (\".\" names the template's root)",
         [&](auto& o) { return KindsDefault(o, [&](auto& k) { return !k.Target; }); }},
        {"PastTheRange", ".components[0].Reach: 1e+19 is out of range; expected 0 to 1000 (the value is ignored)",
         [](auto& o) { return o.template GetComponent<Bounded>()->Reach == 1.0f; }},
        {"BelowTheRange", ".components[0].Reach: -0.5 is out of range; expected 0 to 1000 (the value is ignored)",
         [](auto& o) { return o.template GetComponent<Bounded>()->Reach == 1.0f; }},
        {"PastACeiling", ".components[0].Lives: 2147483647 is out of range; expected at most 10 (the value is ignored)",
         [](auto& o) { return o.template GetComponent<Bounded>()->Lives == 3; }},
        {"VectorPastTheRange",
         ".components[0].Spot[2]: -1e+30 is out of range; expected -1000 to 1000 (the value is ignored)",
         [](auto& o) { return o.template GetComponent<Bounded>()->Spot == Vec3(0.0f); }},
        {"VectorObjectPastTheRange",
         ".components[0].Spot.y: 5000 is out of range; expected -1000 to 1000 (the value is ignored)",
         [](auto& o) { return o.template GetComponent<Bounded>()->Spot == Vec3(0.0f); }},
        {"PositionPastTheWorld",
         ".position[1]: 1e+30 is out of range; expected -100000 to 100000 (the value is ignored)",
         [](auto& o) { return o.GetTransform().LocalPosition() == Vec3(0.0f); }},
        {"ScaledPastAThousand", ".scale[2]: 10000.0 is out of range; expected -1000 to 1000 (the value is ignored)",
         [](auto& o) { return o.GetTransform().LocalScale() == Vec3(1.0f); }},
        {"UnknownLayer", ".layer: unknown layer 'Nowhere'", [](auto& o) { return o.Layer() == 0; }},
        {"LayerTooHigh", ".layer: layer out of range 0..31: 40", [](auto& o) { return o.Layer() == 0; }},
    };

    ContentFixture c;
    LogCapture log;
    const SceneObject* root = c.Templates.Get("BadMembers");
    ASSERT_NE(root, nullptr) << "bad members never fail the whole template";

    std::vector<std::string> expected;
    for (const auto& bad : cases) {
        SCOPED_TRACE(bad.Object);
        // Found by name because the rows don't record where the child stands in the file.
        const SceneObject* object = root->FindChild(bad.Object);
        ASSERT_NE(object, nullptr);
        // The sibling index doubles as the index in the JSON array, which holds as long as no
        // child is dropped during loading. For a child at index 4, the LayerTooHigh row becomes
        // "Assets/Templates/BadMembers.json: $.children[4].layer: layer out of range 0..31: 40".
        const std::string line =
            "Assets/Templates/BadMembers.json: $.children[" + std::to_string(object->SiblingIndex()) + "]" + bad.Error;
        EXPECT_TRUE(log.Contains(line)) << line;
        EXPECT_TRUE(bad.KeptDefault(*object));
        expected.push_back(line);
    }
    // The missing template logs its own file's problem; nothing else is logged.
    expected.push_back("Assets/Templates/Nowhere.json: file not found");
    // Taking the whole list, not just looking up each line, also catches errors that are logged
    // twice or that no row expects.
    auto logged = log.Texts(LogLevel::Error);
    // Errors arrive in loading order and the expected lines in table order, so both are sorted
    // before they are compared.
    std::sort(logged.begin(), logged.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(logged, expected);
}

// Values at the ends of a range are taken without a word; a value outside the range
// within which a level stays playable is taken with a warning naming file and path.
TEST(TemplateLibrary, RangesTakeTheirEdgesAndOnlyWarnOfUnplayableValues) {
    ContentFixture c;
    LogCapture log;
    const SceneObject* root = c.Templates.Get("Ranges");
    ASSERT_NE(root, nullptr);
    // Dereferences the child unchecked, so renaming AtTheEdges in the fixture crashes this test
    // instead of failing it.
    const Bounded* edges = root->FindChild("AtTheEdges")->GetComponent<Bounded>();
    EXPECT_EQ(edges->Reach, 1000.0f);
    // The lowest int, written as a subtraction because 2147483648 doesn't fit an int. It is
    // accepted since Lives has a ceiling but no floor.
    EXPECT_EQ(edges->Lives, -2147483647 - 1);
    EXPECT_EQ(edges->Spot, Vec3(-1000, 0, 1000));
    // 0 lies below the 0.5 that Playable asks for, yet it is stored; Within would have left the
    // default of 2.
    EXPECT_EQ(root->FindChild("TooSlow")->GetComponent<Bounded>()->Pace, 0.0f);
    EXPECT_EQ(root->FindChild("TooFast")->GetComponent<Bounded>()->Pace, 1e9f);
    // Exactly the lower edge, so it counts as inside and adds no line to the warnings below.
    EXPECT_EQ(root->FindChild("Steady")->GetComponent<Bounded>()->Pace, 0.5f);
    EXPECT_TRUE(log.Texts(LogLevel::Error).empty()) << ::testing::PrintToString(log.Texts(LogLevel::Error));
    const std::vector<std::string> warned = {
        "Assets/Templates/Ranges.json: $.children[1].components[0].Pace: 0 is out of range; expected 0.5 to 50 "
        "(taken, but the level may not be playable)",
        "Assets/Templates/Ranges.json: $.children[2].components[0].Pace: 1000000000.0 is out of range; expected 0.5 "
        "to 50 (taken, but the level may not be playable)",
    };
    // Compared unsorted, so the warnings must also come in the order of the children, 1 before 2.
    EXPECT_EQ(log.Texts(LogLevel::Warning), warned);
}

// Failed lookups return null, and a failure is remembered: asking for Absent again neither tries
// the file again in the log nor repeats a message.
TEST(TemplateLibrary, MissingAndMalformedTemplatesGiveNothingAndLogOnce) {
    ContentFixture c;
    LogCapture log;
    EXPECT_EQ(c.Templates.Get("Absent"), nullptr);
    EXPECT_EQ(c.Templates.Get("Absent"), nullptr);
    EXPECT_EQ(c.Templates.Get("Malformed"), nullptr);
    EXPECT_EQ(c.Templates.Get("../Scenes/Game"), nullptr);
    auto logged = log.Texts();
    // Two messages for each of the three names, the cause and then the missing template. The
    // second request for Absent adds none; without that memory there would be more than six. The
    // count must hold before index 2 is read below.
    ASSERT_EQ(logged.size(), 6u);
    // The parser's own wording follows the position; the position is what an author needs.
    const std::string malformed = "Assets/Templates/Malformed.json: $.components[0]: malformed JSON: parse error at line 1, column 35: ";
    // Only the part up to the position is compared, as the rest is the JSON parser's own text and
    // may change with its version.
    EXPECT_EQ(logged[2].substr(0, malformed.size()), malformed);
    // The malformed entry has been checked by its prefix, so it is taken out and the other five
    // can be compared exactly.
    logged.erase(logged.begin() + 2);
    const std::vector<std::string> expected = {
        "Assets/Templates/Absent.json: file not found",
        "no template named 'Absent'",
        "no template named 'Malformed'",
        "path 'Templates/../Scenes/Game.json' reaches outside Assets",
        "no template named '../Scenes/Game'",
    };
    EXPECT_EQ(logged, expected);
}

// Two templates that refer to each other must both load, while a template nested inside itself has
// to be cut off or its tree would never end.
TEST(TemplateLibrary, TemplatesMayReferenceEachOtherButNotContainThemselves) {
    ContentFixture c;
    LogCapture log;
    const SceneObject* a = c.Templates.Get("PingA");
    const SceneObject* b = c.Templates.Get("PingB");
    ASSERT_TRUE(a && b);
    // Loading one of the pair leads to the other, whose reference leads back. Equal addresses in
    // both directions show that the circle was closed with one instance per name and not with a
    // second copy.
    EXPECT_EQ(KindsOn(a)->Projectile.Get(), b);
    EXPECT_EQ(KindsOn(b)->Projectile.Get(), a);
    EXPECT_TRUE(log.Entries().empty());

    const SceneObject* self = c.Templates.Get("SelfCopy");
    ASSERT_NE(self, nullptr);
    // The child that would have held the copy is left out, while its sibling Keep at index 0
    // stays. The error names index 1, the place in the file.
    EXPECT_EQ(self->ChildCount(), 1);
    EXPECT_EQ(self->Child(0)->Name(), "Keep");
    EXPECT_EQ(log.Texts(), std::vector<std::string>{
                               "Assets/Templates/SelfCopy.json: $.children[1].template: template 'SelfCopy' contains a "
                               "copy of itself"});
}

// Templates are patterns, not live objects, so stepping the runtime must leave their counters at 0
// even with a live scene active.
TEST(TemplateLibrary, NeverRunsLifecycleStepsOnTemplates) {
    Runtime runtime;
    ContentFixture c;
    Scene& scene = runtime.CreateScene("Game", 0);
    // Makes the scene one in which objects do run, without which the zero counters below would
    // prove nothing.
    scene.SetLive(true);
    runtime.SetActiveScene(&scene);

    const SceneObject* root = c.Templates.Get("AllFields");
    ASSERT_NE(root, nullptr);
    for (int i = 0; i < 3; ++i) runtime.Step(0.1f);

    // The template's root is inactive in the hierarchy, although that is no part of what its
    // copies inherit: the copy made below runs.
    EXPECT_FALSE(root->ActiveInHierarchy());
    auto* kinds = KindsOn(root);
    auto* muzzle = root->FindChild("Body/Muzzle")->GetComponent<Muzzle>();
    EXPECT_FALSE(kinds->IsCreated());
    EXPECT_EQ(kinds->Creates, 0);
    EXPECT_EQ(kinds->Starts, 0);
    EXPECT_EQ(muzzle->Creates, 0);
    EXPECT_EQ(muzzle->Updates, 0);
    // The runtime's search must not turn up the template either, or game code looking for
    // components would act on a pattern.
    EXPECT_TRUE(runtime.FindObjectsOfType<FieldKinds>(true).empty());

    // A copy does live; the template still does not.
    SceneObject* copy = runtime.Instantiate(*root);
    runtime.Step(0.1f);
    // Creates and Starts are 1 after one step, counted from 0 because neither counter is a
    // described field.
    EXPECT_EQ(KindsOn(copy)->Creates, 1);
    EXPECT_EQ(KindsOn(copy)->Starts, 1);
    EXPECT_EQ(copy->FindChild("Body/Muzzle")->GetComponent<Muzzle>()->Updates, 1);
    EXPECT_EQ(kinds->Creates, 0);
    EXPECT_EQ(muzzle->Updates, 0);
}

// References that point into the copied tree must move to the copy; those that point outside it
// must keep their target. Otherwise a copy would act on the template's own parts.
TEST(TemplateLibrary, InstantiateRemapsInnerReferencesAndKeepsOuterOnes) {
    Runtime runtime;
    ContentFixture c;
    Scene& scene = runtime.CreateScene("Game", 0);
    scene.SetLive(true);
    runtime.SetActiveScene(&scene);
    const SceneObject* original = c.Templates.Get("AllFields");
    ASSERT_NE(original, nullptr);

    SceneObject* copy = runtime.Instantiate(*original);
    ASSERT_NE(copy, nullptr);
    // The copy's name gets a suffix, so code that compares names has to allow for "(Clone)".
    EXPECT_EQ(copy->Name(), "AllFields(Clone)");
    EXPECT_EQ(copy->GetScene(), &scene);
    EXPECT_EQ(copy->GetTransform().LocalPosition(), Vec3(1, 2, 3));  // the template's own pose
    EXPECT_EQ(copy->Layer(), 3);

    auto* k = KindsOn(copy);
    SceneObject* body = copy->FindChild("Body");
    SceneObject* muzzle = copy->FindChild("Body/Muzzle");
    ASSERT_TRUE(k && body && muzzle);
    // Compared with the copy's own children found by path, so a reference still aimed at the
    // template fails here.
    EXPECT_EQ(k->Target.Get(), body);
    EXPECT_EQ(k->Barrel.Get(), muzzle->GetComponent<Muzzle>());
    EXPECT_EQ(k->BarrelTransform.Get(), &muzzle->GetTransform());
    // A reference to the root itself is remapped as well, not just those to children.
    EXPECT_EQ(k->Self.Get(), copy);
    // Elements of a list are remapped like single fields; Barrels[1] must now be the copy's Spare.
    EXPECT_EQ(k->Barrels[1].Get(), copy->FindChild("Body/Spare")->GetComponent<Muzzle>());
    EXPECT_EQ(k->Projectile.Get(), c.Templates.Get("Bullet"));  // another template: kept as is
    // Assets are shared between the template and its copies, so the text is not loaded or stored a
    // second time.
    EXPECT_EQ(k->Icon.Get(), KindsOn(original)->Icon.Get());
    EXPECT_EQ(k->Waves.size(), 2u);
    EXPECT_FLOAT_EQ(muzzle->GetComponent<Muzzle>()->Spread, 0.25f);

    // Two copies are independent of each other.
    SceneObject* second = Engine::Instantiate(*original, Vec3(9, 0, 0), Math::Identity());
    EXPECT_EQ(KindsOn(second)->Barrel.Get(), second->FindChild("Body/Muzzle")->GetComponent<Muzzle>());
    EXPECT_NE(KindsOn(second)->Barrel.Get(), k->Barrel.Get());
    // The overload with a position replaces the template's own (1, 2, 3), which the first copy
    // kept.
    EXPECT_EQ(second->GetTransform().Position(), Vec3(9, 0, 0));
}

// The content decides which transform class an object gets, and that class must survive copying,
// or the added Width would be lost.
TEST(TemplateLibrary, ObjectTransformTypeComesFromContent) {
    Runtime runtime;
    ContentFixture c;
    LogCapture log;
    const SceneObject* wide = c.Templates.Get("Wide");
    ASSERT_NE(wide, nullptr);
    EXPECT_TRUE(log.Entries().empty());
    // Get hands out the base type, so the cast is what proves the concrete class; it gives null
    // for a plain Transform.
    auto* t = dynamic_cast<const WideTransform*>(&wide->GetTransform());
    ASSERT_NE(t, nullptr);
    EXPECT_FLOAT_EQ(t->Width, 6.5f);
    // The position is read even though WideTransform's Describe lists Width alone.
    EXPECT_EQ(t->LocalPosition(), Vec3(4, 0, 0));
    SceneObject* copy = runtime.Instantiate(*wide);
    EXPECT_NE(dynamic_cast<WideTransform*>(&copy->GetTransform()), nullptr);
}

// What is keyed by a template's name (kill income, for one) must use the name
// its copies carry, which a reference into a sub-folder does not spell.
TEST(TemplateLibrary, ATemplateInASubFolderNamesItsCopiesByItsOwnName) {
    Runtime runtime;
    ContentFixture c;
    Scene& scene = runtime.CreateScene("Game", 0);
    scene.SetLive(true);
    runtime.SetActiveScene(&scene);
    // The folder is part of the key used to find the template but not of the name its root object
    // carries.
    const SceneObject* crate = c.Templates.Get("Props/Crate");
    ASSERT_NE(crate, nullptr);
    EXPECT_EQ(crate->Name(), "Crate");
    // Works from the reference text alone, without loading: everything up to the last folder
    // separator goes, so "Props/Crate" gives "Crate" and a name without a folder stays as it is.
    EXPECT_EQ(TemplateLibrary::InstanceName("Props/Crate"), crate->Name());
    EXPECT_EQ(TemplateLibrary::InstanceName("Crate"), "Crate");
    SceneObject* copy = runtime.Instantiate(*crate);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Name(), "Crate(Clone)");
}

// A template built in code is found by Get like one read from a file, and the first one registered
// under a name keeps it.
TEST(TemplateLibrary, TemplatesMadeInCodeAreRegisteredByName) {
    Runtime runtime;
    ContentFixture c;
    auto root = std::make_unique<SceneObject>("Crate");
    root->AddComponent<Muzzle>()->Spread = 3.0f;
    // Ownership passes to the library, so root is empty after this call and the returned pointer
    // is the way to reach the object.
    const SceneObject* registered = c.Templates.Register("Crate", std::move(root));
    ASSERT_NE(registered, nullptr);
    EXPECT_EQ(c.Templates.Get("Crate"), registered);
    // Adding a component in code must not start its lifecycle any more than loading it from a file
    // does.
    EXPECT_FALSE(registered->GetComponent<Muzzle>()->IsCreated());

    LogCapture log;
    // The name passed to Register decides the clash, not the object's own name, which is "Other"
    // here. A refusal returns null and logs once.
    EXPECT_EQ(c.Templates.Register("Crate", std::make_unique<SceneObject>("Other")), nullptr);
    EXPECT_EQ(log.Texts(), std::vector<std::string>{"A template named 'Crate' already exists."});
    // The refused attempt must not have replaced the first template, to which references may
    // already point.
    EXPECT_EQ(c.Templates.Get("Crate"), registered);
}

}  // namespace
}  // namespace ContentTests
