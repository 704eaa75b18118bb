// Level set-up on large boards: the first level started on a 100 x 100 board beside
// the same level on a 50 x 50 board, a quarter of the cells, in the same run and in
// thread CPU time. Set-up that grows with the cells gives a ratio near 4 (less, for
// the fixed part of a start); one that walks every earlier cell for each new one
// gives a ratio near 16.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>

#include "BenchKit.h"
#include "Engine/TestKit/TempFolder.h"
#include "Engine/TestKit/TestHost.h"

namespace {

// The shipped content with the first level's board made `size` x `size`.
struct BoardAssets {
    Engine::TempFolder folder{"roof-bench-setup"};
    explicit BoardAssets(int size) {
        const std::filesystem::path out = folder.Path() / "Assets";
        std::filesystem::copy(ROOF_ASSETS_DIR, out, std::filesystem::copy_options::recursive);
        const auto levelsPath = out / "Config" / "LevelsConfig.json";
        nlohmann::json levels = nlohmann::json::parse(Engine::TempFolder::ReadFile(levelsPath));
        levels["Locations"][0]["Levels"][0]["GridSize"] = size;
        Engine::TempFolder::WriteFile(levelsPath, levels.dump(2));
    }
    std::filesystem::path Path() const { return folder.Path() / "Assets"; }
};

// Thread CPU nanoseconds from a new host to the first level started on the board.
double StartNs(const BoardAssets& assets, bool& ok) {
    Engine::TestHostOptions options;
    options.AssetsDir = assets.Path();
    const auto begin = BenchKit::ThreadClock::now();
    auto test = std::make_unique<Engine::TestHost>(options);
    ok = BenchKit::StartFirstLevel(*test) && ok;
    const auto end = BenchKit::ThreadClock::now();
    return static_cast<double>((end - begin).count());
}

void BM_LevelSetupOnLargeBoards(benchmark::State& state) {
    const BoardAssets large(100), quarter(50);
    double largeNs = 0, quarterNs = 0;
    bool ok = true;
    for (auto _ : state) {
        largeNs += StartNs(large, ok);
        quarterNs += StartNs(quarter, ok);
    }
    if (!ok) {
        state.SkipWithError("a level did not start");
        return;
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["setup_100x100_ms"] = largeNs / runs / 1e6;
    state.counters["setup_50x50_ms"] = quarterNs / runs / 1e6;
    state.counters["setup_100x100_to_50x50_ratio"] = largeNs / quarterNs;
}
BENCHMARK(BM_LevelSetupOnLargeBoards)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
