// The game executable. By default it opens a window and plays in real time at the
// display's rate; --headless runs the same game for a number of fixed steps with
// no display at all. Either way --screenshot writes the last frame as a PNG.
#include <CLI/CLI.hpp>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "Code/Composition/GameSetup.h"
#include "GamepadInput.h"
#include "Engine/Content/AssetDatabase.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/NumberText.h"
#include "Engine/Core/Screen.h"
#include "Engine/Host/GameHost.h"
#include "Engine/Input/InputScript.h"
#include "Engine/Platform/JsonLinesAnalytics.h"
#include "Engine/Platform/PreferenceStore.h"
#include "Engine/Host/GameWindow.h"
#include "Engine/Render/Image.h"
#include "Engine/Render/OffscreenRenderer.h"
#include "Engine/Render/Renderer.h"
#include "Engine/UI/FontAtlas.h"
#include "Engine/UI/UiRenderer.h"

namespace {

// "720x1280" -> 720, 1280; false for anything else.
bool ParseSize(const std::string& text, int& width, int& height) {
    // Either case of the letter splits the text, so 720X1280 reads like 720x1280.
    auto x = text.find_first_of("xX");
    if (x == std::string::npos) return false;
    std::uint64_t w = 0, h = 0;
    using Engine::NumberText;
    if (NumberText::ParseUnsigned(std::string_view(text).substr(0, x), 16384, w) != NumberText::Result::Ok ||
        NumberText::ParseUnsigned(std::string_view(text).substr(x + 1), 16384, h) != NumberText::Result::Ok)
        return false;
    // The parser is given only an upper limit, so a zero passes it and has to be refused here:
    // 0x1280 splits into 0 and 1280.
    if (w == 0 || h == 0) return false;
    // The outputs are written once both numbers have passed; a refused text leaves the caller's
    // values as they were.
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

bool SaveScreenshot(const Engine::Image& image, const std::string& path) {
    if (image.Empty()) {
        std::fprintf(stderr, "--screenshot: nothing was drawn\n");
        return false;
    }
    if (!Engine::WritePng(image, path)) {
        std::fprintf(stderr, "--screenshot: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

// Fixed steps without a display; the last one is drawn offscreen when a screenshot is wanted.
int RunHeadless(Engine::GameHost& host, long long frames, float dt, const std::string& screenshot, int width,
                int height) {
    // Made before the game boots, so a machine that cannot draw offscreen ends the run before a
    // single step is spent. Without a screenshot the pointer stays null and the whole run goes
    // undrawn.
    std::unique_ptr<Engine::OffscreenRenderer> offscreen;
    if (!screenshot.empty()) {
        std::string error;
        offscreen = Engine::OffscreenRenderer::Create(width, height, error);
        if (!offscreen) {
            std::fprintf(stderr, "--screenshot: %s\n", error.c_str());
            return 1;
        }
    }
    // Declared after the renderer it attaches to, and therefore destroyed before it.
    std::unique_ptr<Engine::UiRenderer> ui;
    if (offscreen) {
        ui = std::make_unique<Engine::UiRenderer>(host.GetRuntime(), Engine::FontAtlas::Default());
        ui->Attach(offscreen->GetRenderer());
    }
    if (!host.Boot()) return 1;
    for (long long i = 0; i < frames; ++i) {
        // Only the last step has a renderer: with 600 frames it is attached at i = 599, and the
        // 599 steps before it cost no drawing.
        if (offscreen && i == frames - 1) host.AttachRenderer(offscreen.get());
        host.Step(dt);
        // A host that stops before the requested steps are done counts as a failed run, and no
        // screenshot is written.
        if (host.Stopped()) return 1;
    }
    // The host belongs to the caller and outlives the offscreen renderer, which is destroyed on
    // return.
    host.AttachRenderer(nullptr);
    if (!offscreen) return 0;
    // With zero frames the loop never attached the renderer, so the picture has to be drawn here.
    if (frames == 0) offscreen->RenderFrame(host.GetRuntime());  // the scene as booted
    return SaveScreenshot(offscreen->ReadPixels(), screenshot) ? 0 : 1;
}

// Real time in a window, until it closes or the given number of frames has run.
int RunWindowed(Engine::GameHost& host, std::optional<long long> frames, const std::string& screenshot, int width,
                int height) {
    Engine::WindowOptions options;
    options.Width = width;
    options.Height = height;
    std::string error;
    auto window = Engine::GameWindow::Open(options, error);
    if (!window) {
        std::fprintf(stderr,
                     "roof-defence: cannot open the game window: %s.\n"
                     "Run without a display with --headless (add --screenshot FILE to see a frame).\n",
                     error.c_str());
        return 1;
    }
    Engine::Log::Info("[App] Drawing with " + window->Describe());
    // The host gets a plain pointer; the window stays owned by this function.
    host.AttachRenderer(window.get());
    Engine::UiRenderer ui(host.GetRuntime(), Engine::FontAtlas::Default());
    ui.Attach(window->GetRenderer());
    if (!host.Boot()) return 1;
    GamepadInput gamepads;

    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    // Without a limit only the window or a stopped host ends the loop. A limit of 0 runs no frame
    // at all.
    for (long long i = 0; !frames || i < *frames; ++i) {
        // The order within a frame matters: the pump refreshes the device state, the gamepads are
        // read from it, and the step then sees this frame's input. Closing the window is a normal
        // end, so a screenshot is still taken after it.
        if (!window->PumpEvents()) break;
        gamepads.Poll(host.GetInput());
        auto now = Clock::now();
        // A stall (a dragged window, a breakpoint) counts as one long frame, not a jump.
        float dt = std::min(std::chrono::duration<float>(now - last).count(), 0.1f);
        // Hardly any time has passed since the clock was first read, so the first frame takes one
        // refresh interval instead: about 0.0167 s at 60 Hz.
        if (i == 0) dt = static_cast<float>(1.0 / window->RefreshRate());
        // Takes the true time, not the capped one, so the rest of a stall is dropped: after 2 s
        // the game advances 0.1 s and the other 1.9 s are never made up.
        last = now;
        host.Step(dt);
        if (host.Stopped()) return 1;
        window->Present();
    }
    host.AttachRenderer(nullptr);
    if (screenshot.empty()) return 0;
    return SaveScreenshot(window->Capture(host.GetRuntime()), screenshot) ? 0 : 1;
}

// Limits of the numbers on the command line; anything outside is refused, never clamped.
constexpr long long MaxFrames = 1000000000;
constexpr double MinStep = 0.0001, MaxStep = 1.0;

bool ReadFrames(const std::string& text, long long& frames) {
    std::uint64_t value = 0;
    // The limit also keeps the later cast to a signed number within range. Zero is accepted and
    // means no step is run.
    auto result = Engine::NumberText::ParseUnsigned(text, MaxFrames, value);
    if (result != Engine::NumberText::Result::Ok) {
        // The range in this message is written out by hand and has to change together with
        // MaxFrames.
        std::fprintf(stderr, "--frames: %s\n",
                     (result == Engine::NumberText::Result::OutOfRange
                          ? Engine::NumberText::Quote(text) + " is out of range (0 to 1000000000)"
                          : Engine::NumberText::Quote(text) + " is not a whole number")
                         .c_str());
        return false;
    }
    frames = static_cast<long long>(value);
    return true;
}

bool ReadStep(const std::string& text, float& dt) {
    double value = 0;
    auto result = Engine::NumberText::ParseDouble(text, MinStep, MaxStep, value);
    if (result != Engine::NumberText::Result::Ok) {
        // The message is built from the same two limits as the parse, so it follows when they
        // change.
        std::fprintf(stderr, "--dt: %s\n",
                     Engine::NumberText::Describe(result, text, MinStep, MaxStep).c_str());
        return false;
    }
    dt = static_cast<float>(value);
    return true;
}

bool ReadSeed(const std::string& text, std::uint64_t& seed) {
    // The limit is the largest 64-bit value, so a whole number is out of range only when it does
    // not fit the type at all.
    auto result = Engine::NumberText::ParseUnsigned(text, UINT64_MAX, seed);
    if (result != Engine::NumberText::Result::Ok) {
        std::fprintf(stderr, "--seed: %s\n",
                     (result == Engine::NumberText::Result::OutOfRange
                          ? Engine::NumberText::Quote(text) + " is out of range (0 to 18446744073709551615)"
                          : Engine::NumberText::Quote(text) + " is not a whole number of 0 or more")
                         .c_str());
        return false;
    }
    return true;
}

// The preference store's own files: the file, its temporary copies and the damaged ones kept aside.
bool IsStoreFileName(const std::string& name) {
    const std::string base = Engine::PreferenceStore::FileName;
    // Searching backwards from position 0 tests for a prefix only. The dot is part of it: the base
    // name followed by ".1" matches, the base name followed by "1" does not.
    return name == base || name.rfind(base + ".", 0) == 0;
}

// What in the data folder writing to `file` would overwrite: the profile's files ("the saved
// profile's file"), the analytics file ("the analytics file"), or nothing (empty). The same
// folder and such a name, or the same file under another name (a link), both count.
std::string DataFileHit(const std::filesystem::path& file, const std::filesystem::path& dataDir) {
    namespace fs = std::filesystem;
    auto kind = [](const std::string& name) -> std::string {
        if (IsStoreFileName(name)) return "the saved profile's file";
        if (name == Engine::JsonLinesAnalytics::FileName) return "the analytics file";
        return {};
    };
    std::error_code ec;
    const fs::path full = fs::weakly_canonical(fs::absolute(file, ec), ec);
    const fs::path data = fs::weakly_canonical(fs::absolute(dataDir, ec), ec);
    if (full.parent_path() == data)
        if (auto hit = kind(full.filename().string()); !hit.empty()) return hit;
    for (const auto& entry : fs::directory_iterator(data, ec)) {
        auto hit = kind(entry.path().filename().string());
        if (hit.empty()) continue;
        std::error_code same;
        if (fs::equivalent(entry.path(), file, same)) return hit;
    }
    return {};
}

// A file the game writes (--log, --screenshot): never one of the data folder's own files,
// and never a FIFO or a device, where opening or writing would wait for ever or go nowhere.
bool CheckOutputFile(const char* option, const std::string& file, const std::filesystem::path& dataDir,
                     const char* choose) {
    const std::string hit = dataDir.empty() ? std::string() : DataFileHit(file, dataDir);
    if (!hit.empty()) {
        std::fprintf(stderr, "%s: %s is %s; choose another %s\n", option,
                     Engine::NumberText::Quote(file, 200).c_str(), hit.c_str(), choose);
        return false;
    }
    std::error_code ec;
    const auto status = std::filesystem::status(file, ec);
    if (!ec && std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
        std::fprintf(stderr, "%s: %s is not a regular file\n", option, Engine::NumberText::Quote(file, 200).c_str());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Roof Defence: hold the roof, wire the turrets."};
    std::string framesText = "600";
    std::string dtText = "0.0166667";
    std::string seed;
    std::string dataDir;
    std::string assetsDir;
    std::string logFile;
    std::string scriptFile;
    bool headless = false;
    std::string screenshot;
    std::string size = "720x1280";
    app.add_flag("--headless", headless, "Run fixed steps without a window (default: open the game window)");
    app.add_option("--frames", framesText,
                   "Frames to run: fixed steps headless (default 600); in the window, stop after this many");
    app.add_option("--dt", dtText, "Seconds per fixed step (headless), 0.0001 to 1 (default 1/60)");
    app.add_option("--seed", seed, "Seed of the random generator, 0 or more (default: from the clock)");
    app.add_option("--data-dir", dataDir, "Folder of the saved profile and the analytics file");
    app.add_option("--assets", assetsDir, "Content folder (default: the Assets folder the game was built with)")
        ->check(CLI::ExistingDirectory);
    app.add_option("--log", logFile, "Write every log line to this file");
    app.add_option("--script", scriptFile, "Timed input: pointer down|move|up X Y, key NAME, wait N")
        ->check(CLI::ExistingFile);
    app.add_option("--screenshot", screenshot, "Write the last frame to this PNG file");
    app.add_option("--size", size, "Screen size in pixels, WxH (the window's, or the offscreen frame's)")
        ->capture_default_str();
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        int code = app.exit(e);
        return code == 0 ? 0 : 2;
    }

    // An empty path names no file: taken as "not given" it would quietly use the default
    // (the home folder for the data) or drop the output.
    for (const char* option : {"--data-dir", "--assets", "--log", "--script", "--screenshot"}) {
        const auto* opt = app.get_option(option);
        if (opt->count() > 0 && opt->as<std::string>().empty()) {
            std::fprintf(stderr, "%s: the path is empty\n", option);
            return 2;
        }
    }
    int width = 0, height = 0;
    if (!ParseSize(size, width, height)) {
        std::fprintf(stderr, "--size: %s is not WIDTHxHEIGHT (1 to 16384 each), e.g. 720x1280\n",
                     Engine::NumberText::Quote(size).c_str());
        return 2;
    }
    long long frames = 0;
    float dt = 1.0f / 60.0f;
    if (!ReadFrames(framesText, frames)) return 2;
    if (app.count("--dt") > 0 && !ReadStep(dtText, dt)) return 2;
    Engine::HostOptions options;
    if (app.count("--seed") > 0) {
        std::uint64_t value = 0;
        if (!ReadSeed(seed, value)) return 2;
        options.Seed = value;
    }
    options.DataDir = dataDir;
    // Fixed steps run as fast as they can, so sound would not keep time; nor is
    // there anyone to hear it. This also spares the audio device's start and stop.
    options.SilentAudio = headless;
    options.AssetsDir = assetsDir;
    Engine::AssetDatabase::SetDisplayRoot(assetsDir);
    const std::filesystem::path storeFolder =
        dataDir.empty() ? Engine::PreferenceStore::DefaultDataDir(options.AppName) : std::filesystem::path(dataDir);

    if (!screenshot.empty() && !CheckOutputFile("--screenshot", screenshot, storeFolder, "screenshot file"))
        return 2;
    std::unique_ptr<Engine::FileLogSink> fileSink;
    if (!logFile.empty()) {
        if (!CheckOutputFile("--log", logFile, storeFolder, "log file")) return 2;
        std::error_code ignored;
        auto folder = std::filesystem::path(logFile).parent_path();
        if (!folder.empty()) std::filesystem::create_directories(folder, ignored);
        fileSink = std::make_unique<Engine::FileLogSink>(logFile);
        if (!fileSink->IsOpen()) {
            std::fprintf(stderr, "--log: cannot write %s\n", logFile.c_str());
            return 2;
        }
        Engine::Log::AddSink(fileSink.get());
        Engine::Log::SetEchoToStdErr(true);
    }

    std::unique_ptr<Engine::InputScript> script;
    if (!scriptFile.empty()) {
        script = std::make_unique<Engine::InputScript>();
        std::string error;
        if (!Engine::InputScript::Load(scriptFile, *script, error)) {
            std::fprintf(stderr, "--script: %s\n", error.c_str());
            return 2;
        }
    }

    int exitCode = 0;
    {
        Engine::Screen::SetSize(width, height);
        Engine::GameHost host(options);
        GameSetup::Register(host);
        if (script) host.SetScript(std::move(script));
        if (headless) {
            exitCode = RunHeadless(host, frames, dt, screenshot, width, height);
        } else {
            std::optional<long long> limit;
            if (app.count("--frames") > 0) limit = frames;
            exitCode = RunWindowed(host, limit, screenshot, width, height);
        }
    }
    if (fileSink) Engine::Log::RemoveSink(fileSink.get());
    return exitCode;
}
