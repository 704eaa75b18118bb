// The game executable. Runs the frame loop headless for a fixed number of steps;
// every option has a default so a bare start just plays.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <memory>
#include <string>

#include "Code/Composition/GameSetup.h"
#include "Engine/Core/Log.h"
#include "Engine/Host/GameHost.h"
#include "Engine/Input/InputScript.h"

int main(int argc, char** argv) {
    CLI::App app{"Roof Defence: hold the roof, wire the turrets."};
    long long frames = 600;
    double dt = 1.0 / 60.0;
    std::string seed;
    std::string dataDir;
    std::string logFile;
    std::string scriptFile;
    app.add_option("--frames", frames, "Number of fixed steps to run")->check(CLI::NonNegativeNumber);
    app.add_option("--dt", dt, "Seconds per fixed step")->check(CLI::PositiveNumber);
    app.add_option("--seed", seed, "Seed of the random generator (default: from the clock)");
    app.add_option("--data-dir", dataDir, "Folder of the saved profile and the analytics file");
    app.add_option("--log", logFile, "Write every log line to this file");
    app.add_option("--script", scriptFile, "Timed input: pointer down|move|up X Y, key NAME, wait N")
        ->check(CLI::ExistingFile);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        int code = app.exit(e);
        return code == 0 ? 0 : 2;
    }

    Engine::HostOptions options;
    if (!seed.empty()) {
        try {
            options.Seed = std::stoull(seed);
        } catch (const std::exception&) {
            std::fprintf(stderr, "--seed: '%s' is not a whole number\n", seed.c_str());
            return 2;
        }
    }
    options.DataDir = dataDir;

    std::unique_ptr<Engine::FileLogSink> fileSink;
    if (!logFile.empty()) {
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
        Engine::GameHost host(options);
        GameSetup::Register(host);
        if (script) host.SetScript(std::move(script));
        if (!host.Boot()) exitCode = 1;
        for (long long i = 0; i < frames && exitCode == 0; ++i) host.Step(static_cast<float>(dt));
    }
    if (fileSink) Engine::Log::RemoveSink(fileSink.get());
    return exitCode;
}
