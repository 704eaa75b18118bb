// The executable with wrong arguments and a hostile data folder: a short message
// and a failing status, or a game that runs on; never a crash, never a lost profile.
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "RobustnessKit.h"

namespace RobustnessTests {
namespace {

// Outcome of one run of the game, filled in by RunGame once the child process has ended.
struct GameRun {
    // 126 and 127 can also come from the child before the game starts: 126 when the planted link
    // could not be made, 127 when execv failed.
    int Status = -1;  // the exit status; 128 + N when killed by signal N
    std::string Err;
};

// A link the child process plants before it starts the game, under the name of the
// store's temporary file (which carries the process id): "<Prefix><pid>" -> Target.
struct PlantedLink {
    // The process id stays the same across exec, so the child can work out the game's temporary
    // file name from its own id before it becomes the game.
    std::string Prefix, Target;
};

// Runs the game with `args`, its standard error in a file, killed after a minute.
GameRun RunGame(const std::vector<std::string>& args, const fs::path& folder, const PlantedLink* plant) {
    // Lies in the case's own folder, so no case may use this name for a file of its own.
    const fs::path errFile = folder / "stderr.txt";
    // execv does not search PATH, so the first entry must be a usable path to the executable; it
    // serves as argv[0] as well.
    std::vector<std::string> all = {ROOF_GAME_APP};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // The pointers lead into the strings of `all`, which must not change from here on. execv needs
    // the null pointer added after them to find the end.
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    // Reserved before the fork, so that the child can build the name without allocating memory.
    char linkName[4096] = {};
    pid_t pid = ::fork();
    if (pid == 0) {
        // 24 characters leave room for the process id, at most 20 digits for a 64-bit value, and
        // the closing NUL.
        if (plant && plant->Prefix.size() + 24 < sizeof linkName) {
            // Only async-signal-safe calls between fork and exec: the digits by hand.
            std::size_t n = plant->Prefix.copy(linkName, plant->Prefix.size());
            // Filled from the last digit to the first and then copied out backwards: process id
            // 407 is stored as 7, 0, 4 and written as 407. The d == 0 test gives at least one
            // digit.
            char digits[24];
            int d = 0;
            for (auto v = static_cast<unsigned long>(::getpid()); v > 0 || d == 0; v /= 10)
                digits[d++] = char('0' + v % 10);
            while (d > 0) linkName[n++] = digits[--d];
            linkName[n] = '\0';
            // A link that cannot be made ends the child at once; the case then fails on its status
            // instead of passing without the link.
            if (::symlink(plant->Target.c_str(), linkName) != 0) ::_exit(126);
        }
        // The child's standard error goes to the file and its standard output to /dev/null, so the
        // test reads only the messages.
        int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        int null = ::open("/dev/null", O_WRONLY);
        ::dup2(err, 2);
        ::dup2(null, 1);
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    GameRun run;
    int status = 0;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // WNOHANG returns 0 while the child still runs, so the loop can watch the deadline between
    // polls; a blocking wait would hang together with a hung game.
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        // After the kill a blocking wait collects the child and fills in its status. SIGKILL is 9,
        // so a run that timed out reports 137, which no case expects.
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // A normal exit passes its status through. A death by signal becomes 128 plus the number, so
    // SIGSEGV, 11, gives 139 and cannot be mistaken for the statuses 0, 1 and 2 the cases expect.
    run.Status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    // Read only after the child has been waited for, so everything it wrote is there.
    run.Err = Engine::TempFolder::ReadFile(errFile);
    return run;
}

using FolderStep = std::function<void(const fs::path& data, const fs::path& folder)>;

// One run of the game: how the folder is prepared, the arguments, and what must come out. Prepare
// and Check may be null, and rows that leave out the last two members get no Check and no planted
// link.
struct Case {
    const char* Name;
    // Added after the test's default options; an option given here replaces the default of the
    // same name.
    std::vector<std::string> Args;  // "@D" is the data folder, "@F" the case's folder
    // Runs after the saved profile has been written, so it may read, enlarge or link to that file.
    FolderStep Prepare;
    int Status;
    // The marks are replaced here as well. Only the listed lines are required; other output does
    // not fail the case.
    std::vector<std::string> Err;  // the standard error holds these whole lines, in this order
    FolderStep Check = nullptr;    // what else must hold afterwards
    bool PlantTempLink = false;    // plant a link to @F/outside.txt at the store's temporary name
};

// Replaces every mark in every argument, so "@D/../data/./prefs.json" keeps its dots and only its
// start changes. After each replacement the search begins again at the front of the string, so
// neither path may contain a mark itself, or the loop would not end.
std::vector<std::string> Expand(const std::vector<std::string>& args, const fs::path& data, const fs::path& folder) {
    std::vector<std::string> out;
    for (std::string a : args) {
        for (auto [mark, path] : {std::pair{"@D", data.string()}, std::pair{"@F", folder.string()}})
            for (auto at = a.find(mark); at != std::string::npos; at = a.find(mark)) a.replace(at, 2, path);
        out.push_back(a);
    }
    return out;
}

// The cases refer to this file as "@F/s.txt"; a second call overwrites the first script.
void Script(const fs::path& folder, const std::string& text) { Engine::TempFolder::WriteFile(folder / "s.txt", text); }

// This and the builders below repeat the game's messages letter for letter, so a change of wording
// there needs the same change here.
std::string CannotRead(const std::string& file, const std::string& reason) {
    return "[Warning] [PreferenceStore] cannot read '" + file + "': " + reason + "; preferences will not be saved";
}
// Gives the same text as Refused("--log", file, kProfileFile).
std::string LogRefused(const std::string& file) {
    return "--log: '" + file + "' is the saved profile's file; choose another log file";
}
// The option decides the last words too: "--log" ends in "choose another log file", any other
// option in "choose another screenshot file".
std::string Refused(const std::string& option, const std::string& file, const std::string& what) {
    return option + ": '" + file + "' is " + what + "; choose another " + (option == "--log" ? "log" : "screenshot") +
           " file";
}
std::string NotRegular(const std::string& option, const std::string& file) {
    return option + ": '" + file + "' is not a regular file";
}
std::string AnalyticsRefused(const std::string& file, const std::string& reason) {
    return "[Warning] [JsonLinesAnalytics] cannot open '" + file + "': " + reason + "; analytics events will be dropped";
}
// A failed ASSERT returns only from this function. The test body asks HasFatalFailure after the
// preparation and stops there.
void MakeFifo(const fs::path& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0) << path; }
const std::string kProfileFile = "the saved profile's file";
const std::string kAnalyticsFile = "the analytics file";
// Appended after the quoted value, hence the leading space.
const std::string kDtRange = " is out of range (0.0001 to 1)";

// A press and a release at the centre of the menu header's settings control and of the
// settings window's music switch, in screen points of the default 720x1280.
const std::string kClickSettings = "pointer down 484 1225\npointer up 484 1225\n";
const std::string kClickMusic = "pointer down 505 660\npointer up 505 660\n";

// The table is built on the first call and kept, so the returned reference stays valid. The test
// body and the name generator both find a row by its index, which is the test parameter; the order
// of the rows therefore matters only for numbering.
const std::vector<Case>& Cases() {
    using namespace std::string_literals;
    static const std::vector<Case> cases = {
        // Numbers on the command line: finite, in range, the whole text a number.
        {"step nan", {"--dt", "nan"}, nullptr, 2, {"--dt: 'nan' is not a number"}},
        {"step infinite", {"--dt", "1e300"}, nullptr, 2, {"--dt: '1e300'" + kDtRange}},
        {"step tiny", {"--dt", "1e-50"}, nullptr, 2, {"--dt: '1e-50'" + kDtRange}},
        {"step zero", {"--dt", "0"}, nullptr, 2, {"--dt: '0'" + kDtRange}},
        {"step negative", {"--dt", "-0.01"}, nullptr, 2, {"--dt: '-0.01'" + kDtRange}},
        {"step with a tail", {"--dt", "0.01s"}, nullptr, 2, {"--dt: '0.01s' is not a number"}},
        {"step below double range", {"--dt", "1e-400"}, nullptr, 2, {"--dt: '1e-400'" + kDtRange}},
        {"frames huge", {"--frames", "99999999999999999999999"}, nullptr, 2,
         {"--frames: '99999999999999999999999' is out of range (0 to 1000000000)"}},
        {"frames negative", {"--frames", "-5"}, nullptr, 2, {"--frames: '-5' is not a whole number"}},
        {"frames fraction", {"--frames", "2.5"}, nullptr, 2, {"--frames: '2.5' is not a whole number"}},
        {"seed with a tail", {"--seed", "12abc"}, nullptr, 2, {"--seed: '12abc' is not a whole number of 0 or more"}},
        {"seed negative", {"--seed", "-1"}, nullptr, 2, {"--seed: '-1' is not a whole number of 0 or more"}},
        {"seed too large", {"--seed", "18446744073709551616"}, nullptr, 2,
         {"--seed: '18446744073709551616' is out of range (0 to 18446744073709551615)"}},
        {"size huge", {"--size", "99999999999999x640"}, nullptr, 2,
         {"--size: '99999999999999x640' is not WIDTHxHEIGHT (1 to 16384 each), e.g. 720x1280"}},
        {"a long argument is cut", {"--seed", std::string(100, '7') + "x"}, nullptr, 2,
         {"--seed: '" + std::string(40, '7') + "...' is not a whole number of 0 or more"}},
        // The log never writes over the store's files.
        {"log on the profile", {"--log", "@D/prefs.json"}, nullptr, 2, {LogRefused("@D/prefs.json")}},
        {"log on the temporary file", {"--log", "@D/prefs.json.tmp.99"}, nullptr, 2,
         {LogRefused("@D/prefs.json.tmp.99")}},
        {"log on a damaged copy", {"--log", "@D/prefs.json.damaged-20260101-000000"}, nullptr, 2,
         {LogRefused("@D/prefs.json.damaged-20260101-000000")}},
        {"log through a dotted path", {"--log", "@D/../data/./prefs.json"}, nullptr, 2,
         {LogRefused("@D/../data/./prefs.json")}},
        {"log through a link to the profile", {"--log", "@F/log.txt"},
         [](auto& data, auto& folder) { fs::create_symlink(data / "prefs.json", folder / "log.txt"); }, 2,
         {LogRefused("@F/log.txt")}},
        {"log beside the profile", {"--log", "@D/log.txt"}, nullptr, 0, {},
         [](auto& data, auto&) {
             // The game went on into the saved level.
             EXPECT_NE(Engine::TempFolder::ReadFile(data / "log.txt")
                           .find("\n[LevelInitSystem] Init Location=0, SubLevel=1, BuildingPrefab=BuildingSuburbs\n"),
                       std::string::npos);
         }},
        // The screenshot is guarded as the log is; neither opens a FIFO or a device, where it
        // would wait for ever, and the log never truncates the analytics file.
        {"screenshot on the profile", {"--screenshot", "@D/prefs.json"}, nullptr, 2,
         {Refused("--screenshot", "@D/prefs.json", kProfileFile)}},
        {"screenshot through a link to the profile", {"--screenshot", "@F/shot.png"},
         [](auto& data, auto& folder) { fs::create_symlink(data / "prefs.json", folder / "shot.png"); }, 2,
         {Refused("--screenshot", "@F/shot.png", kProfileFile)}},
        {"screenshot on a damaged copy", {"--screenshot", "@D/prefs.json.damaged-20260101-000000"}, nullptr, 2,
         {Refused("--screenshot", "@D/prefs.json.damaged-20260101-000000", kProfileFile)}},
        {"screenshot on the analytics file", {"--screenshot", "@D/analytics.jsonl"}, nullptr, 2,
         {Refused("--screenshot", "@D/analytics.jsonl", kAnalyticsFile)}},
        {"screenshot onto a FIFO", {"--screenshot", "@F/fifo"}, [](auto&, auto& folder) { MakeFifo(folder / "fifo"); },
         2, {NotRegular("--screenshot", "@F/fifo")}},
        {"screenshot onto a device", {"--screenshot", "/dev/full"}, nullptr, 2,
         {NotRegular("--screenshot", "/dev/full")}},
        {"log onto a FIFO", {"--log", "@F/fifo"}, [](auto&, auto& folder) { MakeFifo(folder / "fifo"); }, 2,
         {NotRegular("--log", "@F/fifo")}},
        {"log onto a device through a link", {"--log", "@F/log.txt"},
         [](auto&, auto& folder) { fs::create_symlink("/dev/full", folder / "log.txt"); }, 2,
         {NotRegular("--log", "@F/log.txt")}},
        {"log on the analytics file", {"--log", "@D/analytics.jsonl"},
         [](auto& data, auto&) { Engine::TempFolder::WriteFile(data / "analytics.jsonl", "{\"event\":\"kept\"}\n"); },
         2, {Refused("--log", "@D/analytics.jsonl", kAnalyticsFile)},
         [](auto& data, auto&) {
             // Unchanged content shows that the file was not truncated before the refusal was
             // given.
             EXPECT_EQ(Engine::TempFolder::ReadFile(data / "analytics.jsonl"), "{\"event\":\"kept\"}\n");
         }},
        {"log through a link to the analytics file", {"--log", "@F/log.txt"},
         [](auto& data, auto& folder) {
             // Created empty so that the link leads to an existing file.
             Engine::TempFolder::WriteFile(data / "analytics.jsonl", "");
             fs::create_symlink(data / "analytics.jsonl", folder / "log.txt");
         },
         2, {Refused("--log", "@F/log.txt", kAnalyticsFile)}},
        // Empty paths name no file.
        {"empty data folder", {"--data-dir", ""}, nullptr, 2, {"--data-dir: the path is empty"}},
        {"empty log", {"--log", ""}, nullptr, 2, {"--log: the path is empty"}},
        {"empty screenshot", {"--screenshot", ""}, nullptr, 2, {"--screenshot: the path is empty"}},
        // The analytics file is opened as the store opens its files: a regular file only, no
        // link followed; otherwise the game warns once and plays on without analytics.
        {"analytics file is a FIFO", {},
         [](auto& data, auto&) { MakeFifo(data / "analytics.jsonl"); }, 0,
         {AnalyticsRefused("@D/analytics.jsonl", "not a regular file")},
         [](auto& data, auto&) { EXPECT_TRUE(fs::is_fifo(data / "analytics.jsonl")); }},
        {"analytics file linked outside the data folder", {"--frames", "400", "--script", "@F/s.txt"},
         [](auto& data, auto& folder) {
             // The known text shows later whether any event was written through the link. The
             // script's waits add up to 300, within the 400 given to --frames.
             Engine::TempFolder::WriteFile(folder / "outside.txt", "outside\n");
             fs::create_symlink(folder / "outside.txt", data / "analytics.jsonl");
             // The menu's play control starts a level, which is an analytics event.
             Script(folder, "wait 200\npointer down 360 300\npointer up 360 300\nwait 100\n");
         },
         0, {AnalyticsRefused("@D/analytics.jsonl", "it is a link, not a regular file")},
         [](auto&, auto& folder) { EXPECT_EQ(Engine::TempFolder::ReadFile(folder / "outside.txt"), "outside\n"); }},
        {"analytics file linked to a device", {},
         [](auto& data, auto&) { fs::create_symlink("/dev/full", data / "analytics.jsonl"); }, 0,
         {AnalyticsRefused("@D/analytics.jsonl", "it is a link, not a regular file")}},
        // A hostile data folder: the game runs on in memory and leaves the file alone.
        {"profile is a FIFO", {"--data-dir", "@F/fifo"},
         [](auto&, auto& folder) {
             // The case's own --data-dir replaces the default one. The profile in `data` then
             // plays no part in the run, but must still be kept.
             fs::create_directories(folder / "fifo");
             // Opening a FIFO to read normally blocks until a writer appears. A game that did so
             // would run into the deadline and end with 137 instead of 0.
             ASSERT_EQ(::mkfifo((folder / "fifo" / "prefs.json").c_str(), 0600), 0);
         },
         0, {CannotRead("@F/fifo/prefs.json", "not a regular file")},
         [](auto&, auto& folder) { EXPECT_TRUE(fs::is_fifo(folder / "fifo" / "prefs.json")); }},
        {"profile linked to /dev/zero", {"--data-dir", "@F/zero"},
         [](auto&, auto& folder) {
             // /dev/zero has no end, so a store that followed the link and read to the end would
             // never finish.
             fs::create_directories(folder / "zero");
             fs::create_symlink("/dev/zero", folder / "zero" / "prefs.json");
         },
         0, {CannotRead("@F/zero/prefs.json", "it is a link, not a regular file")},
         [](auto&, auto& folder) { EXPECT_EQ(fs::read_symlink(folder / "zero" / "prefs.json"), "/dev/zero"); }},
        {"profile larger than the limit", {},
         [](auto& data, auto&) {
             // Spaces after the JSON text leave it valid, so the size, 5 MiB of padding against a
             // limit of 4, is the only reason to turn the file down.
             const std::string text = Engine::TempFolder::ReadFile(data / "prefs.json");
             Engine::TempFolder::WriteFile(data / "prefs.json", text + std::string(5 * 1024 * 1024, ' '));
         },
         0, {CannotRead("@D/prefs.json", "larger than 4 MiB")},
         [](auto& data, auto&) { EXPECT_GT(fs::file_size(data / "prefs.json"), 5u * 1024 * 1024); }},
        // The menu's settings: music off and on again, so the profile is written twice
        // while a link to a file outside waits under the temporary file's name.
        {"a link planted at the temporary name", {"--frames", "120", "--script", "@F/s.txt"},
         [](auto&, auto& folder) {
             // This is the file the planted link points at; a store that wrote through the link
             // would change its text.
             Engine::TempFolder::WriteFile(folder / "outside.txt", "outside\n");
             // The waits add up to 90, within the 120 given to --frames. The second click on the
             // music switch undoes the first.
             Script(folder,
                    "wait 60\n" + kClickSettings + "wait 20\n" + kClickMusic + "wait 5\n" + kClickMusic + "wait 5\n");
         },
         0, {},
         [](auto& data, auto& folder) {
             EXPECT_EQ(Engine::TempFolder::ReadFile(folder / "outside.txt"), "outside\n");
             auto prefs = nlohmann::json::parse(Engine::TempFolder::ReadFile(data / "prefs.json"), nullptr, false);
             // Without this a run that never saved anything would also leave the outside file
             // unchanged and prove nothing.
             EXPECT_NE(prefs.value("SavedData", ""), SavedProfile()) << "the store wrote the profile";
             // The planted link has ".tmp." in its name too, so it must be gone from the folder
             // along with any temporary file of the store.
             for (const auto& entry : fs::directory_iterator(data))
                 EXPECT_EQ(entry.path().filename().string().find(".tmp."), std::string::npos) << entry.path();
         },
         true},
        // Input scripts.
        {"script wait too long", {"--script", "@F/s.txt"},
         [](auto&, auto& folder) { Script(folder, "wait 99999999999999999999\n"); }, 2,
         {"--script: @F/s.txt: line 1: wait: '99999999999999999999' is out of range (0 to 1000000000)"}},
        {"script pointer far away", {"--script", "@F/s.txt"},
         [](auto&, auto& folder) { Script(folder, "wait 1\npointer down 1e99 5\n"); }, 2,
         {"--script: @F/s.txt: line 2: pointer: '1e99' is out of range (-1e+06 to 1e+06)"}},
        {"script with a NUL byte", {"--script", "@F/s.txt"},
         [](auto&, auto& folder) { Script(folder, "pointer do\0wn 1 2\n"s); }, 2,
         {"--script: @F/s.txt: line 1: unknown pointer action 'do\\x00wn'"}},
        {"script is a device", {"--script", "/dev/zero"}, nullptr, 2,
         {"--script: cannot read /dev/zero: not a regular file"}},
        // Broken content stops the game with status 1 and the message, before the loading
        // scene would wait behind its cover for ever.
        {"content without the application installer", {"--assets", "@F/Assets"},
         [](auto&, auto& folder) {
             // Works on a copy, since the real content folder is shared with the other cases.
             fs::copy(ROOF_ASSETS_DIR, folder / "Assets", fs::copy_options::recursive);
             fs::remove(folder / "Assets" / "Templates" / "ProjectContext.json");
         },
         1,
         {"[Error] [GameHost] @F/Assets/Templates/ProjectContext.json is missing: the application scope has no "
          "installers.",
          "[Error] [GameHost] The game cannot go on without it and stops."}},
        // Messages name the content folder the game was given.
        {"damaged content in another folder", {"--assets", "@F/Content"},
         [](auto&, auto& folder) {
             fs::copy(ROOF_ASSETS_DIR, folder / "Content", fs::copy_options::recursive);
             const fs::path grid = folder / "Content" / "Config" / "GridConfig.json";
             std::string text = Engine::TempFolder::ReadFile(grid);
             // The search text is 13 characters long, and the number 8 becomes the string "8".
             // GridConfig.json must contain exactly this text: otherwise find gives npos and
             // replace throws std::out_of_range.
             Engine::TempFolder::WriteFile(grid, text.replace(text.find("\"GridSize\": 8"), 13, "\"GridSize\": \"8\""));
         },
         0, {"[Error] @F/Content/Config/GridConfig.json: $.GridSize: expected an integer, got string"}},
        {"no levels in another folder", {"--assets", "@F/Content"},
         [](auto&, auto& folder) {
             fs::copy(ROOF_ASSETS_DIR, folder / "Content", fs::copy_options::recursive);
             // Unlike the damaged grid configuration, with which the game runs on and ends with 0,
             // missing levels stop it with status 1.
             fs::remove(folder / "Content" / "Config" / "LevelsConfig.json");
         },
         1,
         {"[Error] [LoadingSceneController] @F/Content/Config/LevelsConfig.json: $.Locations holds no location: the "
          "game cannot reach a level and stops."}},
    };
    return cases;
}

// The parameter is an index and not the Case itself, so gtest prints a plain number for it.
class BadArguments : public ::testing::TestWithParam<std::size_t> {};

// Each row gets a fresh folder with a saved profile, then its own preparation, then one run of the
// game. Status, messages and the profile are checked for every row, and the row's own Check comes
// last.
TEST_P(BadArguments, GiveAShortMessageAndKeepTheProfile) {
    const Case& c = Cases()[GetParam()];
    SCOPED_TRACE(c.Name);
    Engine::TempFolder folder("roof-robust-app");
    const fs::path data = folder.Path() / "data";
    // Must come before Prepare, because some rows build on the file written here.
    WriteSavedProfile(data);
    if (c.Prepare) c.Prepare(data, folder.Path());
    // A fatal failure inside Prepare ends only the lambda. Going on would run the game against a
    // half-prepared folder and could pass for the wrong reason.
    if (HasFatalFailure()) return;
    // 20 frames keep a game that does start short; rows that need more give their own --frames.
    std::vector<std::string> args = {"--headless", "--frames", "20", "--data-dir", "@D"};
    for (auto& a : c.Args) args.push_back(a);
    // A later option wins for the ones given twice; --frames and --data-dir are given once each.
    std::vector<std::string> merged;
    // Drops an option when the same one follows later. With {"--frames", "400"} in the row, the
    // default "--frames" and its "20" are left out and only 400 reaches the game.
    for (std::size_t i = 0; i < args.size(); ++i) {
        bool laterToo = false;
        // Only names beginning with "--" and followed by a value are compared. --headless is
        // exempt because it takes none, and the search starts at i + 2 to step over the option's
        // own value.
        if (args[i].rfind("--", 0) == 0 && i + 1 < args.size() && args[i] != "--headless")
            for (std::size_t j = i + 2; j < args.size(); ++j) laterToo = laterToo || args[j] == args[i];
        if (laterToo) {
            // Together with the loop's own step this passes over both the name and its value.
            ++i;
            continue;
        }
        merged.push_back(args[i]);
    }
    // The prefix ends where the process id begins. It is put together for every row but handed to
    // RunGame only for those that ask for the link.
    const PlantedLink plant{(data / "prefs.json.tmp.").string(), (folder.Path() / "outside.txt").string()};
    // The marks are replaced after the merging, so the comparison above works on the text as the
    // rows give it.
    const GameRun run = RunGame(Expand(merged, data, folder.Path()), folder.Path(), c.PlantTempLink ? &plant : nullptr);
    EXPECT_EQ(run.Status, c.Status) << run.Err;
    // Position from which the next line is sought. It moves to the end of each line found, which
    // enforces the order and makes a line listed twice appear twice. A missing line leaves it
    // where it was, so the rest are still checked.
    std::size_t after = 0;
    for (const std::string& line : Expand(c.Err, data, folder.Path())) {
        // The added newline makes sure that nothing follows the expected text on its line.
        const auto at = run.Err.find(line + "\n", after);
        EXPECT_NE(at, std::string::npos) << "missing, or out of order: " << line << "\n" << run.Err;
        if (at != std::string::npos) after = at + line.size();
        // The other half of the whole-line check: the text stands at the very start or right after
        // a newline. A line that was not found passes here, because it has been reported already
        // and has no position to index.
        EXPECT_EQ(at == 0 || at == std::string::npos || run.Err[at - 1] == '\n', true) << "a whole line: " << line;
    }
    EXPECT_LT(run.Err.size(), 4000u) << "messages stay short";
    // A NUL from the input must come out escaped, as in the script case that expects \x00 written
    // as text.
    EXPECT_EQ(run.Err.find('\0'), std::string::npos);
    // Holds for every row, including those that end with status 0 and those that use another data
    // folder.
    ExpectSavedProfileKept(data);
    if (c.Check) c.Check(data, folder.Path());
}

// Range leaves out its end, so the indices run from 0 to size - 1.
INSTANTIATE_TEST_SUITE_P(Cases, BadArguments, ::testing::Range<std::size_t>(0, Cases().size()),
                         [](const ::testing::TestParamInfo<std::size_t>& testInfo) {
                             // gtest allows only letters, digits and underscores in a name. Each
                             // run of other characters becomes one underscore and none is put at
                             // the front: "profile linked to /dev/zero" gives
                             // "profile_linked_to_dev_zero". Row names must still differ after
                             // this, since gtest rejects duplicates.
                             std::string name;
                             for (const char* p = Cases()[testInfo.param].Name; *p; ++p) {
                                 // The cast is needed because isalnum is undefined for negative
                                 // values, which a plain char may hold.
                                 if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
                                 else if (!name.empty() && name.back() != '_') name += '_';
                             }
                             return name;
                         });

}  // namespace
}  // namespace RobustnessTests
