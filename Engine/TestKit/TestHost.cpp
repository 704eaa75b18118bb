/*
 * Wraps a GameHost so that a test can drive the game frame by frame, feed it input and take
 * screenshots. The constructor settles the data folder and builds the host; Step advances it by
 * the fixed delta. Input calls go to the shared Input instance and need a following Step to take
 * effect. The renderers are made only when RenderOffscreen is first called.
 */
#include "Engine/TestKit/TestHost.h"

#include <stdexcept>

#include "Engine/Core/Screen.h"
#include "Engine/Input/Input.h"
#include "Engine/Render/OffscreenRenderer.h"
#include "Engine/UI/FontAtlas.h"
#include "Engine/UI/UiRenderer.h"

namespace Engine {

TestHost::TestHost(TestHostOptions options) : _options(std::move(options)) {
    if (_options.DataDir.empty()) {
        _temp = std::make_unique<TempFolder>();
        _dataDir = _temp->Path();
    } else {
        _dataDir = _options.DataDir;
    }
    HostOptions host;
    host.AssetsDir = _options.AssetsDir;
    host.DataDir = _dataDir;
    host.Seed = _options.Seed;
    host.ProjectContextTemplate = _options.ProjectContextTemplate;
    host.RecordAnalytics = true;
    host.RecordUrls = true;
    host.SilentAudio = true;
    _host = std::make_unique<GameHost>(host);
}

TestHost::~TestHost() {
    // Torn down in reverse order of creation: _ui is attached to the offscreen renderer and was
    // built with the host's runtime. A temporary data folder outlives all three, as _temp is
    // destroyed after this body.
    _ui.reset();
    _offscreen.reset();
    _host.reset();
}

void TestHost::Step(int frames) {
    for (int i = 0; i < frames; ++i) {
        _host->Step(_options.FixedDelta);
        // A test must not go on with a game that stopped.
        if (_host->Stopped()) throw std::runtime_error("the game stopped: " + _host->StopReason());
    }
}

bool TestHost::StepUntil(const std::function<bool()>& condition, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (condition()) return true;
        Step();
    }
    // Checks once more so that the last frame's effect counts; with maxFrames 0 this is the only
    // check.
    return condition();
}

void TestHost::PointerDown(Vec2 screen) { Input::Instance().PointerDown(screen); }
void TestHost::PointerMove(Vec2 screen) { Input::Instance().PointerMove(screen); }
void TestHost::PointerUp(Vec2 screen) { Input::Instance().PointerUp(screen); }
void TestHost::KeyDown(const std::string& key) { Input::Instance().KeyDown(key); }
void TestHost::KeyUp(const std::string& key) { Input::Instance().KeyUp(key); }

void TestHost::Drag(Vec2 from, Vec2 to, int steps) {
    PointerDown(from);
    Step();
    for (int i = 1; i <= steps; ++i) {
        // With 10 steps t runs from 0.1 to 1, so the last move lands exactly on `to`. Press and
        // release take a frame each, making 12 frames in all.
        float t = static_cast<float>(i) / static_cast<float>(steps);
        PointerMove(from + (to - from) * t);
        Step();
    }
    PointerUp(to);
    Step();
}

Image TestHost::RenderOffscreen(int width, int height) {
    std::string error;
    // A failed creation leaves _offscreen null, so the next call tries again.
    if (!_offscreen) {
        _offscreen = OffscreenRenderer::Create(width, height, error);
        if (!_offscreen) throw std::runtime_error("RenderOffscreen: " + error);
        _ui = std::make_unique<UiRenderer>(GetRuntime(), FontAtlas::Default());
        _ui->Attach(_offscreen->GetRenderer());
    } else if (!_offscreen->Resize(width, height, error)) {
        throw std::runtime_error("RenderOffscreen: " + error);
    }
    Screen::SetSize(width, height);
    _offscreen->RenderFrame(GetRuntime());
    return _offscreen->ReadPixels();
}

}  // namespace Engine
