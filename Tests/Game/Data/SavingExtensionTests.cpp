/*
 * Tests how the player's profile travels between memory and a preference store as compact JSON
 * under the key "SavedData". Load builds a profile from the stored text, salvages what it can from
 * damaged text and keeps a copy of that text aside. Save writes the profile injected into the
 * extension, so injection has to come before Save, while Load works without it. The stores are
 * local objects, except in the last fixture, which puts its own behind the platform services to
 * imitate the running app.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "Code/Data/SavedData.h"
#include "Code/Data/SavingExtension.h"
#include "Engine/Core/Log.h"
#include "Engine/Di/DiContainer.h"
#include "Engine/Platform/PlatformServices.h"
#include "Engine/Platform/PreferenceStore.h"

namespace {

// Saved texts are compared character by character, so member order and the lack of spaces matter.
// This one also pins the defaults of a new player: sound, music and vibration on.
const std::string FreshText =
    R"({"Location":0,"Level":0,"Coins":0,"IsSounds":true,"IsMusic":true,"IsVibration":true,"TurretUpgrades":[]})";
// The stored form of SecondLocationProfile; the two must be changed together. Turret types are
// written as integers, 0 for Turret1 and 1 for Turret2.
const std::string SecondLocationText =
    R"({"Location":1,"Level":2,"Coins":150,"IsSounds":true,"IsMusic":false,"IsVibration":true,)"
    R"("TurretUpgrades":[{"Type":0,"Unlocked":true,"Level":-1},{"Type":1,"Unlocked":true,"Level":2}]})";

// Members left out keep their defaults, so sounds and vibration stay on, as the text above says.
SavedData SecondLocationProfile() {
    return SavedData{.Location = 1,
                     .Level = 2,
                     .Coins = 150,
                     .IsMusic = false,
                     .TurretUpgrades = {{.Type = PlaceableObjectType::Turret1, .Unlocked = true, .Level = -1},
                                        {.Type = PlaceableObjectType::Turret2, .Unlocked = true, .Level = 2}}};
}

// A readable account of a profile, so a mismatch shows which member differs.
std::string Describe(const SavedData& data) {
    std::ostringstream out;
    out << "Location=" << data.Location << " Level=" << data.Level << " Coins=" << data.Coins
        << " IsSounds=" << data.IsSounds << " IsMusic=" << data.IsMusic << " IsVibration=" << data.IsVibration
        << " TurretUpgrades=[";
    for (const TurretUpgradeState& state : data.TurretUpgrades)
        out << " {Type=" << static_cast<int>(state.Type) << " Unlocked=" << state.Unlocked << " Level=" << state.Level
            << "}";
    out << " ]";
    return out.str();
}

// A profile extension wired the way the application scope wires it: the shared
// profile is injected into the extension's field.
struct Saver {
    explicit Saver(Engine::PreferenceStore& store, SavedData initial = {})
        : Profile(std::make_shared<SavedData>(std::move(initial))), Extension(store) {
        // The profile is bound before the container is built, and injection comes last because it
        // can hand over only what the container already knows.
        Container.BindInstance(Profile);
        Container.Build();
        Container.Inject(Extension);
    }
    // Tests change the profile through this pointer, and Save must see the change. Members are
    // destroyed in reverse order, so the container goes first while this pointer still keeps the
    // profile alive.
    std::shared_ptr<SavedData> Profile;
    SavingExtension Extension;
    Engine::DiContainer Container;
};

// Binary mode keeps the line ends as they are in the file. A file that cannot be opened gives an
// empty string, not an error, so the caller has to check for that.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(SavingExtension, FirstStartLoadsAFreshProfileAndStoresNothingUntilSaved) {
    Engine::PreferenceStore store;
    Engine::LogCapture log;
    Saver saver(store);
    // The loaded profile is only described here. Save writes the saver's own profile, which is
    // fresh too, hence the same defaults in the text below.
    EXPECT_EQ(Describe(*saver.Extension.Load()), Describe(SavedData{}));
    EXPECT_FALSE(store.HasKey("SavedData"));

    saver.Extension.Save();
    EXPECT_EQ(store.GetString("SavedData"), FreshText);
    EXPECT_TRUE(log.Entries().empty());
}

TEST(SavingExtension, SavesTheExactCompactText) {
    struct Case {
        const char* Name;
        SavedData Profile;
        std::string Expected;
    };
    // The last row shows that values are written as they stand: negative coins are not raised to
    // 0, and Turret3 becomes 2.
    const std::vector<Case> cases = {
        {"fresh", SavedData{}, FreshText},
        {"second location", SecondLocationProfile(), SecondLocationText},
        {"types as integers",
         SavedData{.Coins = -5,
                   .IsSounds = false,
                   .IsVibration = false,
                   .TurretUpgrades = {{.Type = PlaceableObjectType::Turret3, .Unlocked = false, .Level = 0}}},
         R"({"Location":0,"Level":0,"Coins":-5,"IsSounds":false,"IsMusic":true,"IsVibration":false,)"
         R"("TurretUpgrades":[{"Type":2,"Unlocked":false,"Level":0}]})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Engine::PreferenceStore store;
        // Deliberately not JSON: Save has to replace the old text completely, whatever it was.
        store.SetString("SavedData", "replaced whole");
        Saver saver(store, c.Profile);
        saver.Extension.Save();
        EXPECT_EQ(store.GetString("SavedData"), c.Expected);
        saver.Extension.Save();
        EXPECT_EQ(store.GetString("SavedData"), c.Expected) << "a second save without changes writes the same text";
    }
}

TEST(SavingExtension, LoadsWhatItSavedAndWritesChangesMadeInPlace) {
    Engine::PreferenceStore store;
    store.SetString("SavedData", SecondLocationText);
    // A temporary extension does the loading, and its result is copied into the saver's shared
    // profile. Loading and saving are thus done by two extensions that have only the store in
    // common.
    Saver saver(store, *SavingExtension(store).Load());
    EXPECT_EQ(Describe(*saver.Profile), Describe(SecondLocationProfile()));

    // The change is made after injection, so Save must read the profile as it is now: 150 + 25
    // gives the 175 expected below, and the new turret is appended last.
    saver.Profile->Coins += 25;
    saver.Profile->TurretUpgrades.push_back({.Type = PlaceableObjectType::Turret3, .Unlocked = true, .Level = -1});
    saver.Extension.Save();
    EXPECT_EQ(store.GetString("SavedData"),
              R"({"Location":1,"Level":2,"Coins":175,"IsSounds":true,"IsMusic":false,"IsVibration":true,)"
              R"("TurretUpgrades":[{"Type":0,"Unlocked":true,"Level":-1},{"Type":1,"Unlocked":true,"Level":2},)"
              R"({"Type":2,"Unlocked":true,"Level":-1}]})");
}

TEST(SavingExtension, MissingMembersKeepFreshValuesAndExtraMembersAreDroppedAtTheNextSave) {
    Engine::PreferenceStore store;
    // The upgrade element gives only its type, 1, so Turret2 is loaded locked and at level 0.
    // "Extra" and "Bonus" match no member of the profile and are missing from the text saved at
    // the end.
    store.SetString("SavedData", R"({"Location":3,"Coins":9,"Extra":{"a":[1,2]},"IsSounds":false,)"
                                 R"("TurretUpgrades":[{"Type":1,"Bonus":4}]})");
    Engine::LogCapture log;
    Saver saver(store, *SavingExtension(store).Load());
    EXPECT_EQ(
        Describe(*saver.Profile),
        Describe(SavedData{
            .Location = 3, .Coins = 9, .IsSounds = false, .TurretUpgrades = {{.Type = PlaceableObjectType::Turret2}}}));
    EXPECT_TRUE(saver.Profile->IsMusic) << "a text without IsMusic leaves music on";
    EXPECT_TRUE(log.Entries().empty()) << "missing and extra members are not damage";
    EXPECT_FALSE(store.HasKey("SavedData.damaged"));

    saver.Extension.Save();
    EXPECT_EQ(store.GetString("SavedData"),
              R"({"Location":3,"Level":0,"Coins":9,"IsSounds":false,"IsMusic":true,"IsVibration":true,)"
              R"("TurretUpgrades":[{"Type":1,"Unlocked":false,"Level":0}]})");
}

// Damage is handled member by member: a value of the wrong type or out of range keeps its default,
// while readable neighbours are still taken over. Only text that is no JSON object at all gives a
// wholly fresh profile.
TEST(SavingExtension, ADamagedTextLoadsWhatCanBeReadWarnsOnceAndIsKeptAside) {
    struct Case {
        const char* Name;
        std::string Stored;
        SavedData Expected;
        std::string Problem;  // the part of the warning that says what was wrong
    };
    // In the range row, 4294967296 and -2147483649 do not fit a 32-bit int and leave 0, while
    // 2147483647 is the largest that does and is kept. Problems are listed in the order in which
    // members are saved, so "Level" comes before "Coins" though the text has them reversed.
    // Upgrade elements that are not objects are dropped, but the warning counts stored positions:
    // the element called 3 ends up second in the profile. An integer is not taken for a boolean,
    // so "IsSounds":0 leaves sounds on.
    const std::vector<Case> cases = {
        {"not JSON", R"({"Location":1,"Level":)", SavedData{}, "it is not valid JSON"},
        {"empty text", "", SavedData{}, "it is not valid JSON"},
        {"JSON null", "null", SavedData{}, "it holds null"},
        {"not an object", "[1,2]", SavedData{}, "it holds an array instead of an object"},
        {"upgrades null",
         R"({"Location":1,"Level":2,"Coins":150,"IsSounds":true,"IsMusic":false,"IsVibration":true,)"
         R"("TurretUpgrades":null})",
         SavedData{.Location = 1, .Level = 2, .Coins = 150, .IsMusic = false, .TurretUpgrades = {}},
         R"("TurretUpgrades" is null, not an array)"},
        {"upgrades not an array", R"({"Coins":4,"TurretUpgrades":{"Type":0}})",
         SavedData{.Coins = 4, .TurretUpgrades = {}}, R"("TurretUpgrades" is an object, not an array)"},
        {"wrong-typed members", R"({"Location":"2","Level":1.5,"Coins":7,"IsSounds":0,"IsVibration":false})",
         SavedData{.Coins = 7, .IsVibration = false, .TurretUpgrades = {}},
         R"("Location" is a string, not an integer; "Level" is a fraction, not an integer; )"
         R"("IsSounds" is an integer, not a boolean)"},
        {"integer out of range", R"({"Coins":4294967296,"Level":-2147483649,"Location":2147483647})",
         SavedData{.Location = 2147483647, .TurretUpgrades = {}},
         R"("Level" is out of the integer range; "Coins" is out of the integer range)"},
        {"elements not objects",
         R"({"TurretUpgrades":[7,{"Type":2,"Unlocked":true,"Level":1},null,{"Type":"Turret2","Level":true}]})",
         SavedData{.TurretUpgrades = {{.Type = PlaceableObjectType::Turret3, .Unlocked = true, .Level = 1},
                                      {.Type = PlaceableObjectType::Turret1}}},
         R"("TurretUpgrades"[0] is an integer, not an object; "TurretUpgrades"[2] is null, not an object; )"
         R"("TurretUpgrades"[3]."Type" is a string, not an integer; "TurretUpgrades"[3]."Level" is a boolean, )"
         R"(not an integer)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Engine::PreferenceStore store;
        store.SetString("SavedData", c.Stored);
        Engine::LogCapture log;
        SavingExtension saving(store);

        // No profile has been injected at this point; Load needs only the store.
        const auto loaded = saving.Load();
        EXPECT_EQ(Describe(*loaded), Describe(c.Expected));
        // The whole list of messages is compared, so a second warning or any other logged line
        // fails the row as well.
        EXPECT_EQ(log.Texts(), std::vector<std::string>{
                                   "[SavingExtension] Saved profile under \"SavedData\" is damaged (" + c.Problem +
                                   "): loaded what could be read; the damaged text is kept "
                                   "under \"SavedData.damaged\"."});
        EXPECT_EQ(log.Entries().at(0).Level, Engine::LogLevel::Warning);
        EXPECT_EQ(store.GetString("SavedData.damaged", "<none>"), c.Stored);
        EXPECT_EQ(store.GetString("SavedData"), c.Stored) << "loading never rewrites the profile";
    }
}

// The plain name and ".2" are taken by other texts, so the damaged one goes to ".3". The second
// load finds the same text already kept there and names that key again instead of making a ".4";
// the warning is repeated all the same.
TEST(SavingExtension, AKeptDamagedCopyIsNeverOverwrittenNorDuplicated) {
    Engine::PreferenceStore store;
    store.SetString("SavedData.damaged", "an older damaged profile");
    store.SetString("SavedData.damaged.2", "another one");
    store.SetString("SavedData", "{broken");
    Engine::LogCapture log;
    SavingExtension saving(store);

    saving.Load();
    saving.Load();  // the next start, before anything was saved
    EXPECT_EQ(store.GetString("SavedData.damaged"), "an older damaged profile");
    EXPECT_EQ(store.GetString("SavedData.damaged.2"), "another one");
    EXPECT_EQ(store.GetString("SavedData.damaged.3"), "{broken");
    EXPECT_FALSE(store.HasKey("SavedData.damaged.4"));
    const std::string warning =
        "[SavingExtension] Saved profile under \"SavedData\" is damaged (it is not valid JSON): loaded what could be "
        "read; the damaged text is kept under \"SavedData.damaged.3\".";
    EXPECT_EQ(log.Texts(), (std::vector<std::string>{warning, warning}));
}

TEST(SavingExtension, AnOlderVersionsProfileStillLoads) {
    // Written before vibration could be switched off, with a member since removed.
    const auto golden = std::filesystem::path(__FILE__).parent_path() / "golden" / "SavedData_older.json";
    // The path is built from __FILE__, so the profile is read from the source tree beside this
    // test, which must be there when the test runs.
    const std::string stored = ReadFile(golden);
    // Stops here if the file is missing or empty; otherwise the empty text would be loaded as a
    // damaged profile and hide the real cause.
    ASSERT_FALSE(stored.empty()) << golden;

    Engine::PreferenceStore store;
    store.SetString("SavedData", stored);
    Engine::LogCapture log;
    Saver saver(store, *SavingExtension(store).Load());
    // Vibration is not named and is therefore expected on, its default. The upgrades stand in the
    // order Turret1, Turret3, Turret2 both here and in the text saved below, so neither loading
    // nor saving may sort them.
    EXPECT_EQ(
        Describe(*saver.Profile),
        Describe(SavedData{.Location = 2,
                           .Level = 1,
                           .Coins = 340,
                           .IsSounds = false,
                           .TurretUpgrades = {{.Type = PlaceableObjectType::Turret1, .Unlocked = true, .Level = 3},
                                              {.Type = PlaceableObjectType::Turret3, .Unlocked = true, .Level = -1},
                                              {.Type = PlaceableObjectType::Turret2, .Unlocked = false, .Level = 0}}}));
    EXPECT_TRUE(log.Entries().empty());

    saver.Extension.Save();
    EXPECT_EQ(store.GetString("SavedData"),
              R"({"Location":2,"Level":1,"Coins":340,"IsSounds":false,"IsMusic":true,"IsVibration":true,)"
              R"("TurretUpgrades":[{"Type":0,"Unlocked":true,"Level":3},{"Type":2,"Unlocked":true,"Level":-1},)"
              R"({"Type":1,"Unlocked":false,"Level":0}]})");
}

// Removes only the profile's own key and leaves other preferences alone. Loading afterwards gives
// the same result as a first start.
TEST(SavingExtension, DeleteForgetsTheProfile) {
    Engine::PreferenceStore store;
    store.SetString("SavedData", SecondLocationText);
    store.SetString("Other", "kept");
    SavingExtension saving(store);
    saving.Delete();
    EXPECT_FALSE(store.HasKey("SavedData"));
    EXPECT_EQ(store.GetString("Other"), "kept");
    EXPECT_EQ(Describe(*saving.Load()), Describe(SavedData{}));
}

// Both calls must report success by the time they return, and the locally stored text must stay as
// it was.
TEST(SavingExtension, CloudOperationsCompleteAtOnce) {
    Engine::PreferenceStore store;
    store.SetString("SavedData", SecondLocationText);
    SavingExtension saving(store);
    EXPECT_TRUE(saving.CloudSave(true).IsSucceeded());
    EXPECT_TRUE(saving.CloudLoad().IsSucceeded());
    EXPECT_EQ(store.GetString("SavedData"), SecondLocationText);
}

// The application scope makes the extension without arguments and the profile
// from its Load; the extension then reaches the app's store.
class SavingExtensionInAppScope : public ::testing::Test {
protected:
    // The platform services hold one store pointer for the whole process, so the previous one is
    // remembered before it is replaced.
    void SetUp() override {
        _previous = Engine::PlatformServices::Preferences();
        Engine::PlatformServices::SetPreferences(&Store);
    }
    // Runs after a failed assertion too, and before Store is destroyed. Without it the services
    // would go on pointing to a store that no longer exists.
    void TearDown() override { Engine::PlatformServices::SetPreferences(_previous); }

    Engine::PreferenceStore Store;

private:
    Engine::PreferenceStore* _previous = nullptr;
};

TEST_F(SavingExtensionInAppScope, TheSharedProfileComesFromLoadAndSaveWritesIt) {
    Store.SetString("SavedData", SecondLocationText);
    Engine::DiContainer app;
    app.Bind<SavingExtension>();
    // The profile is made by the extension's Load, while the extension needs that same profile for
    // Save. Load therefore has to work before any profile has been injected.
    app.BindFactory<SavedData>([](Engine::DiContainer& c) { return c.Resolve<SavingExtension>()->Load(); });
    app.Build();

    SavedData* profile = app.Resolve<SavedData>();
    EXPECT_EQ(Describe(*profile), Describe(SecondLocationProfile()));
    // Changed through the pointer the container gave out; Save then has to write this very object,
    // which proves that the extension shares it instead of holding a second profile.
    profile->IsMusic = true;
    profile->TurretUpgrades.clear();
    app.Resolve<SavingExtension>()->Save();
    EXPECT_EQ(Store.GetString("SavedData"),
              R"({"Location":1,"Level":2,"Coins":150,"IsSounds":true,"IsMusic":true,"IsVibration":true,)"
              R"("TurretUpgrades":[]})");
}

TEST_F(SavingExtensionInAppScope, WithoutAStoreItWarnsAndCarriesOnWithAFreshProfile) {
    // Needs no undoing here, since TearDown puts the previous store back.
    Engine::PlatformServices::SetPreferences(nullptr);
    Engine::LogCapture log;
    // Serves only as a source of a built container with a profile in it; its own extension is not
    // used for saving.
    Saver saver(Store);
    SavingExtension appless;
    EXPECT_EQ(Describe(*appless.Load()), Describe(SavedData{}));
    // Save gets a profile, so the missing store is the one thing that keeps it from writing.
    saver.Container.Inject(appless);
    appless.Save();
    // One message for each call, in the order of the calls: Load falls back to defaults and Save
    // gives up, neither of them throwing.
    EXPECT_EQ(log.Texts(), (std::vector<std::string>{
                               "[SavingExtension] No preference store: starting from a fresh profile.",
                               "[SavingExtension] No preference store: the profile is not saved.",
                           }));
    // The fixture's store still exists but is no longer registered, so nothing may have reached
    // it.
    EXPECT_FALSE(Store.HasKey("SavedData"));
}

}  // namespace
