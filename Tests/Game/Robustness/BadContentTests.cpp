// Damaged content, one case at a time, played through the real game set-up:
// each damage is reported once with the file and the JSON path, and the game
// either plays on with defaults or stops cleanly; the saved profile survives.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "Code/Composition/GameSetup.h"
#include "Code/Statics/SceneTransition.h"
#include "Code/Views/UI/MenuTab.h"
#include "Code/Views/UI/MenuUI.h"
#include "Engine/Content/SceneManager.h"
#include "Engine/Host/GameHost.h"
#include "Engine/TestKit/TestHost.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/RectTransform.h"
#include "RobustnessKit.h"

namespace RobustnessTests {
namespace {

// How a run ended, read off the host and not off the log: a run counts as Stops once the host
// reports that it has stopped, otherwise as Plays. For Plays the test also asks that the first
// location's scene is the active one, so a game stuck behind its cover does not pass.
enum class Outcome { Plays, Stops };

// Build indices of the shipped build list: the loading scene, then the first location's scene.
constexpr int kLoadingScene = 0;
// Index 1 is skipped here because Reloading.json, the second loading scene, sits there.
// LevelsConfig.json gives the first location the same number as its SceneIndex, so the build list,
// that file and this constant have to change together.
constexpr int kFirstLocationScene = 2;

// One row of kCases. The rows are filled by position, so the order of the fields matters, and Then
// stays last with an empty default so that most rows can leave it out.
struct Case {
    // Also the source of the test's name through CaseName, so two rows must still differ after
    // everything but letters and digits has become an underscore.
    const char* Name;
    // Runs on a fresh copy of the assets, before a host exists. A failed ASSERT in it leaves only
    // the lambda, which is why the test body looks at HasFatalFailure straight afterwards.
    std::function<void(const AssetsCopy&)> Damage;
    // Each logged exactly once, in this order, as it stands; "<...>" stands for the middle of a long path.
    std::vector<std::string> Messages;
    // Checked apart from Messages: a row that logs the right lines but ends the other way still
    // fails.
    Outcome Expected;
    // What the player then does in the scene, when the damage shows only there.
    std::function<void(Engine::TestHost&)> Then{};
};

// This and the other shared strings are built during static initialisation, in the order they are
// defined, and kCases copies them. They must stay above the table, or its rows would copy strings
// that are not yet constructed. In a row's messages this line comes last, after the reason for the
// stop.
const std::string kStops = "[GameHost] The game cannot go on without it and stops.";
// Follows the parser's own message when the text of the scene file is malformed. A scene that
// parses but holds a wrong element gets other messages, such as kNoSession.
const std::string kSceneStops =
    "[GameHost] Assets/Scenes/Location1.json could not be loaded: the game cannot go on and stops.";
// Puts a reason between the controller's prefix and the closing words: NoLevel("X") gives
// "[LoadingSceneController] X: the game cannot reach a level and stops."
std::string NoLevel(const std::string& why) {
    return "[LoadingSceneController] " + why + ": the game cannot reach a level and stops.";
}
// `index` is the number written in the file, `scene` the build index the file was really loaded
// at. Either side can be the wrong one: most rows change the number, while ("Reloading.json", 1,
// 2) keeps the file's own 1 and loads it at 2.
std::string WrongLoadingIndex(const std::string& file, int index, int scene) {
    return NoLevel("Assets/Scenes/" + file + ": $.objects[1].components[0]._loadingSceneIndex: " +
                   std::to_string(index) + " is not this scene's build index (" + std::to_string(scene) + ")");
}
// `from` is part of the text searched for, so it has to be the number the file holds now: 0 in
// Loading.json, 1 in Reloading.json. `to` is text and goes in unchanged.
void SetLoadingIndex(const AssetsCopy& a, const std::string& file, int from, const std::string& to) {
    a.Replace("Scenes/" + file, "\"_loadingSceneIndex\": " + std::to_string(from), "\"_loadingSceneIndex\": " + to);
}
// As the results window's restart control does it: through the cover into build index 1.
void RestartThroughCover(Engine::TestHost& test) {
    // Build index 1 is Reloading.json, the file both rows that use this step have damaged. The
    // first start never goes through it, so their damage shows only from here.
    SceneTransition::LoadSingleWithFade(1, 0.5f);
    // At most 150 steps of 1/60 s, that is 2.5 seconds of game time. The loop ends early when the
    // host stops, which is what the rows using it expect.
    for (int i = 0; i < 150 && !test.Host().Stopped(); ++i) test.Host().Step(1.0f / 60.0f);
}
const std::string kNoController =
    NoLevel("Assets/Scenes/Loading.json holds neither a LoadingSceneController nor an EcsGameStartUp");
// Also what a location without a SceneIndex gets: the missing number counts as 0, which is the
// loading scene's index.
std::string OwnIndex(int index) {
    return NoLevel("Assets/Config/LevelsConfig.json: $.Locations[0].SceneIndex: " + std::to_string(index) +
                   " is the loading scene's own build index, not a location's scene");
}
// What shows when the scene's first object loses its installer, whether by a misspelt type, a
// wrong JSON kind or a renamed components member. kStops follows it.
const std::string kNoSession = "[DiContainer] No binding for SessionData, needed by PhaseViewController";

// `levels` objects inside one another, as a scene's first object.
std::string NestedObjects(int levels) {
    // Grown in a loop, so even 100,000 levels need no recursion here. One level adds two JSON
    // nestings, an object and its children array. With 110 levels in a scene that makes 2 for the
    // scene's root and objects array, 220 for the levels and 1 for the leaf: 223, under the
    // parser's limit of 256 but past the 100 objects allowed. 10,000 levels already fail in the
    // parser.
    std::string open, close;
    for (int i = 0; i < levels; ++i) {
        open += R"({"name": "L", "children": [)";
        close += "]}";
    }
    return open + R"({"name": "Leaf"})" + close;
}

// Replaces the `n`th (from 1) `from` in the file.
void ReplaceNth(const AssetsCopy& a, const std::string& file, int n, const std::string& from, const std::string& to) {
    std::string text = a.Read(file);
    std::size_t at = std::string::npos;
    // npos makes the first search start at 0, and after a hit the next one starts a character
    // further on. With n = 2 the loop therefore ends at the second occurrence, which for GridSize
    // in LevelsConfig.json is the one in Levels[1].
    for (int i = 0; i < n; ++i) at = text.find(from, at == std::string::npos ? 0 : at + 1);
    // Stops a row whose search text no longer matches the shipped content, before anything is
    // written. The ASSERT returns from this function only; the test body picks the failure up.
    ASSERT_NE(at, std::string::npos) << file << " has no " << n << " times " << from;
    a.Write(file, text.replace(at, from.size(), to));
}

// A press and a release on the control, as the player makes them, then `frames` frames.
void Press(Engine::TestHost& test, const Engine::Component& control, int frames) {
    // The cast is not checked at run time, so the control's owner must have a RectTransform, as a
    // UI control does.
    const auto& rect = static_cast<const Engine::RectTransform&>(control.Owner().GetTransform());
    // Press and release land on the same point, the centre of the control's rectangle, so that
    // together they make a click on it.
    test.PointerDown(rect.CanvasRect().Center());
    test.PointerUp(rect.CanvasRect().Center());
    test.Step(frames);
}

// Can give null when there is no menu, so callers assert on the result before they use it.
MenuUI* Menu(Engine::TestHost& test) { return test.GetRuntime().FindObjectOfType<MenuUI>(true); }

// Once the cover has faded: the main menu's inventory tab.
void OpenInventory(Engine::TestHost& test) {
    test.Step(60);
    MenuUI* menu = Menu(test);
    // Tested from left to right, so a pointer is followed only once it is known to be set. A
    // failure ends this step alone; the test body still collects the log and makes its own checks.
    ASSERT_TRUE(menu && menu->InventoryTab() && menu->InventoryTab()->InactiveButton());
    // The chapters are built when the window opens, so the rows about their content path need this
    // press and the few frames after it.
    Press(test, *menu->InventoryTab()->InactiveButton(), 3);
}

// Once the cover has faded: "PLAY", then the build screen's "FIGHT!", and the first spawns.
void PlayIntoCombat(Engine::TestHost& test) {
    test.Step(60);
    MenuUI* menu = Menu(test);
    ASSERT_TRUE(menu && menu->PlayButton());
    // The frames after the press give the build screen time to come up; the search below accepts
    // only a button that is active by then.
    Press(test, *menu->PlayButton(), 70);
    Engine::Button* fight = nullptr;
    // The object name "PlayButton" is not unique: the menu's own button may carry it as well. So
    // that one is ruled out by its pointer, and the button must be active in the hierarchy. If
    // several match, the last one found is taken.
    for (Engine::Button* button : test.GetRuntime().FindObjectsOfType<Engine::Button>())
        if (button != menu->PlayButton() && button->Owner().Name() == "PlayButton" &&
            button->Owner().ActiveInHierarchy())
            fight = button;
    ASSERT_TRUE(fight);
    // Long enough for the fight to reach its first spawns, where walkers with a speed of 0 or 1e9
    // are first put to use.
    Press(test, *fight, 300);
}

// The two endings tell apart what happens to a value out of range. With this one the value is
// dropped and the game goes on without it, as with a CellSize of 1e19.
const std::string kIgnored = " (the value is ignored)";
// With this one the value stays in force, as with a MoveSpeed of 0, so the game has to cope with
// it and not merely report it.
const std::string kUnplayable = " (taken, but the level may not be playable)";

// The new object becomes $.objects[0] and the scene's own objects move up by one, which is why the
// expected paths start at index 0. The comma added after it relies on the scene already holding at
// least one object.
void PutFirstInScene(const AssetsCopy& a, const std::string& object) {
    a.Replace("Scenes/Location1.json", R"("objects": [)", R"("objects": [)" + object + ",");
}

// Rows are tied to the exact text of the shipped content: the damage searches for literal
// snippets, and some messages name a line and column. Editing a content file, even only its
// layout, can therefore call for a change here. Only the listed messages are checked; other lines
// in the log do not fail a row.
const Case kCases[] = {
    // Numbers a double cannot hold, in a record, a template and a scene.
    {"number too large in a record",
     [](auto& a) { a.Replace("Config/GridConfig.json", R"("BlockedChance": 0.2)", R"("BlockedChance": 1e400)"); },
     {"Assets/Config/GridConfig.json: $.BlockedChance: malformed JSON: parse error at line 5, column 24: number out "
      "of range: 1e400",
      "[ProjectContextInstaller] _gridConfig is not set; using defaults."},
     Outcome::Plays},
    {"number too large in a template",
     [](auto& a) { a.Replace("Templates/Cell.json", R"("position": [0, 0.03, 0])", R"("position": [0, -1e999, 0])"); },
     {"Assets/Templates/Cell.json: $.children[0].position[1]: malformed JSON: parse error at line 13, column 28: "
      "number out of range: -1e999"},
     Outcome::Plays},
    {"number too large in a scene",
     [](auto& a) {
         // The largest double is about 1.8e308, so 1e309 fails while the text is parsed and the
         // whole scene is lost. The 1e300 in the next row still parses as a double and is refused
         // only for the one member, since a float ends near 3.4e38.
         a.Replace("Scenes/Location1.json", R"("rotation": [56.0, 0, 0])", R"("rotation": [56.0, 1e309, 0])");
     },
     {"Assets/Scenes/Location1.json: $.objects[1].rotation[1]: malformed JSON: parse error at line 20, column 30: "
      "number out of range: 1e309",
      kSceneStops},
     Outcome::Stops},
    {"a float where a float cannot hold it",
     [](auto& a) { a.Replace("Config/GridConfig.json", R"("CellSize": 1.0)", R"("CellSize": 1e300)"); },
     {"Assets/Config/GridConfig.json: $.CellSize: number out of range: 1e+300"},
     Outcome::Plays},
    {"an integer out of range",
     [](auto& a) { a.Replace("Config/GridConfig.json", R"("GridSize": 8)", R"("GridSize": 30000000000)"); },
     {"Assets/Config/GridConfig.json: $.GridSize: integer out of range: 30000000000"},
     Outcome::Plays},
    {"a cut-off file",
     [](auto& a) { a.Write("Config/GridConfig.json", a.Read("Config/GridConfig.json").substr(0, 40)); },
     {"Assets/Config/GridConfig.json: $: malformed JSON: parse error at line 4, column 3: syntax error while parsing "
      "object key - unexpected end of input; expected string literal",
      "[ProjectContextInstaller] _gridConfig is not set; using defaults."},
     Outcome::Plays},
    // Wrong kinds of values.
    {"a string where a number belongs",
     [](auto& a) { a.Replace("Config/GridConfig.json", R"("GridSize": 8)", R"("GridSize": "eight")"); },
     {"Assets/Config/GridConfig.json: $.GridSize: expected an integer, got string"},
     Outcome::Plays},
    {"an object where a colour belongs",
     [](auto& a) {
         // An object is an accepted form for a colour, so the message names the member `red` and
         // not the kind of the value.
         a.Replace("Config/GridConfig.json", R"("CellBlockedColor": [1.0, 0.0, 0.0, 1.0])",
                   R"("CellBlockedColor": {"red": 1})");
     },
     {"Assets/Config/GridConfig.json: $.CellBlockedColor.red: unknown member; expected [r, g, b(, a)], an object "
      "with r, g, b(, a) or \"#RRGGBB(AA)\""},
     Outcome::Plays},
    {"an object where a position belongs",
     [](auto& a) {
         // Both x and z are left out, but reading ends at the first one missing, so a single
         // message about 'x' is expected.
         a.Replace("Scenes/Location1.json", R"("position": [0.0, 19.923, -10.065])", R"("position": {"y": 20})");
     },
     {"Assets/Scenes/Location1.json: $.objects[1].position: missing member 'x'; expected [x, y, z] or an object "
      "with x, y and z"},
     Outcome::Plays},
    {"an enum number that names nothing",
     [](auto& a) { a.Replace("Config/PlaceableItemsConfig.json", R"("Type": "Turret2")", R"("Type": 12345)"); },
     {"Assets/Config/PlaceableItemsConfig.json: $.Items[1].Type: no value numbered 12345 (expected one of: Turret1, "
      "Turret2, Turret3, SolarPanel, Wire, Multiplier, Generator)"},
     Outcome::Plays},
    {"an enum name that names nothing",
     [](auto& a) { a.Replace("Config/PlaceableItemsConfig.json", R"("Type": "Turret2")", R"("Type": "Turret9")"); },
     {"Assets/Config/PlaceableItemsConfig.json: $.Items[1].Type: unknown value 'Turret9' (expected one of: Turret1, "
      "Turret2, Turret3, SolarPanel, Wire, Multiplier, Generator)"},
     Outcome::Plays},
    // Misspelt members are warned about and change nothing.
    {"a misspelt record member",
     [](auto& a) { a.Replace("Config/GridConfig.json", R"("BlockedChance")", R"("BlockedChanse")"); },
     {"Assets/Config/GridConfig.json: $.BlockedChanse: unknown member, ignored (did you mean 'BlockedChance'?)"},
     Outcome::Plays},
    {"a misspelt component member",
     [](auto& a) { a.Replace("Templates/Cell.json", R"("_spriteRenderer")", R"("_spriteRender")"); },
     {"Assets/Templates/Cell.json: $.components[2]._spriteRender: unknown member, ignored (did you mean "
      "'_spriteRenderer'?)"},
     Outcome::Plays},
    {"a misspelt object member",
     [](auto& a) { a.Replace("Templates/Cell.json", R"("position": [0, 0.03, 0])", R"("postion": [0, 0.03, 0])"); },
     {"Assets/Templates/Cell.json: $.children[0].postion: unknown member, ignored (did you mean 'position'?)"},
     Outcome::Plays},
    // A member the record cannot do without: the loader names it, the level set-up then says what it skips.
    {"a level without its building",
     [](auto& a) {
         std::string text = a.Read("Config/LevelsConfig.json");
         const std::string member = "\"BuildingPrefab\": \"BuildingSuburbs\",";
         const auto first = text.find(member);
         // A first search without a hit hands its npos on, so the one check below covers both
         // searches.
         const auto second = first == std::string::npos ? first : text.find(member, first + 1);
         ASSERT_NE(second, std::string::npos);
         // The trailing comma is part of the erased text, which keeps the JSON well formed: the
         // row is about a missing member, not a syntax error. The second occurrence belongs to
         // Levels[1], the level named in the expected path.
         a.Write("Config/LevelsConfig.json", text.erase(second, member.size()));
     },
     {"Assets/Config/LevelsConfig.json: $.Locations[0].Levels[1]: missing member 'BuildingPrefab', which is required",
      "[LevelInitSystem] LevelData.BuildingPrefab is null."},
     Outcome::Plays},
    // Broken installers stop the game at once: the loading scene, the first scene, would
    // otherwise wait behind its cover for ever. Broken game scenes stop it when they load.
    {"a misspelt installer type",
     [](auto& a) {
         // One wrong letter leads to three messages: the loader does not know the type and drops
         // the component, the host then finds no installer in the template, and so it stops.
         a.Replace("Templates/ProjectContext.json", R"("ProjectContextInstaller")", R"("ProjectContextInstallr")");
     },
     {"Assets/Templates/ProjectContext.json: $.components[0].type: unknown component type 'ProjectContextInstallr'",
      "[GameHost] Assets/Templates/ProjectContext.json holds no installer: the application scope would be empty.", kStops},
     Outcome::Stops},
    {"the application installer's template deleted",
     [](auto& a) { fs::remove(a.Root() / "Templates" / "ProjectContext.json"); },
     {"[GameHost] Assets/Templates/ProjectContext.json is missing: the application scope has no installers.", kStops},
     Outcome::Stops},
    {"a misspelt scene installer type",
     [](auto& a) { a.Replace("Scenes/Location1.json", R"("GameContextInstaller")", R"("GameContextInstalle")"); },
     {"Assets/Scenes/Location1.json: $.objects[0].components[0].type: unknown component type 'GameContextInstalle'",
      kNoSession, kStops},
     Outcome::Stops},
    {"a scene whose first object is an array",
     [](auto& a) {
         // The two edits wrap the first object in an array, and only together do they leave valid
         // JSON, so the loader meets an array where an object belongs. The second snippet reaches
         // into the BuildingCamera object to put the closing bracket right behind the first one.
         a.Replace("Scenes/Location1.json", "    {\n      \"name\": \"GameContext\"",
                   "    [{\n      \"name\": \"GameContext\"");
         a.Replace("Scenes/Location1.json", "      ]\n    },\n    {\n      \"name\": \"BuildingCamera\"",
                   "      ]\n    }],\n    {\n      \"name\": \"BuildingCamera\"");
     },
     {"Assets/Scenes/Location1.json: $.objects[0]: expected an object, got array", kNoSession, kStops},
     Outcome::Stops},
    {"a scene whose first object has no components",
     [](auto& a) { a.Replace("Scenes/Location1.json", R"("components": [)", R"("removed": [)"); },
     {"Assets/Scenes/Location1.json: $.objects[0].removed: unknown member, ignored", kNoSession, kStops},
     Outcome::Stops},
    {"the templates folder linked outside Assets",
     [](auto& a) {
         // The folder has to be moved away first, since the link takes its old name. The files
         // still exist and can be reached through the link; what is refused is where they lie.
         fs::rename(a.Root() / "Templates", a.Folder().Path() / "Templates");
         fs::create_directory_symlink(a.Folder().Path() / "Templates", a.Root() / "Templates");
     },
     {"path 'Templates/ProjectContext.json' leads outside Assets", kStops},
     Outcome::Stops},
    // The loading flow: where no level can be reached the game says why and stops, instead of
    // keeping the cover up for ever.
    {"the loading scene's index names the second loading scene",
     [](auto& a) { SetLoadingIndex(a, "Loading.json", 0, "1"); }, {WrongLoadingIndex("Loading.json", 1, 0)},
     Outcome::Stops},
    {"the loading scene's index is negative", [](auto& a) { SetLoadingIndex(a, "Loading.json", 0, "-1"); },
     {WrongLoadingIndex("Loading.json", -1, 0)}, Outcome::Stops},
    {"the loading scene's index names a location", [](auto& a) { SetLoadingIndex(a, "Loading.json", 0, "2"); },
     {WrongLoadingIndex("Loading.json", 2, 0)}, Outcome::Stops},
    {"the loading scene's index is past the build list", [](auto& a) { SetLoadingIndex(a, "Loading.json", 0, "99"); },
     {WrongLoadingIndex("Loading.json", 99, 0)}, Outcome::Stops},
    {"the loading scene's index is the largest int",
     [](auto& a) { SetLoadingIndex(a, "Loading.json", 0, "2147483647"); },
     {WrongLoadingIndex("Loading.json", 2147483647, 0)}, Outcome::Stops},
    {"the loading controller removed",
     [](auto& a) {
         // The two edits belong together: the component becomes a Camera and the index member goes
         // with the controller. The scene still loads with its objects, and only the controller is
         // gone.
         a.Replace("Scenes/Loading.json", R"("type": "LoadingSceneController",)", R"("type": "Camera",)");
         a.Replace("Scenes/Loading.json", R"("_loadingSceneIndex": 0)", R"("_isMain": false)");
     },
     {kNoController}, Outcome::Stops},
    {"the loading scene without objects", [](auto& a) { a.Write("Scenes/Loading.json", R"({"name": "Loading", "objects": []})"); },
     {kNoController}, Outcome::Stops},
    {"a location's scene index names the loading scene",
     [](auto& a) { a.Replace("Config/LevelsConfig.json", R"("SceneIndex": 2)", R"("SceneIndex": 0)"); },
     {OwnIndex(0)}, Outcome::Stops},
    {"a location's scene index names the second loading scene",
     [](auto& a) { a.Replace("Config/LevelsConfig.json", R"("SceneIndex": 2)", R"("SceneIndex": 1)"); },
     {OwnIndex(1)}, Outcome::Stops},
    {"a location without its scene index",
     [](auto& a) { a.Replace("Config/LevelsConfig.json", R"("SceneIndex": 2,)", ""); },
     {OwnIndex(0)}, Outcome::Stops},
    {"the second loading scene at a location's build index",
     [](auto& a) {
         // Reloading.json stands at 1 and again at 2, where the first location's scene belongs.
         // The first loading scene goes on to SceneIndex 2 and gets Reloading.json, whose own
         // index still says 1, hence the expected (1, 2).
         a.Write("Scenes/BuildList.json", R"(["Scenes/Loading.json", "Scenes/Reloading.json", "Scenes/Reloading.json",)"
                                          R"( "Scenes/Location2.json", "Scenes/Location3.json"])");
     },
     {WrongLoadingIndex("Reloading.json", 1, 2)}, Outcome::Stops},
    {"the levels' configuration deleted", [](auto& a) { fs::remove(a.Root() / "Config" / "LevelsConfig.json"); },
     {"[LoadingSceneController] LevelsConfig is empty.",
      NoLevel("Assets/Config/LevelsConfig.json: $.Locations holds no location")},
     Outcome::Stops},
    {"a restart into a second loading scene whose index is wrong",
     [](auto& a) { SetLoadingIndex(a, "Reloading.json", 1, "0"); }, {WrongLoadingIndex("Reloading.json", 0, 1)},
     Outcome::Stops, RestartThroughCover},
    {"a restart into a second loading scene without its controller",
     [](auto& a) { a.Write("Scenes/Reloading.json", R"({"name": "Reloading", "objects": []})"); },
     {NoLevel("Assets/Scenes/Reloading.json holds neither a LoadingSceneController nor an EcsGameStartUp")},
     Outcome::Stops, RestartThroughCover},
    // Hierarchies deeper than the limits: refused with the limit named, no recursion without bound.
    {"objects nested past the object limit",
     [](auto& a) { PutFirstInScene(a, NestedObjects(110)); },
     {"Assets/Scenes/Location1.json: $.objects[0].children[0].children[0]<...>.children[0]: objects nest deeper than "
      "100 levels; this one and its children are left out"},
     Outcome::Plays},
    {"10,000 levels",
     [](auto& a) { PutFirstInScene(a, NestedObjects(10000)); },
     {"Assets/Scenes/Location1.json: $.objects[0].children[0].children[0]<...>.children[0]: malformed JSON: arrays "
      "and objects nest deeper than 256 levels",
      kSceneStops},
     Outcome::Stops},
    {"100,000 levels in a template",
     [](auto& a) { a.Write("Templates/Cell.json", NestedObjects(100000)); },
     {"Assets/Templates/Cell.json: $.children[0].children[0]<...>.children[0]: malformed JSON: arrays and objects "
      "nest deeper than 256 levels",
      "no template named 'Cell'"},
     Outcome::Plays},
    // Sizes, distances and positions past what the world can hold are refused; they overflowed
    // the collision tree, which then freed its own nodes twice.
    {"cells 1e19 apart",
     [](auto& a) { a.Replace("Config/GridConfig.json", R"("CellSize": 1.0)", R"("CellSize": 1e19)"); },
     {"Assets/Config/GridConfig.json: $.CellSize: 1e+19 is out of range; expected 0.01 to 100" + kIgnored},
     Outcome::Plays},
    {"survivors of radius 1e30",
     [](auto& a) { a.Replace("Templates/Survivors.json", R"("_radius": 0.15)", R"("_radius": 1e30)"); },
     {"Assets/Templates/Survivors.json: $.children[0].components[0]._radius: 1e+30 is out of range; expected 0 to "
      "100000" +
      kIgnored},
     Outcome::Plays},
    {"zombies spawning 1e30 away",
     [](auto& a) { a.Replace("Templates/BuildingSuburbs.json", R"("SpawnRadius": 14.0)", R"("SpawnRadius": 1e30)"); },
     {"Assets/Templates/BuildingSuburbs.json: $.components[1].SpawnRadius: 1e+30 is out of range; expected at most "
      "100000" +
      kIgnored},
     Outcome::Plays},
    {"a roof step of -1e30",
     [](auto& a) { a.Replace("Templates/BuildingSuburbs.json", R"("StepLength": 0.8)", R"("StepLength": -1e30)"); },
     {"Assets/Templates/BuildingSuburbs.json: $.components[1].StepLength: -1e+30 is out of range; expected -100000 "
      "to 100000" +
      kIgnored},
     Outcome::Plays},
    {"an object 1e30 away",
     [](auto& a) { a.Replace("Templates/Cell.json", R"("position": [0, 0.03, 0])", R"("position": [0, 0.03, 1e30])"); },
     {"Assets/Templates/Cell.json: $.children[0].position[2]: 1e+30 is out of range; expected -100000 to 100000" +
      kIgnored},
     Outcome::Plays},
    // A chapter whose cards would go into the window itself: emptying it freed the chapter
    // while it was building. An empty path is refused; "." (the root) is refused by the chapter.
    {"a chapter without its content path",
     [](auto& a) {
         a.Replace("Templates/EquipmentWindow.json", R"("_content": "Chapters/Chapter1/Cards")", R"("_content": "")");
     },
     {"Assets/Templates/EquipmentWindow.json: $.children[2].children[0].components[1]._content: an empty path names no "
      "object (\".\" names the template's root)"},
     Outcome::Plays,
     OpenInventory},
    {"a chapter whose content is the window",
     [](auto& a) {
         // "." is a valid path, so the loader has nothing to say; the message comes from the
         // chapter itself once OpenInventory has the window built.
         a.Replace("Templates/EquipmentWindow.json", R"("_content": "Chapters/Chapter1/Cards")", R"("_content": ".")");
     },
     {"[EquipmentChapterUI] Chapter1: _content holds the chapter itself; its cards are not built."},
     Outcome::Plays,
     OpenInventory},
    // Counts past the ends of int are warned about and summed without wrapping.
    {"two entries of the largest int",
     [](auto& a) {
         // The two entries add up to 4294967294, which wrapped into a 32-bit int would be -2. The
         // comma at the end of this snippet picks out Entries[0]; the one below has none and is
         // Entries[1].
         a.Replace("Config/LevelsConfig.json", R"("Income": 2}, "Count": 4},)",
                   R"("Income": 2}, "Count": 2147483647},)");
         a.Replace("Config/LevelsConfig.json", R"("Income": 3}, "Count": 2})", R"("Income": 3}, "Count": 2147483647})");
     },
     {"Assets/Config/LevelsConfig.json: $.Locations[0].Levels[1].Waves[1].Entries[0].Count: 2147483647 is out of "
      "range; expected at most 1000" +
          kUnplayable,
      "Assets/Config/LevelsConfig.json: $.Locations[0].Levels[1].Waves[1].Entries[1].Count: 2147483647 is out of "
      "range; expected at most 1000" +
          kUnplayable},
     Outcome::Plays},
    // Counts and sizes that would take memory without end are refused, the limit named.
    {"a hand of the largest int",
     [](auto& a) {
         a.Replace("Config/PuzzleConfig.json", R"("ItemsPerBuildRound": 4)", R"("ItemsPerBuildRound": 2147483647)");
     },
     {"Assets/Config/PuzzleConfig.json: $.ItemsPerBuildRound: 2147483647 is out of range; expected at most 20" +
      kIgnored},
     Outcome::Plays},
    {"a board of 100000 x 100000 cells",
     [](auto& a) { ReplaceNth(a, "Config/LevelsConfig.json", 2, R"("GridSize": 5)", R"("GridSize": 100000)"); },
     {"Assets/Config/LevelsConfig.json: $.Locations[0].Levels[1].GridSize: 100000 is out of range; expected at most "
      "100" +
      kIgnored},
     Outcome::Plays},
    // Values that leave a level unplayable are warned about with the file and path.
    {"walkers that do not move",
     [](auto& a) { a.Replace("Templates/ZombieWalker.json", R"("MoveSpeed": 1.6)", R"("MoveSpeed": 0)"); },
     {"Assets/Templates/ZombieWalker.json: $.components[1].MoveSpeed: 0 is out of range; expected 0.1 to 100" +
      kUnplayable},
     Outcome::Plays,
     PlayIntoCombat},
    {"walkers at 1e9",
     [](auto& a) { a.Replace("Templates/ZombieWalker.json", R"("MoveSpeed": 1.6)", R"("MoveSpeed": 1e9)"); },
     {"Assets/Templates/ZombieWalker.json: $.components[1].MoveSpeed: 1000000000.0 is out of range; expected 0.1 to "
      "100" +
      kUnplayable},
     Outcome::Plays,
     PlayIntoCombat},
    {"a wave of a million zombies",
     [](auto& a) {
         // The same entry as in the row with the largest int. The million is taken as it stands,
         // and as the row has no Then, it covers the level's start-up and not the fight.
         a.Replace("Config/LevelsConfig.json", R"("Income": 2}, "Count": 4},)", R"("Income": 2}, "Count": 1000000},)");
     },
     {"Assets/Config/LevelsConfig.json: $.Locations[0].Levels[1].Waves[1].Entries[0].Count: 1000000 is out of range; "
      "expected at most 1000" +
      kUnplayable},
     Outcome::Plays},
};

// Whether `line` is `message`; "<...>" in it matches the elided middle of a long path.
bool Matches(const std::string& line, const std::string& message) {
    // Without the mark the whole line has to be equal. With it, the text before the mark must
    // begin the line and the text after it must end the line; the 5 below is the length of
    // "<...>".
    const auto gap = message.find("<...>");
    if (gap == std::string::npos) return line == message;
    const std::string head = message.substr(0, gap), tail = message.substr(gap + 5);
    // The length limit proves that the path was really shortened: 100 times ".children[0]" alone
    // would be 1200 characters. The size check must come before the subtraction, which is unsigned
    // and would wrap for a line shorter than the tail.
    return line.size() < 300 && line.rfind(head, 0) == 0 && line.find("...") != std::string::npos &&
           line.size() >= tail.size() && line.compare(line.size() - tail.size(), tail.size(), tail) == 0;
}

// googletest finds this by argument-dependent lookup, so it has to stay in the namespace of Case.
// Without it a failing row would be printed as raw bytes instead of its name.
void PrintTo(const Case& c, std::ostream* out) { *out << c.Name; }

// Holds nothing but the parameter. Assets, profile folder and host are made inside the test body,
// so no row sees another's damage.
class BadContent : public ::testing::TestWithParam<Case> {};

TEST_P(BadContent, IsReportedOnceAndNothingCrashesOrIsLost) {
    const Case& c = GetParam();
    AssetsCopy assets;
    c.Damage(assets);
    // ASSERTs in the damage step leave only their own function. Without this check the game would
    // run on content that was not damaged as the row says.
    if (HasFatalFailure()) return;
    Engine::TempFolder data("roof-robust-data");
    // Written before the host starts, since it decides which location the loading scene goes on
    // to, and compared again at the very end.
    WriteSavedProfile(data.Path());

    // As a player starts it: the loading scene first, which goes on into the saved
    // location's scene; a few frames of that scene let its start-up run.
    Outcome outcome = Outcome::Plays;
    int scene = -1;
    std::vector<std::string> logged;
    {
        // The host lives only in this block, so it is shut down before the profile is checked, and
        // anything it does to the data folder while closing is covered too. What the checks need
        // is copied out before the block ends.
        Engine::TestHostOptions options;
        options.AssetsDir = assets.Root();
        options.DataDir = data.Path();
        Engine::TestHost test(options);
        // Comes before Boot, because loading the first scene already needs the game's own set-up.
        GameSetup::Register(test.Host());
        Engine::GameHost& host = test.Host();
        auto active = [&] { return host.Scenes().ActiveSceneBuildIndex(); };
        // The host's own steps: a stop is an outcome here, not a failure of the test.
        if (test.Boot(kLoadingScene)) {
            // Up to 120 steps, two seconds of game time, to get from the loading scene to the
            // location. The loop also ends on a stop; if neither happens, the scene check further
            // down fails the rows that expect Plays.
            for (int i = 0; i < 120 && !host.Stopped() && active() != kFirstLocationScene; ++i) host.Step(1.0f / 60.0f);
            for (int i = 0; i < 5 && !host.Stopped(); ++i) host.Step(1.0f / 60.0f);
            // The player's steps make sense only in the location's scene. If it was not reached
            // they are skipped, and the messages they should bring out are then missing.
            if (c.Then && !host.Stopped() && active() == kFirstLocationScene) c.Then(test);
        }
        if (host.Stopped()) outcome = Outcome::Stops;
        scene = active();
        logged = test.Log().Texts();
    }
    std::size_t after = 0;  // the messages come in order
    for (const std::string& message : c.Messages) {
        // Counted over the whole log, so a repeat is caught wherever it stands, even before the
        // place where the search for the order begins.
        const auto count = std::count_if(logged.begin(), logged.end(),
                                         [&](const std::string& line) { return Matches(line, message); });
        EXPECT_EQ(count, 1) << message << "\n" << ::testing::PrintToString(logged);
        auto at = std::find_if(logged.begin() + static_cast<std::ptrdiff_t>(after), logged.end(),
                               [&](const std::string& line) { return Matches(line, message); });
        EXPECT_NE(at, logged.end()) << "out of order: " << message;
        // `after` moves just past the line found: in a log x, A, y, B, finding A at 1 makes it 2,
        // and B is then found at 3. Were B expected first, it would become 4 and A would be
        // reported as out of order. After a miss it stays put, so later messages are still
        // compared.
        if (at != logged.end()) after = static_cast<std::size_t>(at - logged.begin()) + 1;
    }
    EXPECT_EQ(outcome, c.Expected) << ::testing::PrintToString(logged);
    // Only here is the scene fixed. A stop may come while a loading scene or the location is
    // active, so rows that expect Stops leave it open.
    if (c.Expected == Outcome::Plays) {
        EXPECT_EQ(scene, kFirstLocationScene) << "the game went on into its scene";
    }
    // Asked of every row, a stopped game included.
    ExpectSavedProfileKept(data.Path());
}

// googletest takes only letters, digits and underscores in these names. A run of other characters
// becomes one underscore and leading ones are dropped: "10,000 levels" gives "10_000_levels", and
// "a roof step of -1e30" gives "a_roof_step_of_1e30".
std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
    std::string name;
    for (const char* p = info.param.Name; *p; ++p) {
        // The cast matters because isalnum is undefined for negative values, which a plain char
        // can hold.
        if (std::isalnum(static_cast<unsigned char>(*p)))
            name += *p;
        else if (!name.empty() && name.back() != '_')
            name += '_';
    }
    return name;
}

// The generated name ends the full test name, as in
// Cases/BadContent.IsReportedOnceAndNothingCrashesOrIsLost/10_000_levels, so a single row can be
// picked with --gtest_filter.
INSTANTIATE_TEST_SUITE_P(Cases, BadContent, ::testing::ValuesIn(kCases), CaseName);

}  // namespace
}  // namespace RobustnessTests
