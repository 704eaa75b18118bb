// The fixed overhead of one engine frame with nothing in it, against one call of
// an empty function through std::function. Both are timed in the same run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>

#include "Engine/Core/Runtime.h"

namespace {

void EmptyFunction() {}

void BM_EmptyFrame(benchmark::State& state) {
    Engine::Runtime runtime;
    for (auto _ : state) runtime.Step(1.0f / 60.0f);
}
BENCHMARK(BM_EmptyFrame);

void BM_EmptyStdFunctionCall(benchmark::State& state) {
    std::function<void()> fn = EmptyFunction;
    benchmark::DoNotOptimize(fn);
    for (auto _ : state) {
        fn();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_EmptyStdFunctionCall);

// Times both in one loop so the ratio is not skewed by machine noise between runs.
void BM_EmptyFrameRatio(benchmark::State& state) {
    Engine::Runtime runtime;
    std::function<void()> fn = EmptyFunction;
    benchmark::DoNotOptimize(fn);
    constexpr int Rounds = 1000;
    double frameNs = 0, callNs = 0;
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        auto t0 = Clock::now();
        for (int i = 0; i < Rounds; ++i) runtime.Step(1.0f / 60.0f);
        auto t1 = Clock::now();
        for (int i = 0; i < Rounds; ++i) {
            fn();
            benchmark::ClobberMemory();
        }
        auto t2 = Clock::now();
        frameNs += std::chrono::duration<double, std::nano>(t1 - t0).count();
        callNs += std::chrono::duration<double, std::nano>(t2 - t1).count();
    }
    state.counters["frame_ns"] = frameNs / (static_cast<double>(state.iterations()) * Rounds);
    state.counters["call_ns"] = callNs / (static_cast<double>(state.iterations()) * Rounds);
    state.counters["ratio_vs_std_function"] = callNs > 0 ? frameNs / callNs : 0.0;
}
BENCHMARK(BM_EmptyFrameRatio);

}  // namespace
