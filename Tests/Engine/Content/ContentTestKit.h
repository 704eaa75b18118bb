/*
 * Gives content tests their sample types and a ready-made set of content services. The components
 * list their serialized fields in Describe, which is where loading learns names, destinations and
 * limits. ContentFixture registers those components, points an asset database at the fixture
 * folder, adds the text loader and the layer lookup, and puts a template library on top. Tests
 * then ask the library for templates and compare the loaded fields with the defaults written here.
 */
#pragma once
#include "Engine/TestKit/TempFolder.h"
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "Engine/Content/AssetDatabase.h"
#include "Engine/Content/ComponentRegistry.h"
#include "Engine/Host/EngineModules.h"
#include "Engine/Physics/LayerTable.h"
#include "Engine/Content/TemplateLibrary.h"
#include "Engine/Core/Behaviour.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Core/Transform.h"

namespace ContentTests {

using namespace Engine;

enum class Mode { Idle, Patrol, Attack };
enum class Plain { Zero, One, Two };  // has no value names

}  // namespace ContentTests

// Lets content spell a Mode by name; the same names make up the list of expected values in the
// error for an unknown one. Plain has no such specialization, so its fields take integers.
template <>
inline const Engine::EnumNames* Engine::EnumNamesOf<ContentTests::Mode>() {
    static const EnumNames names{{{"Idle", 0}, {"Patrol", 1}, {"Attack", 2}}};
    return &names;
}

namespace ContentTests {

// An asset type of the tests: the text of Assets/Texts/<name>.txt.
struct TextAsset {
    std::string Text;
};

// Returns null when the file can't be read and drops the error text, which leaves the report of
// the missing asset to the caller.
inline std::shared_ptr<TextAsset> LoadText(AssetDatabase& db, const std::string& name) {
    std::string text, error;
    if (!db.ReadText("Texts/" + name + ".txt", text, error)) return nullptr;
    return std::make_shared<TextAsset>(TextAsset{text});
}

struct Stats {
    float Health = 100.0f;
    int Armor = 2;
    // A plain record needs no base class: having this method is enough to be a field of its own or
    // an element of a list.
    void Describe(Fields& f) { f("Health", Health)("Armor", Armor); }
};

// Counts its lifecycle steps so tests can tell whether anything ran.
class Muzzle : public Behaviour {
    ENGINE_COMPONENT(Muzzle)
public:
    float Spread = 0.5f;
    int Creates = 0;
    int Updates = 0;
    void Describe(Fields& f) override { f("Spread", Spread); }

protected:
    void OnCreate() override { ++Creates; }
    void OnUpdate() override { ++Updates; }
};

// Puts scalars, vectors, colours, enums, references, assets, lists and nested records on one
// component, each with a known default, so a test can tell a loaded value from one left alone.
class FieldKinds : public Behaviour {
    ENGINE_COMPONENT(FieldKinds)
public:
    bool Flag = false;
    int Count = 7;
    float Speed = 1.5f;
    std::string Title = "none";
    Vec2 Size{1.0f, 1.0f};
    Vec3 Offset{0.0f};
    Quat Turn{1, 0, 0, 0};
    Color Tint = Color::White();
    Color Glow = Color::Black();
    Mode State = Mode::Idle;
    Plain Fallback = Plain::Zero;
    Ref<SceneObject> Target;
    Ref<Muzzle> Barrel;
    Ref<Transform> BarrelTransform;
    Ref<SceneObject> Self;
    Ref<SceneObject> Projectile;
    AssetRef<TextAsset> Icon;
    std::vector<int> Numbers;
    Stats Base;
    std::vector<Stats> Waves;
    std::vector<Ref<Muzzle>> Barrels;
    std::vector<bool> Flags;

    // Left out of Describe, so content can't set these counters and they count real lifecycle
    // calls.
    int Creates = 0;
    int Starts = 0;

    void Describe(Fields& f) override {
        f("Flag", Flag)("Count", Count)("Speed", Speed)("Title", Title)("Size", Size)("Offset", Offset)("Turn", Turn);
        f("Tint", Tint)("Glow", Glow)("State", State)("Fallback", Fallback);
        f("Target", Target)("Barrel", Barrel)("BarrelTransform", BarrelTransform)("Self", Self)("Projectile",
                                                                                                Projectile);
        f("Icon", Icon)("Numbers", Numbers)("Base", Base)("Waves", Waves)("Barrels", Barrels)("Flags", Flags);
    }

protected:
    void OnCreate() override { ++Creates; }
    void OnStart() override { ++Starts; }
};

// Numbers held to ranges: the first three refused outside them, the pace only warned about.
class Bounded : public Behaviour {
    ENGINE_COMPONENT(Bounded)
public:
    float Reach = 1.0f;
    int Lives = 3;
    Vec3 Spot{0.0f};
    float Pace = 2.0f;
    void Describe(Fields& f) override {
        // Both ends of a range belong to it, so a Reach of exactly 1000 is taken. Lives has a
        // ceiling of 10 and no floor. Spot is checked component by component.
        f.Within("Reach", Reach, 0.0, 1000.0)
            .Within("Lives", Lives, -Unbounded, 10)
            .Within("Spot", Spot, -1000.0, 1000.0)
            .Playable("Pace", Pace, 0.5, 50.0);
    }
};

// A transform with a serialized field of its own, as user-interface transforms have.
class WideTransform : public Transform {
    ENGINE_COMPONENT(WideTransform)
public:
    float Width = 1.0f;
    // Names just the added field; position, rotation and scale are still read for an object with
    // this transform.
    void Describe(Fields& f) override { f("Width", Width); }
};

inline std::filesystem::path FixtureAssets() {
    // Built from the path this header was compiled under, so the source tree must still be there
    // when the tests run.
    return std::filesystem::path(__FILE__).parent_path() / "Data" / "Assets";
}

inline void RegisterTestComponents(ComponentRegistry& registry) {
    RegisterEngineComponents(registry);
    registry.Register<Muzzle>();
    registry.Register<FieldKinds>();
    registry.Register<Bounded>();
    registry.Register<WideTransform>();
}

// The content of the fixture folder, wired as the game wires the real one.
struct ContentFixture {
    ComponentRegistry Registry;
    AssetDatabase Assets{FixtureAssets()};
    // Built from the two members above, so it must stay declared after them; members are
    // constructed in order of declaration and destroyed in reverse.
    TemplateLibrary Templates{Assets, Registry};
    LayerTable Layers;  // the fixture's Layers.json, handed to content as the host hands physics' table

    ContentFixture() {
        RegisterTestComponents(Registry);
        Assets.RegisterLoader<TextAsset>(LoadText);
        Layers.Load(Assets);
        // The callback keeps a pointer to this fixture, so the fixture must stay where it was
        // constructed for as long as Assets may call it.
        Assets.SetLayerNames([this](std::string_view name) { return Layers.NameToLayer(name); });
    }
};

using TempAssets = Engine::TempFolder;

}  // namespace ContentTests
