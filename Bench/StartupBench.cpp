// Cold start of the game executable, headless and offscreen, to its first drawn
// menu frame, against starting the same executable with --help (which loads
// nothing and exits). Both are timed in the same loop so the ratio holds across
// machine noise. The counter menu_to_help_ratio is the figure to watch; the
// cold start itself should stay under 250 ms on the development machine.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Engine/TestKit/Process.h"

namespace {

namespace fs = std::filesystem;

// Runs the game with `args`, its output thrown away; the exit code, or -1 when it could not start.
int Run(const std::vector<std::string>& args) { return Engine::RunProcess(ROOF_GAME_EXE, args, "/dev/null"); }

bool LogHasMenu(const fs::path& log) {
    std::ifstream in(log);
    std::string line;
    while (std::getline(in, line))
        if (line == "[Info] Menu" || line == "Menu") return true;
    return false;
}

struct Folder {
    fs::path Path = fs::temp_directory_path() / ("roof-startup-bench-" + std::to_string(::getpid()));
    Folder() { fs::create_directories(Path); }
    ~Folder() {
        std::error_code ignored;
        fs::remove_all(Path, ignored);
    }
};

// Frames until the menu's scene is live: the loading scene loads it in the background first.
int FramesToMenu(const Folder& folder) {
    for (int frames = 2; frames <= 120; ++frames) {
        const fs::path data = folder.Path / ("probe" + std::to_string(frames));
        const fs::path log = data / "log.txt";
        Run({"--headless", "--frames", std::to_string(frames), "--seed", "1", "--data-dir", data.string(), "--log",
             log.string()});
        if (LogHasMenu(log)) return frames;
    }
    return -1;
}

void BM_ColdStartToFirstMenuFrame(benchmark::State& state) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    Folder folder;
    const int frames = FramesToMenu(folder);
    if (frames < 0) {
        state.SkipWithError("the menu never came up");
        return;
    }
    double menuSeconds = 0.0, helpSeconds = 0.0;
    int run = 0;
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        // A fresh data folder each time: a first start, with no saved profile.
        const fs::path data = folder.Path / ("run" + std::to_string(run++));
        const auto t0 = Clock::now();
        // One frame past the scene going live is the first one drawn with the menu, offscreen.
        const int code = Run({"--headless", "--frames", std::to_string(frames + 1), "--seed", "1", "--data-dir",
                              data.string(), "--screenshot", (data / "menu.png").string()});
        const auto t1 = Clock::now();
        Run({"--help"});
        const auto t2 = Clock::now();
        if (code != 0) {
            state.SkipWithError("the game exited with an error");
            break;
        }
        const double menu = std::chrono::duration<double>(t1 - t0).count();
        menuSeconds += menu;
        helpSeconds += std::chrono::duration<double>(t2 - t1).count();
        state.SetIterationTime(menu);
    }
    if (run == 0) return;
    state.counters["cold_start_ms"] = menuSeconds / run * 1000.0;
    state.counters["help_ms"] = helpSeconds / run * 1000.0;
    state.counters["menu_to_help_ratio"] = helpSeconds > 0 ? menuSeconds / helpSeconds : 0.0;
    state.counters["frames_to_menu"] = frames + 1;
}
BENCHMARK(BM_ColdStartToFirstMenuFrame)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

}  // namespace
