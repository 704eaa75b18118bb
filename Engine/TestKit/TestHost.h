#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "Engine/Core/Log.h"
#include "Engine/Host/GameHost.h"
#include "Engine/Render/Image.h"
#include "Engine/TestKit/TempFolder.h"

namespace Engine {

class OffscreenRenderer;
class UiRenderer;

struct TestHostOptions {
    float FixedDelta = 1.0f / 60.0f;
    std::uint64_t Seed = 12345;
    std::filesystem::path AssetsDir;  // empty: the real Assets/
    std::filesystem::path DataDir;    // empty: a fresh temporary folder
    std::string ProjectContextTemplate = "ProjectContext";
};

// Runs the game headless for tests: fixed frame time, seeded random generator,
// captured log, the preference store in a temporary folder, analytics and links
// recorded, and a scripted pointer and keyboard.
class TestHost {
public:
    explicit TestHost(TestHostOptions options = {});
    ~TestHost();

    GameHost& Host() { return *_host; }
    Runtime& GetRuntime() { return _host->GetRuntime(); }
    LogCapture& Log() { return _log; }
    const std::filesystem::path& DataDir() const { return _dataDir; }

    bool Boot(int firstScene = 0) { return _host->Boot(firstScene); }
    void Step(int frames = 1);
    // Steps until the condition holds or `maxFrames` have run; returns whether it held.
    bool StepUntil(const std::function<bool()>& condition, int maxFrames = 600);

    // Pointer and keys, applied at the next frame's input stage.
    void PointerDown(Vec2 screen);
    void PointerMove(Vec2 screen);
    void PointerUp(Vec2 screen);
    void KeyDown(const std::string& key);
    void KeyUp(const std::string& key);
    // Presses at `from`, moves to `to` over `steps` frames, releases there.
    void Drag(Vec2 from, Vec2 to, int steps = 10);

    // A screenshot of the scene and its user interface as it is now, width x height pixels, rows bottom-up
    // (Image::At(x, y) takes the screen points Camera::WorldToScreenPoint gives).
    // The offscreen renderer is made on first use and Engine::Screen is set to the
    // size. Throws std::runtime_error with the reason when no offscreen context exists.
    Image RenderOffscreen(int width, int height);

private:
    TestHostOptions _options;
    LogCapture _log;
    std::unique_ptr<TempFolder> _temp;
    std::filesystem::path _dataDir;
    std::unique_ptr<GameHost> _host;
    std::unique_ptr<OffscreenRenderer> _offscreen;
    std::unique_ptr<UiRenderer> _ui;
};

}  // namespace Engine
