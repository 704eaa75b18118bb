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

struct GameRun {
    int Status = -1;  // the exit status; 128 + N when killed by signal N
    std::string Err;
};

// Runs the game with `args`, its standard error in a file, killed after a minute.
GameRun RunGame(const std::vector<std::string>& args, const fs::path& folder) {
    const fs::path errFile = folder / "stderr.txt";
    std::vector<std::string> all = {ROOF_GAME_APP};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = ::fork();
    if (pid == 0) {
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
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    run.Status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    run.Err = Engine::TempFolder::ReadFile(errFile);
    return run;
}

struct Case {
    const char* Name;
    std::vector<std::string> Args;  // "@D" is the data folder, "@F" the case's folder
    std::function<void(const fs::path& data, const fs::path& folder)> Prepare;
    int Status;
    std::string Err;  // the standard error holds this line
};

std::vector<std::string> Expand(const std::vector<std::string>& args, const fs::path& data, const fs::path& folder) {
    std::vector<std::string> out;
    for (std::string a : args) {
        for (auto [mark, path] : {std::pair{"@D", data.string()}, std::pair{"@F", folder.string()}})
            for (auto at = a.find(mark); at != std::string::npos; at = a.find(mark)) a.replace(at, 2, path);
        out.push_back(a);
    }
    return out;
}

void Script(const fs::path& folder, const std::string& text) { Engine::TempFolder::WriteFile(folder / "s.txt", text); }

const std::vector<Case>& Cases() {
    using namespace std::string_literals;
    static const std::vector<Case> cases = {
        {"step nan", {"--dt", "nan"}, nullptr, 2, "--dt: 'nan' is not a number"},
        {"step infinite", {"--dt", "1e300"}, nullptr, 2, "--dt: '1e300' is out of range (0.0001 to 1)"},
        {"step tiny", {"--dt", "1e-50"}, nullptr, 2, "--dt: '1e-50' is out of range (0.0001 to 1)"},
        {"step zero", {"--dt", "0"}, nullptr, 2, "--dt: '0' is out of range (0.0001 to 1)"},
        {"step negative", {"--dt", "-0.01"}, nullptr, 2, "--dt: '-0.01' is out of range (0.0001 to 1)"},
        {"step with a tail", {"--dt", "0.01s"}, nullptr, 2, "--dt: '0.01s' is not a number"},
        {"step below double range", {"--dt", "1e-400"}, nullptr, 2, "--dt: '1e-400' is out of range (0.0001 to 1)"},
        {"frames huge", {"--frames", "99999999999999999999999"}, nullptr, 2,
         "--frames: '99999999999999999999999' is out of range (0 to 1000000000)"},
        {"frames negative", {"--frames", "-5"}, nullptr, 2, "--frames: '-5' is not a whole number"},
        {"frames fraction", {"--frames", "2.5"}, nullptr, 2, "--frames: '2.5' is not a whole number"},
        {"seed with a tail", {"--seed", "12abc"}, nullptr, 2, "--seed: '12abc' is not a whole number of 0 or more"},
        {"seed negative", {"--seed", "-1"}, nullptr, 2, "--seed: '-1' is not a whole number of 0 or more"},
        {"seed too large", {"--seed", "18446744073709551616"}, nullptr, 2,
         "--seed: '18446744073709551616' is out of range (0 to 18446744073709551615)"},
        {"size huge", {"--size", "99999999999999x640"}, nullptr, 2,
         "--size: '99999999999999x640' is not WIDTHxHEIGHT (1 to 16384 each), e.g. 720x1280"},
        {"a long argument is cut", {"--seed", std::string(100, '7') + "x"}, nullptr, 2,
         "--seed: '" + std::string(40, '7') + "...' is not a whole number of 0 or more"},
        // The log never writes over the store's files.
        {"log on the profile", {"--log", "@D/prefs.json"}, nullptr, 2,
         "--log: '@D/prefs.json' is the saved profile's file; choose another log file"},
        {"log on the temporary file", {"--log", "@D/prefs.json.tmp.99"}, nullptr, 2,
         "--log: '@D/prefs.json.tmp.99' is the saved profile's file; choose another log file"},
        {"log on a damaged copy", {"--log", "@D/prefs.json.damaged-20260101-000000"}, nullptr, 2,
         "--log: '@D/prefs.json.damaged-20260101-000000' is the saved profile's file; choose another log file"},
        {"log through a dotted path", {"--log", "@D/../data/./prefs.json"}, nullptr, 2,
         "--log: '@D/../data/./prefs.json' is the saved profile's file; choose another log file"},
        {"log through a link to the profile", {"--log", "@F/log.txt"},
         [](auto& data, auto& folder) { fs::create_symlink(data / "prefs.json", folder / "log.txt"); }, 2,
         "--log: '@F/log.txt' is the saved profile's file; choose another log file"},
        {"log beside the profile", {"--log", "@D/log.txt"}, nullptr, 0, ""},
        // A hostile data folder: the game runs on in memory and leaves the file alone.
        {"profile is a FIFO", {"--data-dir", "@F/fifo"},
         [](auto&, auto& folder) {
             fs::create_directories(folder / "fifo");
             ::mkfifo((folder / "fifo" / "prefs.json").c_str(), 0600);
         },
         0, "[Warning] [PreferenceStore] cannot read '@F/fifo/prefs.json': not a regular file; preferences will not be saved"},
        {"profile linked to /dev/zero", {"--data-dir", "@F/zero"},
         [](auto&, auto& folder) {
             fs::create_directories(folder / "zero");
             fs::create_symlink("/dev/zero", folder / "zero" / "prefs.json");
         },
         0,
         "[Warning] [PreferenceStore] cannot read '@F/zero/prefs.json': it is a link, not a regular file; preferences "
         "will not be saved"},
        // Input scripts.
        {"script wait too long", {"--script", "@F/s.txt"},
         [](auto&, auto& folder) { Script(folder, "wait 99999999999999999999\n"); }, 2,
         "--script: @F/s.txt: line 1: wait: '99999999999999999999' is out of range (0 to 1000000000)"},
        {"script pointer far away", {"--script", "@F/s.txt"},
         [](auto&, auto& folder) { Script(folder, "wait 1\npointer down 1e99 5\n"); }, 2,
         "--script: @F/s.txt: line 2: pointer: '1e99' is out of range (-1e+06 to 1e+06)"},
        {"script with a NUL byte", {"--script", "@F/s.txt"},
         [](auto&, auto& folder) { Script(folder, "pointer do\0wn 1 2\n"s); }, 2,
         "--script: @F/s.txt: line 1: unknown pointer action 'do\\x00wn'"},
        {"script is a device", {"--script", "/dev/zero"}, nullptr, 2, "--script: cannot read /dev/zero: not a regular file"},
        // Broken content stops the game with status 1 and the message.
        {"content without the application installer", {"--assets", "@F/Assets"},
         [](auto&, auto& folder) {
             fs::copy(ROOF_ASSETS_DIR, folder / "Assets", fs::copy_options::recursive);
             fs::remove(folder / "Assets" / "Templates" / "ProjectContext.json");
         },
         1, "[Error] [GameHost] The game cannot go on without it and stops."},
    };
    return cases;
}

class BadArguments : public ::testing::TestWithParam<std::size_t> {};

TEST_P(BadArguments, GiveAShortMessageAndKeepTheProfile) {
    const Case& c = Cases()[GetParam()];
    SCOPED_TRACE(c.Name);
    Engine::TempFolder folder("roof-robust-app");
    const fs::path data = folder.Path() / "data";
    WriteSavedProfile(data);
    if (c.Prepare) c.Prepare(data, folder.Path());
    std::vector<std::string> args = {"--headless", "--frames", "20", "--data-dir", "@D"};
    for (auto& a : c.Args) args.push_back(a);
    // A later option wins for the ones given twice; --frames and --data-dir are given once each.
    std::vector<std::string> merged;
    for (std::size_t i = 0; i < args.size(); ++i) {
        bool laterToo = false;
        if (args[i].rfind("--", 0) == 0 && i + 1 < args.size() && args[i] != "--headless")
            for (std::size_t j = i + 2; j < args.size(); ++j) laterToo = laterToo || args[j] == args[i];
        if (laterToo) {
            ++i;
            continue;
        }
        merged.push_back(args[i]);
    }
    const GameRun run = RunGame(Expand(merged, data, folder.Path()), folder.Path());
    EXPECT_EQ(run.Status, c.Status) << run.Err;
    const std::string expected = Expand({c.Err}, data, folder.Path())[0];
    if (!expected.empty()) {
        EXPECT_THAT(run.Err, ::testing::HasSubstr(expected + "\n"));
    }
    EXPECT_LT(run.Err.size(), 4000u) << "messages stay short";
    EXPECT_EQ(run.Err.find('\0'), std::string::npos);
    ExpectSavedProfileKept(data);
}

INSTANTIATE_TEST_SUITE_P(Cases, BadArguments, ::testing::Range<std::size_t>(0, Cases().size()),
                         [](const ::testing::TestParamInfo<std::size_t>& info) {
                             std::string name;
                             for (const char* p = Cases()[info.param].Name; *p; ++p)
                                 if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
                                 else if (!name.empty() && name.back() != '_') name += '_';
                             return name;
                         });

}  // namespace
}  // namespace RobustnessTests
