/*
 * Checks which content paths the asset database accepts, how it caches assets by name and how it
 * reads JSON records. Path tests build temporary folders, while the others read fixture files
 * whose contents the expected values mirror. Much of the checking goes through captured log
 * messages, because a failed load shows itself as an empty reference or a default record plus a
 * message, not as an exception. Changing a message's wording or a fixture file therefore means
 * changing these tests too.
 */
#include <gtest/gtest.h>

#include <functional>

#include "Engine/Core/Log.h"
#include "Tests/Engine/Content/ContentTestKit.h"

namespace ContentTests {
namespace {

namespace fs = std::filesystem;

TEST(AssetDatabase, ResolvePathKeepsEverythingInsideAssets) {
    // A second real folder, so that the file behind the escaping link does exist and a refusal
    // cannot be mistaken for a missing file.
    TempAssets outside;
    outside.Write("secret.txt", "not for content");
    TempAssets root;
    root.Write("Texts/Inside.txt", "inside");
    fs::create_directory_symlink(outside.Path(), root.Path() / "Escape");
    // The counterpart of Escape: a link is judged by where it leads, not refused for being a link.
    fs::create_directory_symlink(root.Path() / "Texts", root.Path() / "Alias");
    AssetDatabase db(root.Path());

    struct Case {
        const char* Path;
        const char* Error;  // "" when allowed
    };
    // Any ".." is refused by its text, even in "Texts/../Texts/Inside.txt", which would end up
    // inside. Links need the file system, and the refusal then says "leads" instead of "reaches".
    const Case cases[] = {
        {"Texts/Inside.txt", ""},
        {"Texts/Missing.txt", ""},  // refusing is about where, not whether it exists
        {"Alias/Inside.txt", ""},   // a link that stays inside
        {"", ""},
        {"../secret.txt", "path '../secret.txt' reaches outside Assets"},
        {"Texts/../../secret.txt", "path 'Texts/../../secret.txt' reaches outside Assets"},
        {"Texts/../Texts/Inside.txt", "path 'Texts/../Texts/Inside.txt' reaches outside Assets"},
        {"/etc/passwd", "path '/etc/passwd' is absolute; content paths are relative to Assets"},
        {"Texts\\Inside.txt", "path 'Texts\\Inside.txt' uses '\\'; content paths use '/'"},
        {"Escape/secret.txt", "path 'Escape/secret.txt' leads outside Assets"},
        {"Escape", "path 'Escape' leads outside Assets"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Path);
        AssetPath resolved = db.ResolvePath(c.Path);
        EXPECT_EQ(resolved.Error, c.Error);
        EXPECT_EQ(static_cast<bool>(resolved), std::string(c.Error).empty());
        if (resolved) {
            // The full path keeps the link's name: Alias/Inside.txt stays under Alias, because
            // lexically_normal works on the text and follows no links.
            EXPECT_EQ(resolved.Full, (db.Root() / c.Path).lexically_normal());
        }
    }

    std::string text, error;
    EXPECT_FALSE(db.ReadText("Escape/secret.txt", text, error));
    EXPECT_EQ(error, "path 'Escape/secret.txt' leads outside Assets");
    EXPECT_TRUE(text.empty());
    EXPECT_TRUE(db.ReadText("Alias/Inside.txt", text, error));
    EXPECT_EQ(text, "inside");
    // A folder passes the path check but cannot be read as a file, so the message is that of a
    // missing file.
    EXPECT_FALSE(db.ReadText("Texts", text, error));
    EXPECT_EQ(error, "Assets/Texts: file not found");
}

TEST(AssetDatabase, AssetsAreLoadedOnceAndSharedByName) {
    AssetDatabase db(FixtureAssets());
    int loads = 0;
    // Wraps the usual text loader to count how often the database really loads.
    db.RegisterLoader<TextAsset>([&](AssetDatabase& d, const std::string& name) {
        ++loads;
        return LoadText(d, name);
    });
    LogCapture log;
    AssetRef<TextAsset> a = db.Get<TextAsset>("Hello");
    AssetRef<TextAsset> b = db.Get<TextAsset>("Hello");
    AssetRef<TextAsset> other = db.Get<TextAsset>("Other");
    ASSERT_TRUE(a && other);
    // Both references share one object, which shows that the second Get came from the cache.
    EXPECT_EQ(a.Shared(), b.Shared());
    EXPECT_NE(a.Get(), other.Get());
    EXPECT_EQ(a.Name(), "Hello");
    EXPECT_EQ(a->Text, "hello from a text asset\n");
    // Three requests, two loads: one for "Hello" and one for "Other".
    EXPECT_EQ(loads, 2);
    EXPECT_TRUE(log.Entries().empty());

    // The request is stored as a function so that it runs inside the loop, after the log has been
    // cleared.
    struct Bad {
        std::function<bool()> Get;
        const char* Error;
    };
    const Bad bad[] = {
        {[&] { return !db.Get<TextAsset>("Nope"); }, "no TextAsset asset named 'Nope'"},
        {[&] { return !db.Get<TextAsset>("../Layers"); }, "asset name '../Layers' reaches outside Assets"},
        {[&] { return !db.Get<TextAsset>("/etc/hosts"); },
         "asset name '/etc/hosts' is absolute; content paths are relative to Assets"},
        {[&] { return !db.Get<TextAsset>(""); }, "an empty TextAsset asset name"},
        {[&] { return !db.Get<Stats>("Anything"); }, "no loader for Stats assets"},
    };
    for (const auto& refused : bad) {
        SCOPED_TRACE(refused.Error);
        log.Clear();
        EXPECT_TRUE(refused.Get());
        // Compares the whole log, so a refusal must give exactly one message.
        EXPECT_EQ(log.Texts(), std::vector<std::string>{refused.Error});
    }
    EXPECT_EQ(loads, 3);  // only "Nope" reached the loader

    db.ClearCache();
    EXPECT_NE(db.Get<TextAsset>("Hello").Get(), nullptr);
    // Clearing the cache makes a name that was loaded before go through the loader again.
    EXPECT_EQ(loads, 4);
}

// The records nest as Location, Level, Wave. Describe ties each JSON member name to a field, and
// the initial values are what remains when a member is missing or bad.
struct Wave {
    float Delay = 0.5f;
    int Count = 1;
    void Describe(Fields& f) { f("Delay", Delay)("Count", Count); }
};
struct Level {
    std::vector<Wave> Waves;
    void Describe(Fields& f) { f("Waves", Waves); }
};
struct Location {
    std::string Name = "Nowhere";
    std::vector<Level> Levels;
    int Reward = 10;
    void Describe(Fields& f) { f("Name", Name)("Levels", Levels)("Reward", Reward); }
};
// Title and Difficulty have distinctive defaults so that the tests can tell a kept default from a
// loaded value.
struct LevelsConfig {
    std::string Title = "Untitled";
    float Difficulty = 1.25f;
    std::vector<Location> Locations;
    // Written in the file as a name and resolved to an object; the test expects the fixture's
    // "Bullet" template.
    Ref<SceneObject> Boss;
    void Describe(Fields& f) { f("Title", Title)("Difficulty", Difficulty)("Locations", Locations)("Boss", Boss); }
};

TEST(AssetDatabase, LoadRecordFillsDeclaredFieldsAndKeepsDefaults) {
    ContentFixture c;
    LogCapture log;
    // Starts as the opposite of the expected result, so the check passes only if LoadRecord writes
    // it.
    bool ok = false;
    auto config = c.Assets.LoadRecord<LevelsConfig>("Config/Levels.json", &ok);
    ASSERT_NE(config, nullptr);
    EXPECT_TRUE(ok);
    // Neither problem fails the load: a wrong type and an unknown member are reported while ok
    // stays true. Indices count from 0, so Waves[2] is the third wave of the second location,
    // checked below as yard[2].
    EXPECT_EQ(log.Texts(), (std::vector<std::string>{
                               "Assets/Config/Levels.json: $.Locations[1].Levels[0].Waves[2].Delay: "
                               "expected a number, got string",
                               "Assets/Config/Levels.json: $.Unused: unknown member, ignored"}));
    EXPECT_EQ(config->Title, "Campaign");
    EXPECT_FLOAT_EQ(config->Difficulty, 1.25f);  // missing: default
    ASSERT_EQ(config->Locations.size(), 2u);
    EXPECT_EQ(config->Locations[0].Name, "Roof");
    EXPECT_EQ(config->Locations[0].Reward, 10);
    const auto& roof = config->Locations[0].Levels.at(0).Waves;
    ASSERT_EQ(roof.size(), 2u);
    EXPECT_FLOAT_EQ(roof[0].Delay, 1.5f);
    EXPECT_EQ(roof[0].Count, 4);
    EXPECT_FLOAT_EQ(roof[1].Delay, 0.5f);
    EXPECT_EQ(roof[1].Count, 6);
    const auto& yard = config->Locations[1].Levels.at(0).Waves;
    ASSERT_EQ(yard.size(), 3u);
    EXPECT_FLOAT_EQ(yard[2].Delay, 0.5f);  // the bad member keeps its default, its sibling loads
    EXPECT_EQ(yard[2].Count, 2);
    // Compares addresses: the reference is the template itself, not a copy of it.
    EXPECT_EQ(config->Boss.Get(), c.Templates.Get("Bullet"));
}

TEST(AssetDatabase, LoadRecordOfABadFileGivesDefaultsAndSaysSo) {
    ContentFixture c;
    struct Case {
        const char* Path;
        // Only the beginning is compared, as the end of a parse error is the JSON parser's own
        // wording.
        const char* ErrorStart;
    };
    const Case cases[] = {
        {"Config/Malformed.json", "Assets/Config/Malformed.json: $.Locations[0]: malformed JSON: parse error at line 2, column 1: "},
        {"Config/Missing.json", "Assets/Config/Missing.json: file not found"},
        {"Layers.json", "Assets/Layers.json: $: expected an object, got array"},
        {"../Config/Levels.json", "path '../Config/Levels.json' reaches outside Assets"},
    };
    for (const auto& bad : cases) {
        SCOPED_TRACE(bad.Path);
        LogCapture log;
        bool ok = true;
        auto config = c.Assets.LoadRecord<LevelsConfig>(bad.Path, &ok);
        EXPECT_FALSE(ok);
        ASSERT_NE(config, nullptr);
        EXPECT_EQ(config->Title, "Untitled");
        // The malformed file breaks inside $.Locations[0], yet no location may appear: a failed
        // load gives a wholly default record, not a half-read one.
        EXPECT_TRUE(config->Locations.empty());
        auto texts = log.Texts(LogLevel::Error);
        // Fatal on failure, because the next line reads the first entry.
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0].substr(0, std::string(bad.ErrorStart).size()), bad.ErrorStart);
    }
}

TEST(AssetDatabase, RecordsCanBeAssetsByName) {
    ContentFixture c;
    // Names are looked up in this folder, so "Levels" stands for Config/Levels.json.
    c.Assets.RegisterRecordLoader<LevelsConfig>("Config");
    LogCapture log;
    auto levels = c.Assets.Get<LevelsConfig>("Levels");
    ASSERT_TRUE(levels);
    EXPECT_EQ(levels->Title, "Campaign");
    EXPECT_EQ(c.Assets.Get<LevelsConfig>("Levels").Get(), levels.Get());
    // The first load may have logged messages about single fields; they must not count below.
    log.Clear();
    // Unlike LoadRecord, which hands back defaults, a request by name gives an empty reference
    // when the file is bad.
    EXPECT_FALSE(c.Assets.Get<LevelsConfig>("Malformed"));
    auto texts = log.Texts();
    // The loader reports the parse error first, then the database reports that it has no such
    // asset.
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[1], "no LevelsConfig asset named 'Malformed'");
}

}  // namespace
}  // namespace ContentTests
