// What an input script holds once loaded, against the size of its text: a 16 MiB
// script of key presses (the largest one the game takes). The counter
// held_to_text_ratio is heap bytes still held after the load per byte of text;
// near 1 the script keeps its text and makes each line's steps as the run reaches it.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <string>

#include "Engine/Input/Input.h"
#include "Engine/Input/InputScript.h"

namespace {

std::string KeyPresses(std::size_t bytes) {
    const std::string line = "key A\n";
    std::string text;
    text.reserve(bytes);
    while (text.size() + line.size() <= bytes) text += line;
    return text;
}

void BM_LoadedScriptAgainstItsText(benchmark::State& state) {
    const std::string text = KeyPresses(Engine::InputScript::MaxFileSize);
    double ratio = 0;
    for (auto _ : state) {
        const std::size_t before = mallinfo2().uordblks;
        Engine::InputScript script;
        std::string error;
        if (!Engine::InputScript::Parse(text, script, error)) state.SkipWithError(error.c_str());
        const std::size_t after = mallinfo2().uordblks;
        ratio = static_cast<double>(after > before ? after - before : 0) / static_cast<double>(text.size());
        // A few frames of it, so the kept form is the one that plays.
        for (int i = 0; i < 8; ++i) script.FeedFrame(Engine::Input::Instance());
        benchmark::DoNotOptimize(script);
    }
    Engine::Input::Instance().Reset();
    state.counters["held_to_text_ratio"] = ratio;
}
BENCHMARK(BM_LoadedScriptAgainstItsText)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
