#pragma once
// Shared by the fuzz targets: a private copy of the content folder, a quiet log
// and a way to stop with a clear message when an invariant breaks.
#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "Engine/Core/Log.h"

namespace FuzzKit {

namespace fs = std::filesystem;

// Swallows the log: the targets feed broken input on purpose, and printing every
// message would cost more than the work being fuzzed.
class QuietSink : public Engine::ILogSink {
public:
    void Write(const Engine::LogEntry&) override {}
};

inline void SilenceLog() {
    static QuietSink sink;
    static bool attached = false;
    if (!attached) {
        Engine::Log::AddSink(&sink);
        Engine::Log::SetEchoToStdErr(false);
        attached = true;
    }
}

// A new folder under the system's temporary folder, left for the OS to clean.
inline fs::path MakeTempFolder(const char* name) {
    std::string pattern = (fs::temp_directory_path() / (std::string("roof-fuzz-") + name + "-XXXXXX")).string();
    if (!mkdtemp(pattern.data())) {
        std::perror("mkdtemp");
        std::abort();
    }
    return pattern;
}

// A writable copy of the build's Assets folder, so a target can put its input
// next to the real content without touching the source tree.
inline fs::path CopyOfAssets(const char* name) {
    fs::path root = MakeTempFolder(name) / "Assets";
    fs::copy(ROOF_ASSETS_DIR, root, fs::copy_options::recursive);
    return root;
}

inline void WriteFile(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

inline std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A broken invariant is a finding: say which, then abort so the fuzzer keeps the input.
[[noreturn]] inline void Fail(const std::string& what) {
    std::fprintf(stderr, "invariant broken: %s\n", what.c_str());
    std::fflush(stderr);
    std::abort();
}

}  // namespace FuzzKit
