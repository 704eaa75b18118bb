// What a frame of the real game costs, each figure a ratio to a reference timed
// in the same run:
//  - a frame of the first board against an empty engine frame (the engine's
//    modules running with nothing loaded);
//  - a frame while a card is dragged over the board against an idle frame of the
//    same build phase;
//  - heap allocations per steady frame (counted by the operator new below, which
//    replaces the global one in this program only);
//  - offscreen frames of the first board at 720 x 1280 against clearing that
//    same target with nothing to draw.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <execinfo.h>
#include <memory>
#include <new>
#include <string>
#include <unistd.h>

#include "Engine/Core/Runtime.h"
#include "Engine/Core/Screen.h"
#include "Engine/Render/GlApi.h"
#include "Engine/Render/OffscreenRenderer.h"
#include "Engine/Render/Renderer.h"
#include "Engine/UI/FontAtlas.h"
#include "Engine/UI/UiRenderer.h"
#include "Tests/Game/BuildScreen/BuildGame.h"

// ---- Counting allocations ------------------------------------------------------------

namespace {
std::atomic<long long> g_allocations{0};
// With ROOF_BENCH_TRACE_ALLOCATIONS set, the allocations of counted frames print a backtrace.
bool g_trace = false;
thread_local bool t_inTrace = false;

void* Allocate(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (g_trace && !t_inTrace) {
        t_inTrace = true;
        void* frames[24];
        int n = backtrace(frames, 24);
        const char line[] = "---- allocation\n";
        [[maybe_unused]] auto w = write(2, line, sizeof(line) - 1);
        backtrace_symbols_fd(frames, n, 2);
        t_inTrace = false;
    }
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

using Clock = std::chrono::steady_clock;
using GameTests::BuildGame;
using GameTests::GameLevel;

double NsSince(Clock::time_point start) { return std::chrono::duration<double, std::nano>(Clock::now() - start).count(); }

constexpr int Warmup = 240;  // frames before measuring: the scene goes live, screens settle

// The first board as a fresh profile starts it: the first location's first level.
struct FirstBoard : GameLevel {
    FirstBoard() : GameLevel(0, 0) { test.Step(Warmup); }
};

// The engine's modules (input, user-interface events, tasks, tweens, physics)
// running a frame with nothing loaded.
struct EmptyEngine {
    Engine::TestHost test{[] {
        Engine::TestHostOptions o;
        o.ProjectContextTemplate = "";
        return o;
    }()};
};

// Times `frames` steps of a host.
double TimeFrames(Engine::TestHost& test, int frames) {
    auto t0 = Clock::now();
    test.Step(frames);
    return NsSince(t0) / frames;
}

void BM_FirstBoardFrameRatio(benchmark::State& state) {
    constexpr int Frames = 2000;
    double boardNs = 0, emptyNs = 0;
    for (auto _ : state) {
        {
            EmptyEngine empty;
            empty.test.Step(Warmup);
            emptyNs += TimeFrames(empty.test, Frames);
        }
        FirstBoard board;
        if (!board.booted) {
            state.SkipWithError("the first board did not boot");
            return;
        }
        boardNs += TimeFrames(board.test, Frames);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["board_frame_ns"] = boardNs / n;
    state.counters["empty_frame_ns"] = emptyNs / n;
    state.counters["ratio_board_vs_empty_frame"] = emptyNs > 0 ? boardNs / emptyNs : 0.0;
}
BENCHMARK(BM_FirstBoardFrameRatio)->Iterations(3)->Unit(benchmark::kMillisecond);

// A build phase with its hand dealt, the pointer held on the first card and
// moved over the board's cells back and forth, one move per frame.
struct BuildPhase : BuildGame {
    BuildPhase() {
        StartBuild();
        test.Step(Warmup);
    }
    bool Ready() { return booted && !Cards().empty(); }

    Engine::Vec2 PathPoint(int frame) const {
        // Across the board's diagonal and back over 40 frames.
        const int phase = frame % 40;
        const float t = static_cast<float>(phase < 20 ? phase : 40 - phase) / 20.0f;
        return _pathStart + (_pathEnd - _pathStart) * t;
    }
    // Presses on the first card and drags it onto the board.
    void BeginDrag() {
        // Looked up once: finding the cells is test tooling, not part of a frame.
        _pathStart = CellOnScreen(1, 1);
        _pathEnd = CellOnScreen(3, 3);
        const Engine::Vec2 from = CentreOf(*Cards().front()->Icon());
        test.PointerDown(from);
        test.Step();
        const Engine::Vec2 to = PathPoint(0);
        for (int i = 1; i <= 10; ++i) {
            test.PointerMove(from + (to - from) * (static_cast<float>(i) / 10.0f));
            test.Step();
        }
        _dragFrame = 0;
    }
    void DragFrame() {
        test.PointerMove(PathPoint(++_dragFrame));
        test.Step();
    }

private:
    int _dragFrame = 0;
    Engine::Vec2 _pathStart{0.0f}, _pathEnd{0.0f};
};

void BM_DragVsIdleFrameRatio(benchmark::State& state) {
    // Two live games side by side, one idle and one dragging, stepped in
    // alternating blocks: a shared machine's slow spells then fall on both.
    constexpr int Blocks = 50, BlockFrames = 40;
    double idleNs = 0, dragNs = 0;
    bool dragging = false;
    for (auto _ : state) {
        BuildPhase idle, drag;
        if (!idle.Ready() || !drag.Ready()) {
            state.SkipWithError("the build phase did not start with cards");
            return;
        }
        drag.BeginDrag();
        for (int b = 0; b < Blocks; ++b) {
            idleNs += TimeFrames(idle.test, BlockFrames);
            auto t0 = Clock::now();
            for (int i = 0; i < BlockFrames; ++i) drag.DragFrame();
            dragNs += NsSince(t0) / BlockFrames;
        }
        dragging = drag.Screen().Spawned().front() && drag.Screen().Spawned().front()->IsDragging();
    }
    const double n = static_cast<double>(state.iterations()) * Blocks;
    state.counters["idle_frame_ns"] = idleNs / n;
    state.counters["drag_frame_ns"] = dragNs / n;
    state.counters["ratio_drag_vs_idle_frame"] = idleNs > 0 ? dragNs / idleNs : 0.0;
    if (!dragging) state.SkipWithError("the card was not being dragged");
}
BENCHMARK(BM_DragVsIdleFrameRatio)->Iterations(3)->Unit(benchmark::kMillisecond);

// Allocations over `frames` steps, per frame.
template <class F>
double AllocationsPerFrame(int frames, F&& frame) {
    g_trace = std::getenv("ROOF_BENCH_TRACE_ALLOCATIONS") != nullptr;
    const long long before = g_allocations.load();
    for (int i = 0; i < frames; ++i) frame();
    const long long after = g_allocations.load();
    g_trace = false;
    return static_cast<double>(after - before) / frames;
}

void BM_AllocationsPerSteadyFrame(benchmark::State& state) {
    const int frames = std::getenv("ROOF_BENCH_TRACE_ALLOCATIONS") ? 2 : 600;
    double board = 0, build = 0, drag = 0;
    for (auto _ : state) {
        {
            FirstBoard first;
            board = AllocationsPerFrame(frames, [&] { first.test.Step(); });
        }
        BuildPhase game;
        if (!game.Ready()) {
            state.SkipWithError("the build phase did not start with cards");
            return;
        }
        build = AllocationsPerFrame(frames, [&] { game.test.Step(); });
        game.BeginDrag();
        // One lap over the path first, so every cell has been highlighted once.
        for (int i = 0; i < 40; ++i) game.DragFrame();
        drag = AllocationsPerFrame(frames, [&] { game.DragFrame(); });
    }
    state.counters["allocations_per_frame_ratio_first_board"] = board;
    state.counters["allocations_per_frame_ratio_build_idle"] = build;
    state.counters["allocations_per_frame_ratio_drag"] = drag;
}
BENCHMARK(BM_AllocationsPerSteadyFrame)->Iterations(1)->Unit(benchmark::kMillisecond);

// Offscreen frames per second at the portrait size, against clearing the same target.
void BM_OffscreenFramesRatio(benchmark::State& state) {
    constexpr int Width = 720, Height = 1280, Frames = 60;
    double boardNs = 0, clearNs = 0;
    for (auto _ : state) {
        std::string error;
        auto offscreen = Engine::OffscreenRenderer::Create(Width, Height, error);
        if (!offscreen) {
            state.SkipWithError(("no offscreen context: " + error).c_str());
            return;
        }
        Engine::GlApi& gl = offscreen->GetRenderer().Gl();
        {
            FirstBoard board;
            Engine::Screen::SetSize(Width, Height);
            Engine::UiRenderer ui(board.test.GetRuntime(), Engine::FontAtlas::Default());
            ui.Attach(offscreen->GetRenderer());
            board.test.Host().AttachRenderer(offscreen.get());
            board.test.Step(5);  // textures and programs warmed up
            gl.Finish();
            auto t0 = Clock::now();
            for (int i = 0; i < Frames; ++i) {
                board.test.Step();
                gl.Finish();
            }
            boardNs += NsSince(t0) / Frames;
            board.test.Host().AttachRenderer(nullptr);
        }
        Engine::Runtime nothing;
        offscreen->RenderFrame(nothing);
        gl.Finish();
        auto t0 = Clock::now();
        for (int i = 0; i < Frames; ++i) {
            offscreen->RenderFrame(nothing);
            gl.Finish();
        }
        clearNs += NsSince(t0) / Frames;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["board_fps"] = boardNs > 0 ? 1e9 * n / boardNs : 0.0;
    state.counters["clear_fps"] = clearNs > 0 ? 1e9 * n / clearNs : 0.0;
    // Below 1: the board's share of the frame rate an empty target would reach.
    state.counters["ratio_board_vs_clear_fps"] = boardNs > 0 ? clearNs / boardNs : 0.0;
}
BENCHMARK(BM_OffscreenFramesRatio)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
